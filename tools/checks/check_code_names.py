#!/usr/bin/python3
# Every asset the game code names was generated: file and frame names in string literals
# (".png", ".plist", ".mp3", ".ttf", also printf patterns such as "horse/horse_%02d.png"), and the
# frames of every Utils::getAnimate call whose prefix and count are written out.
import os
import re

from common import Check, source_files, string_literals

EXT = re.compile(r"\.(png|plist|mp3|ttf)$")
SPEC = re.compile(r"%(\d*)([ds])")
NUM = r"\s*([0-9]+)\s*"
ANIMATE = re.compile(r"getAnimate\s*\(\s*\"([^\"]+)\"\s*," + NUM + r"(?:,\s*([0-9.]+f?)\s*)?(?:,\s*([0-9]+)\s*)?\)")

c = Check(__doc__)
m = c.manifest
names = set(m["frames"]) | set(m["pictures"]) | set(m["sounds"]) | set(m["fonts"]) | set(m["sheets"])
kinds = {"plist": set(m["sheets"]), "mp3": set(m["sounds"]), "ttf": set(m["fonts"]),
         "png": set(m["frames"]) | set(m["pictures"])}

literals = []  # (file, line, text)
animations = []  # (file, line, prefix, count, start)
for path in source_files(c.source):
    rel = os.path.relpath(path, c.source)
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    for pos, lit in string_literals(text):
        literals.append((rel, text.count("\n", 0, pos) + 1, lit))
    for mo in ANIMATE.finditer(text):
        prefix, count, third, fourth = mo.group(1), int(mo.group(2)), mo.group(3), mo.group(4)
        # (prefix, count, start) or (prefix, count, fps, start); the start defaults to 1
        if fourth is not None:
            start = int(fourth)
        elif third is not None and re.fullmatch(r"[0-9]+", third):
            start = int(third)
        else:
            start = 1
        animations.append((rel, text.count("\n", 0, mo.start()) + 1, prefix, count, start))

formats = [lit for _, _, lit in literals if lit.count("%s") == 1 and "%" not in lit.replace("%s", "")]


def pattern(lit):
    out, last = "", 0
    for mo in SPEC.finditer(lit):
        out += re.escape(lit[last:mo.start()])
        width = mo.group(1).lstrip("0")
        out += (r"\d{%s,}" % width if width else r"\d+") if mo.group(2) == "d" else r".+"
        last = mo.end()
    return re.compile(out + re.escape(lit[last:]) + "$")


found = 0
for rel, line, lit in literals:
    ext = EXT.search(lit)
    if not ext:
        continue
    found += 1
    pool = kinds[ext.group(1)]
    where = "%s:%d: %r" % (rel, line, lit)
    if SPEC.search(lit):
        rx = pattern(lit)
        c.expect(any(rx.match(n) for n in pool), where + " matches no generated name")
    elif lit in pool:
        c.expect(True, where)
    else:
        # a bare name joined to a directory by a format elsewhere in the code ("snd/%s")
        joined = [f.replace("%s", lit) for f in formats]
        c.expect(any(j in pool for j in joined), where + " was not generated")
for rel, line, prefix, count, start in animations:
    found += 1
    for k in range(start, start + count):
        frame = "%s_%02d.png" % (prefix, k)
        c.expect(frame in kinds["png"], "%s:%d: getAnimate(%r, %d, .., %d) needs %s, which was not generated" %
                 (rel, line, prefix, count, start, frame))
print("%d asset names and %d animations named by %d source files" %
      (found - len(animations), len(animations), len(source_files(c.source))))
c.done()
