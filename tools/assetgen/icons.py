# The desktop icon: ZIB's head on a rounded square, one PNG per hicolor size, and the web page's icons
# (the manifest's 192 and 512, a maskable one, the touch icon). The package installs the first under
# /usr/share/icons/hicolor, the game's asset directory has one of them for the window's icon, and the
# page carries the others.
import os

import numpy as np
from PIL import Image

from .art.creatures import chick
from .art.people import ZIB
from .art.rig import Pose, person
from .kit import SUPER, Canvas, Grad
from .sheets import save_png

# The sizes desktops look for in the hicolor theme (pixels).
SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
# The window's icon: what window managers show in title bars and task switchers (pixels).
WINDOW_ICON = ("icon.png", 64)
# The drawing is made in 64 points and rendered at 4 pixels a point, then reduced to each size.
DESIGN = 64
LARGEST = 256


def _head_and_shoulders(c, x, y, size):
    """ZIB drawn straight onto c (sharp at the largest size), his head size points high at (x, y)."""
    probe = person(Canvas(140, 140, 1), ZIB, Pose(face="smile"), foot_x=70, foot_y=175, k=1.0)
    hx, hy = probe.P(*probe.hc)
    k = size / (2 * probe.L(ZIB.head_r) * 1.45)
    person(c, ZIB, Pose(face="smile"), foot_x=x - (hx - 70) * k, foot_y=y - (hy - 175) * k, k=k)


def _drawing(ss=None):
    ss = ss or SUPER
    c = Canvas(DESIGN, DESIGN, ss)
    c.rect(4, 4, DESIGN - 4, DESIGN - 4, Grad("v", (255, 236, 170), (255, 170, 70)), r=11, line=False)
    _head_and_shoulders(c, DESIGN * 0.47, DESIGN * 0.5, DESIGN * 0.78)
    # his shoulders end at the rounded square's edge
    mask = Canvas(DESIGN, DESIGN, ss)
    mask.rect(4, 4, DESIGN - 4, DESIGN - 4, (255, 255, 255), r=11, line=False, shade_it=False)
    c.buf *= mask.buf[..., 3:4]
    # the chick thrown at him, the game's first sight
    chick(c, DESIGN * 0.79, DESIGN * 0.23, DESIGN * 0.1, feet=False)
    frame = Canvas(DESIGN, DESIGN, ss)
    frame.rect(2, 2, DESIGN - 2, DESIGN - 2, (40, 34, 30), r=13, line=False)
    frame.blit(c, 0, 0)
    return frame


def _at(size):
    """The drawing at size x size pixels."""
    big = Image.fromarray(_drawing().pixels(LARGEST // DESIGN), "RGBA")
    return np.asarray(big if size == LARGEST else big.resize((size, size), Image.LANCZOS))


def build(out):
    """Writes out/hicolor/NxN/apps/zorvant.png for every size; returns the paths written."""
    written = []
    for size in SIZES:
        path = os.path.join(out, "hicolor", "%dx%d" % (size, size), "apps", "zorvant.png")
        save_png(path, _at(size))
        written.append(path)
    return written


def build_window_icon(root):
    """Writes the window's icon into the asset directory root; returns its manifest entry."""
    name, size = WINDOW_ICON
    save_png(os.path.join(root, name), _at(size))
    return {"name": name, "size": size}


# The page's colour behind the icon (the manifest's theme and background colour too).
WEB_BACKGROUND = (40, 34, 30)
# A maskable icon is cut to any shape inside the central circle of 80 % of its width: the rounded
# square, corners and all, fits in it at this share of the width.
MASKABLE_SHARE = 0.6


def build_web(out):
    """Writes out/icon-192.png, icon-512.png, icon-maskable-512.png and apple-touch-icon.png (180,
    on the page's colour, as iOS draws no transparency); returns the paths written."""
    big = Image.fromarray(_drawing(8).pixels(8), "RGBA")
    written = []

    def save(name, picture):
        path = os.path.join(out, name)
        save_png(path, np.asarray(picture.convert("RGBA")))
        written.append(path)

    save("icon-512.png", big)
    save("icon-192.png", big.resize((192, 192), Image.LANCZOS))
    masked = Image.new("RGBA", big.size, WEB_BACKGROUND + (255,))
    inner = round(big.width * MASKABLE_SHARE)
    offset = (big.width - inner) // 2
    masked.alpha_composite(big.resize((inner, inner), Image.LANCZOS), (offset, offset))
    save("icon-maskable-512.png", masked)
    touch = Image.new("RGBA", (180, 180), WEB_BACKGROUND + (255,))
    touch.alpha_composite(big.resize((180, 180), Image.LANCZOS))
    save("apple-touch-icon.png", touch)
    return written
