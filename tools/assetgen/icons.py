# The desktop icon: ZIB's head on a rounded square, one PNG per hicolor size. Not part of the game's
# asset directory: the package installs these under /usr/share/icons/hicolor.
import os

import numpy as np
from PIL import Image

from .art.creatures import chick
from .art.people import ZIB
from .art.rig import Pose, person
from .kit import Canvas, Grad
from .sheets import save_png

# The sizes desktops look for in the hicolor theme (pixels).
SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
# The drawing is made in 64 points and rendered at 4 pixels a point, then reduced to each size.
DESIGN = 64
LARGEST = 256


def _head_and_shoulders(c, x, y, size):
    """ZIB drawn straight onto c (sharp at the largest size), his head size points high at (x, y)."""
    probe = person(Canvas(140, 140, 1), ZIB, Pose(face="smile"), foot_x=70, foot_y=175, k=1.0)
    hx, hy = probe.P(*probe.hc)
    k = size / (2 * probe.L(ZIB.head_r) * 1.45)
    person(c, ZIB, Pose(face="smile"), foot_x=x - (hx - 70) * k, foot_y=y - (hy - 175) * k, k=k)


def _drawing():
    c = Canvas(DESIGN, DESIGN)
    c.rect(4, 4, DESIGN - 4, DESIGN - 4, Grad("v", (255, 236, 170), (255, 170, 70)), r=11, line=False)
    _head_and_shoulders(c, DESIGN * 0.47, DESIGN * 0.5, DESIGN * 0.78)
    # his shoulders end at the rounded square's edge
    mask = Canvas(DESIGN, DESIGN)
    mask.rect(4, 4, DESIGN - 4, DESIGN - 4, (255, 255, 255), r=11, line=False, shade_it=False)
    c.buf *= mask.buf[..., 3:4]
    # the chick thrown at him, the game's first sight
    chick(c, DESIGN * 0.79, DESIGN * 0.23, DESIGN * 0.1, feet=False)
    frame = Canvas(DESIGN, DESIGN)
    frame.rect(2, 2, DESIGN - 2, DESIGN - 2, (40, 34, 30), r=13, line=False)
    frame.blit(c, 0, 0)
    return frame


def build(out):
    """Writes out/hicolor/NxN/apps/zorvant.png for every size; returns the paths written."""
    big = Image.fromarray(_drawing().pixels(LARGEST // DESIGN), "RGBA")
    written = []
    for size in SIZES:
        picture = big if size == LARGEST else big.resize((size, size), Image.LANCZOS)
        path = os.path.join(out, "hicolor", "%dx%d" % (size, size), "apps", "zorvant.png")
        save_png(path, np.asarray(picture))
        written.append(path)
    return written
