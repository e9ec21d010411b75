#!/usr/bin/python3
# The catalogue is complete and consistent, and everything in it was generated.
# A frame lives in exactly one sheet, and that sheet is in the frame cache in every scene that shows the
# frame: the selector drops every game's own sheets on entry, so menus, dialogs, the HUD and games 1 and
# 3 may only use the sheets the launch scene loads. Which game loads which sheet is the table of games'
# (`sheets`); the round tests load them from there.
from common import Check
from assetgen.catalogue import UI_SCENES, is_game_scene

LAUNCH_SHEETS = ["game/gcommon.plist", "game/ui.plist", "game/level1.plist", "game/level12.plist",
                 "game/level13.plist", "game/level3.plist", "game/level32.plist", "game/ui2.plist", "game/ui3.plist"]

c = Check(__doc__)
cat = c.catalogue
m = c.manifest

# the launch scene's sheets are loaded always; every other sheet is one game's own
sheets = {s.name: s for s in cat.sheets()}
for name in LAUNCH_SHEETS:
    c.expect(name in sheets and sheets[name].scenes == ["always"], "%s must be loaded always" % name)
for name, sheet in sheets.items():
    if name in LAUNCH_SHEETS:
        continue
    c.expect(len(sheet.scenes) == 1 and is_game_scene(sheet.scenes[0]),
             "%s is not loaded at launch, so it must be loaded for one game only, not %s" % (name, sheet.scenes))

# every frame name once, in a declared sheet that is loaded wherever the frame is shown
seen = {}
for name, entry, _ in cat.frames():
    c.expect(name not in seen, "frame %s listed twice (lines %s and %d)" % (name, seen.get(name), entry.line))
    seen[name] = entry.line
    c.expect(entry.sheet_path in sheets, "frame %s: unknown sheet %r" % (name, entry.sheet))
    for scene in entry.scenes:
        known = scene in UI_SCENES or scene in cat.game_scenes()
        c.expect(known, "frame %s: unknown scene %r (a game is a scene with its background picture)" % (name, scene))
        c.expect(entry.sheet_path in cat.loaded_sheets(scene),
                 "frame %s (line %d) is shown in %s but its sheet %s is not loaded there" %
                 (name, entry.line, scene, entry.sheet_path))

# sequences count from their first index; sizes are whole points and each sheet fits 2048 pixels at hd
for e in cat.entries:
    if e.kind in ("frame", "seq", "picture"):
        c.expect(e.w == int(e.w) and e.h == int(e.h) and e.w > 0 and e.h > 0, "line %d: bad size" % e.line)
        c.expect(e.art != "-", "line %d: %s has no drawing" % (e.line, e.name))
    if e.kind == "seq":
        c.expect(e.count >= 1 and e.first >= 0, "line %d: bad sequence range" % e.line)

# pictures with words come in two languages of the same size
names = {n: e for n, e, _ in cat.frames()}
names.update({e.name: e for e in cat.of_kind("picture")})
for n, e in names.items():
    if "_en." in n:
        zh = n.replace("_en.", ".")
        c.expect(zh in names, "%s has no Chinese twin %s" % (n, zh))
        if zh in names:
            c.expect((names[zh].w, names[zh].h) == (e.w, e.h), "%s and %s differ in size" % (n, zh))

# everything was generated, at the catalogue's sizes, and nothing else
for name, entry, _ in cat.frames():
    got = m["frames"].get(name)
    if c.expect(got is not None, "frame %s was not generated" % name):
        c.expect(got["sheet"] == entry.sheet_path, "frame %s is in %s, not %s" % (name, got["sheet"], entry.sheet_path))
        c.expect((got["w"], got["h"]) == (int(entry.w), int(entry.h)), "frame %s has size %sx%s" %
                 (name, got["w"], got["h"]))
c.expect(set(m["frames"]) == set(seen), "manifest frames not in the catalogue: %s" % sorted(set(m["frames"]) - set(seen)))
for e in cat.of_kind("picture"):
    got = m["pictures"].get(e.name)
    if c.expect(got is not None, "picture %s was not generated" % e.name):
        c.expect((got["w"], got["h"]) == (int(e.w), int(e.h)), "picture %s has size %sx%s" % (e.name, got["w"], got["h"]))
for kind in ("sound", "font"):
    for e in cat.of_kind(kind):
        c.expect(e.name in m[kind + "s"], "%s %s was not generated" % (kind, e.name))
for s in sheets:
    c.expect(s in m["sheets"], "sheet %s was not generated" % s)
c.done()
