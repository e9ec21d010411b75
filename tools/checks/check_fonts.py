#!/usr/bin/python3
# Both game fonts are plain TrueType files with proportional Latin letters and have a glyph for every
# character the game can draw: the text table in both languages, the labels the scenes draw, and every
# string literal of the game code (which holds the text table as compiled in).
import os

from fontTools.ttLib import TTFont

from common import Check, load_texts, source_files, string_literals

# layout characters, never drawn as glyphs
LAYOUT = {"\n", "\t", "\r", "\0"}

c = Check(__doc__)
texts = load_texts()
wanted = {}


def want(s, where):
    for ch in s:
        if ch not in LAYOUT:
            wanted.setdefault(ch, where)


for row in texts["table"]:
    for lang in ("en", "zh"):
        for s in row[lang]:
            want(s, "%s (%s)" % (row["key"], lang))
for s in texts["labels"]:
    want(s, "label %r" % s)
c.expect(len([r for r in texts["table"] if r["zh"]]) >= 30, "the text table lost its Chinese texts")
for path in source_files(c.source):
    with open(path, encoding="utf-8", errors="replace") as f:
        for _, lit in string_literals(f.read()):
            want(lit, os.path.relpath(path, c.source))

for name in sorted(c.manifest["fonts"]):
    path = c.path(name)
    if not c.expect(os.path.exists(path), "font %s missing" % name):
        continue
    with open(path, "rb") as f:
        magic = f.read(4)
    c.expect(magic in (b"\x00\x01\x00\x00", b"true"), "font %s is not a single TrueType font (%r)" % (name, magic))
    licences = c.manifest["fonts"][name].get("licences") or []
    c.expect(bool(licences), "font %s names no licence" % name)
    for lic in licences:
        c.expect(os.path.exists(c.path(lic)), "font %s: licence file %s missing" % (name, lic))
    font = TTFont(path, lazy=True)
    cmap = font.getBestCmap()
    # English texts are laid out in boxes sized for proportional letters
    widths = {ch: font["hmtx"][cmap[ord(ch)]][0] for ch in "im" if ord(ch) in cmap}
    c.expect(len(widths) == 2 and widths["i"] * 2 < widths["m"], "font %s has fixed-width Latin letters %s" %
             (name, widths))
    missing = sorted(ch for ch in wanted if ord(ch) not in cmap)
    c.expect(not missing, "font %s lacks %d characters: %s" % (
        name, len(missing), ", ".join("%r from %s" % (ch, wanted[ch]) for ch in missing[:20])))
c.expect(len(c.manifest["fonts"]) == 2, "expected the two game fonts")
c.done()
