#!/usr/bin/python3
# Every sheet parses in the format the engine reads, every frame lies inside its texture without
# overlapping another, the hd copy is exactly twice the size, frames are not blank, the frames of an
# animation differ from one another, an animation's last frame that stays on screen looks like the
# still frame it follows, and full-screen backgrounds cover the whole screen.
import os
import plistlib

import numpy as np
from PIL import Image

from common import Check

KEYS = {"x", "y", "w", "h", "rotated", "offsetX", "offsetY", "sourceW", "sourceH"}
# pictures laid over a background: they have see-through parts on purpose
OVERLAYS = {"game/gameBgMask.png", "game/gameBg_6Mask.png", "game/water.png"}
# last frames that the game holds on screen in place of a still frame (the chick in the hand between
# throws): they must show the same picture
HELD = {"chickready/chick_ready_10.png": "chick.png"}

c = Check(__doc__)
m = c.manifest
cat = c.catalogue
pixels = {}

for sheet in sorted(m["sheets"]):
    layouts = {}
    for scale, sub in ((1, ""), (2, "hd")):
        path = c.path(sub, sheet)
        if not c.expect(os.path.exists(path), "%s is missing" % path):
            continue
        with open(path, "rb") as f:
            pl = plistlib.load(f)
        c.expect(set(pl) == {"texture", "scale", "frames"}, "%s: root keys %s" % (path, sorted(pl)))
        c.expect(isinstance(pl["scale"], float) and pl["scale"] == float(scale), "%s: scale %r" % (path, pl["scale"]))
        tex_path = os.path.join(os.path.dirname(path), pl["texture"])
        if not c.expect(os.path.exists(tex_path), "%s: texture %s missing" % (path, pl["texture"])):
            continue
        tex = np.asarray(Image.open(tex_path).convert("RGBA"))
        th, tw = tex.shape[:2]
        c.expect(tw <= 2048 and th <= 2048, "%s: texture %dx%d is over 2048" % (tex_path, tw, th))
        rects = []
        for name, fr in pl["frames"].items():
            c.expect(set(fr) == KEYS, "%s %s: keys %s" % (sheet, name, sorted(fr)))
            ints = all(isinstance(fr[k], int) and not isinstance(fr[k], bool) for k in KEYS - {"rotated"})
            c.expect(ints and fr["rotated"] is False, "%s %s: value types" % (sheet, name))
            x, y, w, h = fr["x"], fr["y"], fr["w"], fr["h"]
            c.expect(0 <= x and 0 <= y and x + w <= tw and y + h <= th and w > 0 and h > 0,
                     "%s %s: rect %s outside %dx%d" % (path, name, (x, y, w, h), tw, th))
            c.expect((fr["sourceW"], fr["sourceH"]) == (w, h) and fr["offsetX"] == 0 and fr["offsetY"] == 0,
                     "%s %s: untrimmed frames keep their size" % (sheet, name))
            rects.append((x, y, w, h, name))
            if scale == 1:
                pixels[name] = tex[y:y + h, x:x + w]
        rects.sort()
        for i, a in enumerate(rects):
            for b in rects[i + 1:]:
                if b[0] >= a[0] + a[2] + 1:
                    break
                overlap = a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]
                c.expect(not overlap, "%s: %s overlaps %s" % (path, a[4], b[4]))
        layouts[scale] = {n: (x, y, w, h) for x, y, w, h, n in rects}
    if 1 in layouts and 2 in layouts:
        c.expect(set(layouts[1]) == set(layouts[2]), "%s: hd has other frames" % sheet)
        for n, r in layouts[1].items():
            c.expect(layouts[2].get(n) == tuple(2 * v for v in r), "%s %s: hd rect is not twice %s" % (sheet, n, r))

for name, fi in m["frames"].items():
    px = pixels.get(name)
    if c.expect(px is not None, "frame %s has no pixels" % name):
        c.expect((px.shape[1], px.shape[0]) == (fi["w"], fi["h"]), "frame %s: %s pixels" % (name, px.shape[:2]))
        c.expect(int((px[..., 3] > 32).sum()) >= 0.02 * px.shape[0] * px.shape[1], "frame %s is blank" % name)

# each animation's frames differ visibly from their neighbours
for e in cat.of_kind("seq"):
    names = e.frame_names()
    for a, b in zip(names, names[1:]):
        if a in pixels and b in pixels:
            diff = np.abs(pixels[a].astype(np.int16) - pixels[b].astype(np.int16)).max(axis=2)
            c.expect(float((diff > 40).mean()) > 0.005, "frames %s and %s look the same" % (a, b))

for held, still in sorted(HELD.items()):
    if c.expect(held in pixels and still in pixels, "frames %s and %s missing" % (held, still)):
        a, b = pixels[held].astype(np.int16), pixels[still].astype(np.int16)
        c.expect(a.shape == b.shape and int(np.abs(a - b).max()) <= 8,
                 "held frame %s does not look like %s" % (held, still))

for e in cat.of_kind("picture"):
    sd, hd = c.path(e.name), c.path("hd", e.name)
    if c.expect(os.path.exists(sd) and os.path.exists(hd), "picture %s missing at a scale" % e.name):
        a, b = Image.open(sd), Image.open(hd)
        c.expect(a.size == (int(e.w), int(e.h)), "picture %s is %s" % (e.name, a.size))
        c.expect(b.size == (2 * a.size[0], 2 * a.size[1]), "picture %s hd is %s" % (e.name, b.size))
        if e.art.startswith("bg:") and e.name not in OVERLAYS:
            alpha = np.asarray(a.convert("RGBA"))[..., 3]
            c.expect(int(alpha.min()) == 255, "background %s has see-through pixels" % e.name)
c.done()
