# Buttons, panels, icons, titles, the watch, selector tiles and shop pictures.
# A pressed picture ("down") is the same button darker and pushed 2 points down.
import math

from . import drawer
from .creatures import chick
from .items import GOLD, bottle, brick, coin, slipper
from .people import FROG, GIRLS, KID, YMAN, ZIB
from .rig import INK, Pose, person
from ..kit import Canvas, Grad, darker, lighter, mix

GREEN = (80, 200, 90)
RED = (235, 70, 60)
BLUE = (70, 150, 235)
ORANGE = (255, 150, 40)
PURPLE = (160, 100, 220)

# Words on the pictures that come in two languages: (Chinese, English).
WORDS = {
    "to_review": ("去评价", "REVIEW"),
    "buy_gold": ("购买", "BUY"),
    "free": ("免费", "FREE"),
    "buy": ("购买", "BUY"),
    "win": ("胜利", "YOU WIN!"),
    "fail": ("失败", "FAILED"),
}


def body(c, x0, y0, x1, y1, colour, down, r=None, shape="rect"):
    """The candy body of a button; returns its visible box (pushed down when pressed)."""
    if down:
        colour = darker(colour, 0.18)
        y0, y1 = y0 + 2, y1 + 2
    depth = 0 if down else 3
    rr = (y1 - y0) / 2 if r is None else r
    if shape == "circle":
        cx, cy, rad = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 - 1
        if depth:
            c.circle(cx, cy + depth - 1, rad - 1, darker(colour, 0.45), lw=1.4)
        c.circle(cx, cy - 1, rad - 1, Grad("v", lighter(colour, 0.3), darker(colour, 0.1)), line=darker(colour, 0.6),
                 lw=1.4)
        c.ellipse(cx, cy - rad * 0.45, rad * 0.62, rad * 0.32, (255, 255, 255), line=False, alpha=0.45)
        return cx, cy - 1, rad - 1
    if depth:
        c.rect(x0 + 1, y0 + 1 + depth, x1 - 1, y1 - 1, darker(colour, 0.45), r=rr, lw=1.4)
    c.rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1 - depth, Grad("v", lighter(colour, 0.3), darker(colour, 0.1)), r=rr,
           line=darker(colour, 0.6), lw=1.4)
    c.rect(x0 + 5, y0 + 3, x1 - 5, y0 + (y1 - y0 - depth) * 0.45, (255, 255, 255), r=max(rr - 3, 1), line=False,
           alpha=0.35)
    return (x0 + x1) / 2, (y0 + y1 - depth) / 2, min(x1 - x0, y1 - y0) / 2


# -- icons drawn on buttons -----------------------------------------------------------------------------------
def icon_play(c, x, y, s, col=(255, 255, 255)):
    c.poly([(x - s * 0.45, y - s * 0.6), (x + s * 0.65, y), (x - s * 0.45, y + s * 0.6)], col, line=darker(col, 0.55),
           lw=1.2, shade_it=False)


def icon_cart(c, x, y, s):
    col = (255, 255, 255)
    c.stroke([(x - s * 0.85, y - s * 0.6), (x - s * 0.55, y - s * 0.6), (x - s * 0.3, y + s * 0.3),
              (x + s * 0.6, y + s * 0.3)], s * 0.14, col, line=(60, 60, 60), lw=0.8)
    c.poly([(x - s * 0.48, y - s * 0.4), (x + s * 0.8, y - s * 0.4), (x + s * 0.6, y + s * 0.15),
            (x - s * 0.32, y + s * 0.15)], col, line=(60, 60, 60), lw=0.8, shade_it=False)
    for dx in (-0.2, 0.45):
        c.circle(x + s * dx, y + s * 0.55, s * 0.14, (60, 60, 60), line=False)
    coin(c, x + s * 0.2, y - s * 0.68, s * 0.26)


def icon_arrow(c, x, y, s, col=(255, 255, 255), back=False):
    d = -1 if back else 1
    c.poly([(x - d * s * 0.7, y - s * 0.22), (x + d * s * 0.05, y - s * 0.22), (x + d * s * 0.05, y - s * 0.55),
            (x + d * s * 0.75, y), (x + d * s * 0.05, y + s * 0.55), (x + d * s * 0.05, y + s * 0.22),
            (x - d * s * 0.7, y + s * 0.22)], col, line=darker(col, 0.6) if col != (255, 255, 255) else (60, 60, 60),
           lw=1.1, shade_it=False)


def icon_check(c, x, y, s):
    c.stroke([(x - s * 0.5, y), (x - s * 0.12, y + s * 0.4), (x + s * 0.55, y - s * 0.45)], s * 0.24,
             (255, 255, 255), line=(40, 90, 40), lw=1.0)


def icon_cross(c, x, y, s):
    for a, b in (((-1, -1), (1, 1)), ((-1, 1), (1, -1))):
        c.stroke([(x + a[0] * s * 0.42, y + a[1] * s * 0.42), (x + b[0] * s * 0.42, y + b[1] * s * 0.42)], s * 0.24,
                 (255, 255, 255), line=(110, 30, 30), lw=1.0)


def icon_pause(c, x, y, s):
    for dx in (-0.25, 0.25):
        c.rect(x + dx * s - s * 0.12, y - s * 0.42, x + dx * s + s * 0.12, y + s * 0.42, (255, 255, 255), r=s * 0.06,
               line=(60, 60, 60), lw=0.9, shade_it=False)


def icon_grid(c, x, y, s):
    for gx in (-1, 1):
        for gy in (-1, 1):
            c.rect(x + gx * s * 0.27 - s * 0.2, y + gy * s * 0.27 - s * 0.2, x + gx * s * 0.27 + s * 0.2,
                   y + gy * s * 0.27 + s * 0.2, (255, 255, 255), r=s * 0.06, line=(60, 60, 60), lw=0.9,
                   shade_it=False)


def icon_retry(c, x, y, s):
    c.arc(x, y, s * 0.45, s * 0.45, -60, 220, s * 0.18, (255, 255, 255))
    a = math.radians(-60)
    tx, ty = x + math.cos(a) * s * 0.45, y + math.sin(a) * s * 0.45
    c.poly([(tx - s * 0.28, ty - s * 0.12), (tx + s * 0.2, ty - s * 0.2), (tx + s * 0.05, ty + s * 0.25)],
           (255, 255, 255), line=(60, 60, 60), lw=0.8, shade_it=False)


def icon_star(c, x, y, s, col=(255, 220, 50)):
    c.star(x, y, s * 0.6, s * 0.26, 5, col, lw=1.1)


def icon_dots(c, x, y, s):
    for dx in (-0.35, 0, 0.35):
        c.circle(x + dx * s, y, s * 0.13, (255, 255, 255), line=(60, 60, 60), lw=0.8)
    c.arc(x, y, s * 0.62, s * 0.62, 0, 360, s * 0.08, (255, 255, 255), alpha=0.8)


def head_icon(c, look, x, y, size, face="smile", pose=None):
    """A character's head and shoulders filling a size x size square centred at (x, y)."""
    tmp = Canvas(140, 140, 2)
    f = person(tmp, look, pose or Pose(face=face), foot_x=70, foot_y=175, k=1.0)
    hx, hy = f.P(*f.hc)
    r = f.L(look.head_r) * 1.45
    scale = size / (2 * r)
    c.blit(tmp, x - hx * scale, y - hy * scale - size * 0.05, scale=scale)


@drawer("btn")
def draw_btn(c, params, i, n):
    kind, state = params
    down = state == "down"
    w, h = c.w, c.h
    if kind == "start":
        x, y, r = body(c, 0, 0, w, h, GREEN, down)
        icon_play(c, x - 2, y, h * 0.55)
        for dx in (-44, 44):
            c.star(x + dx, y, 8, 3.5, 5, (255, 240, 120), lw=0.8)
        return
    if kind in ("cart", "review", "more", "pause", "grid", "play", "retry", "close", "zorvant", "sexylady"):
        colour = {"cart": ORANGE, "review": (250, 190, 30), "more": PURPLE, "pause": BLUE, "grid": BLUE,
                  "play": GREEN, "retry": ORANGE, "close": RED, "zorvant": (60, 130, 230),
                  "sexylady": (240, 90, 170)}[kind]
        if kind in ("zorvant", "sexylady"):
            # drawn over any playfield: a solid dark plate with a white ring around the body
            dy = 2 if down else 0
            c.circle(w / 2, h / 2 + dy / 2, w / 2 - 0.5, (30, 28, 50), line=False)
            c.circle(w / 2, h / 2 + dy / 2, w / 2 - 2.6, None, line=(255, 255, 255), lw=1.4)
            x, y, r = body(c, 3.5, 3.5, w - 3.5, h - 3.5, colour, down, shape="circle")
        else:
            x, y, r = body(c, 0, 0, w, h, colour, down, shape="circle")
        s = r * 1.2
        if kind == "cart":
            icon_cart(c, x, y + 1, s * 0.85)
        elif kind == "review":
            icon_star(c, x, y, s * 1.05, (255, 245, 140))
        elif kind == "more":
            icon_dots(c, x, y, s)
        elif kind == "pause":
            icon_pause(c, x, y, s)
        elif kind == "grid":
            icon_grid(c, x, y, s)
        elif kind == "play":
            icon_play(c, x + 1, y, s * 0.75)
        elif kind == "retry":
            icon_retry(c, x, y, s)
        elif kind == "close":
            icon_cross(c, x, y, s)
        elif kind == "zorvant":
            head_icon(c, ZIB, x, y + 1, r * 1.7, face="grin")
            c.poly([(x + r * 0.55, y - r * 0.9), (x + r * 0.2, y - r * 0.1), (x + r * 0.5, y - r * 0.15),
                    (x + r * 0.15, y + r * 0.7), (x + r * 0.9, y - r * 0.35), (x + r * 0.6, y - r * 0.3)],
                   (255, 230, 60), lw=0.9)
        else:
            head_icon(c, GIRLS["pink"], x, y + 1, r * 1.7, face="wink")
            c.circle(x + r * 0.55, y + r * 0.5, r * 0.38, (255, 255, 255), line=(60, 60, 60), lw=0.9)
            c.line([(x + r * 0.55, y + r * 0.5), (x + r * 0.55, y + r * 0.28)], 1.2, INK)
            c.line([(x + r * 0.55, y + r * 0.5), (x + r * 0.72, y + r * 0.55)], 1.2, INK)
        return
    if kind in ("back", "arrow", "shopsign"):
        if kind == "arrow":
            x, y, r = body(c, 2, 6, w - 2, h - 6, ORANGE, down, r=10)
            icon_arrow(c, x, y, 18)
            return
        if kind == "back":
            x, y, r = body(c, 0, 2, w, h - 2, BLUE, down, r=14)
            icon_arrow(c, x, y, 26, back=True)
            return
        # the shop sign: a little awning with a cart
        dy = 2 if down else 0
        c.rect(6, 18 + dy, w - 6, h - 2 + dy, (255, 240, 210) if not down else (230, 215, 185), r=5, lw=1.3)
        for k in range(6):
            x0 = 2 + k * (w - 4) / 6.0
            c.poly([(x0, 4 + dy), (x0 + (w - 4) / 6.0, 4 + dy), (x0 + (w - 4) / 6.0, 20 + dy), (x0, 20 + dy)],
                   RED if k % 2 == 0 else (255, 255, 255), lw=1.0)
        for k in range(6):
            x0 = 2 + k * (w - 4) / 6.0
            c.ellipse(x0 + (w - 4) / 12.0, 20 + dy, (w - 4) / 12.0, 3, RED if k % 2 == 0 else (255, 255, 255), lw=0.9)
        icon_cart(c, w / 2, 36 + dy, 16)
        return
    if kind in ("confirm", "share1", "share2"):
        colour = {"confirm": GREEN, "share1": (230, 60, 60), "share2": (60, 150, 230)}[kind]
        x, y, r = body(c, 0, 0, w, h, colour, down)
        if kind == "confirm":
            icon_check(c, x, y, h * 0.6)
        elif kind == "share1":
            # a microblog "eye" mark
            c.ellipse(x, y + 1, 14, 9, (255, 255, 255), line=(120, 20, 20), lw=1.0)
            c.circle(x + 1, y + 1, 5.5, (240, 170, 40), lw=0.8)
            c.circle(x + 1, y + 1, 2.2, INK, line=False)
            c.arc(x + 10, y - 8, 6, 6, 260, 360, 1.6, (255, 230, 120))
        else:
            # a little bird
            c.ellipse(x - 1, y + 1, 10, 7, (255, 255, 255), line=(20, 60, 110), lw=1.0)
            c.circle(x + 8, y - 4, 5, (255, 255, 255), line=(20, 60, 110), lw=1.0)
            c.poly([(x + 12, y - 5), (x + 17, y - 3), (x + 12, y - 2)], ORANGE, lw=0.6)
            c.circle(x + 9, y - 5, 1.0, INK, line=False)
            c.poly([(x - 10, y), (x - 17, y - 6), (x - 15, y + 3)], (255, 255, 255), line=(20, 60, 110), lw=0.9)
        return
    raise KeyError(kind)


@drawer("word")
def draw_word(c, params, i, n):
    key, lang, state = params
    down = state == "down"
    zh, en = WORDS[key]
    colour = {"to_review": (250, 170, 30), "buy_gold": (250, 170, 30), "free": PURPLE, "buy": GREEN}[key]
    w, h = c.w, c.h
    x, y, r = body(c, 0, 0, w, h, colour, down)
    word = zh if lang == "zh" else en
    left = 0
    if key == "buy_gold":
        coin(c, h * 0.55, y, h * 0.3)
        left = h * 0.5
    c.fit_text(x + left / 2, y, word, h * 0.5, w - left - 16, (255, 255, 255), stroke=1.6,
               stroke_fill=darker(colour, 0.6))


@drawer("title")
def draw_title(c, params, i, n):
    key, lang = params
    zh, en = WORDS[key]
    w, h = c.w, c.h
    good = key == "win"
    colour = (255, 190, 30) if good else (120, 130, 150)
    # a ribbon banner
    for s in (-1, 1):
        x = w / 2 + s * (w / 2 - 14)
        c.poly([(x, 18), (x + s * 14, 22), (x + s * 6, 36), (x + s * 14, 50), (x, 46)], darker(colour, 0.25), lw=1.2)
    c.rect(18, 10, w - 18, h - 12, Grad("v", lighter(colour, 0.35), darker(colour, 0.1)), r=10,
           line=darker(colour, 0.6), lw=1.6)
    word = zh if lang == "zh" else en
    c.fit_text(w / 2, h / 2 - 1, word, 30, w - 56, (255, 255, 255) if good else (250, 250, 255), stroke=2.4,
               stroke_fill=(180, 60, 20) if good else (50, 50, 70), shadow=1.0)
    if good:
        for sx in (30, w - 30):
            c.star(sx, 10, 8, 3.5, 5, (255, 240, 120), lw=0.9)


@drawer("badge")
def draw_badge(c, params, i, n):
    c.circle(c.w / 2, c.h / 2, c.w / 2 - 1.5, Grad("v", (255, 110, 100), (210, 30, 30)), line=(255, 255, 255), lw=1.5)
    c.text(c.w / 2, c.h / 2, "!", c.h * 0.62, (255, 255, 255), stroke=0.6, stroke_fill=(150, 20, 20))


@drawer("panel")
def draw_panel(c, params, i, n):
    w, h = c.w, c.h
    c.rect(2, 4, w - 2, h - 1, (0, 0, 0), r=18, line=False, alpha=0.3)
    c.rect(2, 2, w - 2, h - 4, Grad("v", (255, 250, 235), (250, 225, 180)), r=18, line=(150, 100, 50), lw=2.2)
    c.rect(10, 10, w - 10, h - 12, None, r=12, line=(230, 190, 130), lw=1.4)
    for (x, y) in ((16, 16), (w - 16, 16), (16, h - 18), (w - 16, h - 18)):
        c.star(x, y, 5, 2.2, 5, (255, 200, 80), lw=0.7)


@drawer("gesture")
def draw_gesture(c, params, i, n):
    kind = params[0]
    w, h = c.w, c.h
    if kind == "plate":
        c.circle(w / 2, h / 2 + 1, w / 2 - 1, (0, 0, 0), line=False, alpha=0.2)
        c.circle(w / 2, h / 2, w / 2 - 2, Grad("v", (255, 255, 250), (250, 230, 190)), line=(150, 100, 50), lw=2.0)
        c.circle(w / 2, h / 2, w / 2 - 7, None, line=(230, 190, 130), lw=1.0)
        return
    if kind == "ring":
        c.circle(w / 2, h / 2, w / 2 - 3, None, line=(255, 150, 40), lw=3.0)
        c.circle(w / 2, h / 2, w / 2 - 9, None, line=(255, 200, 90), lw=1.6, alpha=0.8)
        return
    # the finger: an index finger pointing up from a loose fist; its tip is the touch point
    skin, ink = (255, 218, 180), (120, 70, 40)
    tip_x = w * 0.42
    c.rect(tip_x - 5.5, 3, tip_x + 5.5, 26, Grad("h", lighter(skin, 0.2), darker(skin, 0.08)), r=5.5, line=ink,
           lw=1.2)
    c.rect(tip_x - 9, 19, w - 3, h - 2, Grad("v", skin, darker(skin, 0.1)), r=7, line=ink, lw=1.2)
    for k in range(3):
        x = tip_x + 2 + k * 5.5
        c.line([(x, 21), (x, 27)], 1.0, ink, alpha=0.7)
    c.ellipse(tip_x - 10, 29, 4.5, 7, skin, line=ink, lw=1.1)
    c.ellipse(tip_x, 6, 3.2, 2.2, (255, 240, 230), line=False, alpha=0.9)


@drawer("studio_card")
def draw_studio_card(c, params, i, n):
    """The studio's card: a dark card with a gold rim and the mark (a quill crossing a ring) at the top;
    the credit's white line is written by the launch scene 97 points below the card's top."""
    w, h = c.w, c.h
    c.rect(3, 5, w - 3, h - 1, (0, 0, 0), r=16, line=False, alpha=0.35)
    c.rect(2, 2, w - 2, h - 4, Grad("v", (44, 52, 96), (22, 26, 54)), r=16, line=(230, 190, 90), lw=2.0)
    c.rect(8, 8, w - 8, h - 10, None, r=11, line=(120, 130, 190), lw=0.9, alpha=0.7)
    cx, cy = w / 2, 40
    c.circle(cx, cy, 27, Grad("v", (255, 225, 120), (215, 150, 40)), line=(120, 80, 20), lw=1.4)
    c.circle(cx, cy, 21, Grad("v", (60, 70, 130), (30, 36, 80)), line=(255, 240, 190), lw=1.0)
    # the quill: a vane curving up to the right, its shaft ending in a nib at the lower left
    vane = [(cx - 11, cy + 13), (cx - 4, cy + 1), (cx + 5, cy - 11), (cx + 15, cy - 20), (cx + 10, cy - 6),
            (cx + 2, cy + 5), (cx - 8, cy + 13)]
    c.blob(vane, Grad("v", (255, 255, 255), (200, 210, 240)), steps=5, line=(110, 120, 170), lw=0.8)
    c.line([(cx - 14, cy + 17), (cx + 13, cy - 17)], 1.3, (230, 190, 90))
    c.poly([(cx - 16, cy + 19), (cx - 12, cy + 13), (cx - 9, cy + 16)], (255, 225, 120), line=(120, 80, 20), lw=0.6)
    for s in (-1, 1):
        c.star(cx + s * 46, cy + 2, 5, 2.2, 4, (255, 225, 140), line=False, alpha=0.9)
    # a rule under the name line
    c.line([(w / 2 - 70, 118), (w / 2 + 70, 118)], 1.0, (230, 190, 90), alpha=0.8)


@drawer("pause_panel")
def draw_pause_panel(c, params, i, n):
    w, h = c.w, c.h
    c.rect(2, 2, w - 2, h - 2, Grad("v", (90, 120, 200), (50, 70, 140)), r=22, line=(20, 30, 70), lw=2.0)
    c.rect(8, 8, w - 8, h - 8, None, r=16, line=(160, 190, 250), lw=1.2, alpha=0.8)
    icon_pause(c, w / 2, 16, 16)


@drawer("watch")
def draw_watch(c, params, i, n):
    w, h = c.w, c.h
    # the number is drawn by the game at (w/2 - 2, h/2 - 2) from the bottom left: the face is centred there
    cx, cy, r = w / 2 - 2, h / 2 + 2, 28
    c.rect(cx - 6, 1, cx + 6, 9, (200, 60, 50), r=2.5, lw=1.1)
    c.limb((cx - 22, cy - 22), (cx - 26, cy - 26), 6, (200, 60, 50), lw=1.0)
    c.circle(cx, cy, r + 4, Grad("v", (255, 110, 90), (190, 40, 30)), line=(110, 20, 20), lw=1.6)
    c.circle(cx, cy, r, (255, 255, 250), line=(120, 90, 80), lw=1.0, shade_it=False)
    for k in range(12):
        a = math.radians(k * 30)
        r0 = r - (5 if k % 3 == 0 else 3)
        c.line([(cx + math.cos(a) * r0, cy + math.sin(a) * r0), (cx + math.cos(a) * (r - 1), cy + math.sin(a) * (r - 1))],
               1.4 if k % 3 == 0 else 0.8, (140, 120, 110))
    c.ellipse(cx - 9, cy - 14, 10, 5, (255, 255, 255), line=False, alpha=0.7)


@drawer("icon")
def draw_icon(c, params, i, n):
    kind = params[0]
    w, h = c.w, c.h
    cx, cy, r = w / 2, h / 2, w / 2 - 1.5
    bg = {"chick": (255, 245, 200), "slipper": (210, 235, 255), "brick": (255, 220, 200), "bottle": (215, 245, 220),
          "zib": (255, 225, 170), "frog": (215, 245, 200), "child": (210, 235, 255), "y": (255, 245, 190)}[kind]
    # counters are rounded squares on a dark rim, never round like the skill buttons
    c.rect(0.5, 0.5, w - 0.5, h - 0.5, (40, 34, 30), r=7, line=False)
    c.rect(2, 2, w - 2, h - 2, Grad("v", (255, 255, 255), bg), r=5.5, line=False)
    if kind == "chick":
        chick(c, cx, cy, r * 0.58, feet=False)
    elif kind == "slipper":
        slipper(c, cx, cy, 0.7)
    elif kind == "brick":
        brick(c, cx, cy, 0.7)
    elif kind == "bottle":
        bottle(c, cx, cy + 1, 0.62)
    else:
        look = {"zib": ZIB, "frog": FROG, "child": KID, "y": YMAN}[kind]
        face = {"zib": "smile", "child": "smile"}.get(kind, "grin")
        head_icon(c, look, cx, cy + 1, r * 1.9, face=face)
        if kind == "zib":
            # a dodge: motion strokes beside the head
            for k, yy in enumerate((cy - 4, cy + 1, cy + 6)):
                c.line([(3.5, yy), (8.5 - k, yy)], 1.3, (120, 80, 40), alpha=0.9)


@drawer("lock")
def draw_lock(c, params, i, n):
    w, h = c.w, c.h
    c.arc(w / 2, 18, 11, 12, 180, 360, 5.5, (170, 170, 185))
    c.arc(w / 2, 18, 11, 12, 190, 350, 1.5, (230, 230, 240))
    c.rect(5, 18, w - 5, h - 2, Grad("v", (255, 215, 80), (210, 150, 30)), r=6, line=(120, 80, 10), lw=1.5)
    c.circle(w / 2, 30, 4, (90, 60, 10), line=False)
    c.poly([(w / 2 - 2.2, 31), (w / 2 + 2.2, 31), (w / 2 + 1.5, 39), (w / 2 - 1.5, 39)], (90, 60, 10), line=False)


@drawer("star")
def draw_star(c, params, i, n):
    filled = i == 1
    c.star(c.w / 2, c.h / 2 + 0.5, c.w / 2 - 1, c.w / 4.6, 5, (255, 210, 40) if filled else (150, 150, 160),
           line=(130, 80, 10) if filled else (90, 90, 100), lw=1.0)


# -- the shop ----------------------------------------------------------------------------------------------------
@drawer("shop")
def draw_shop(c, params, i, n):
    kind = params[0]
    w, h = c.w, c.h
    if kind == "tile":
        c.rect(2, 2, w - 2, h - 2, Grad("v", (255, 250, 230), (245, 210, 150)), r=14, line=(140, 90, 40), lw=1.8)
        c.rect(7, 7, w - 7, h - 7, None, r=10, line=(255, 255, 255), lw=1.0, alpha=0.8)
        return
    if kind == "panel":
        c.rect(2, 2, w - 2, h - 2, Grad("v", (255, 253, 240), (240, 225, 190)), r=8, line=(150, 110, 60), lw=1.5)
        # the coin and the price (gold on dark) stand on a band across the top; the divider runs below it
        c.rect(5, 4, w - 5, 29, Grad("v", (110, 55, 30), (80, 38, 18)), r=6, line=(60, 28, 10), lw=1.0)
        c.line([(9, 6), (w - 9, 6)], 0.8, (170, 100, 60), alpha=0.7)
        c.line([(10, 32), (w - 10, 32)], 1.0, (200, 170, 120))
        return
    if kind == "coin":
        coin(c, w / 2, h / 2, w / 2 - 1.5)
        return
    if kind == "gold":
        for (x, y) in ((11, 22), (21, 22), (16, 16)):
            coin(c, x, y, 8, 1.0)
        coin(c, 22, 11, 8, 0.8)
        return
    # catalogue pictures: a round badge with the item
    cx, cy, r = w / 2, h / 2, w / 2 - 2
    bg = {"zorvant": (120, 180, 255), "sexylady": (255, 150, 200), "slipper": (150, 220, 255), "brick": (255, 190, 150),
          "bottle": (160, 230, 170), "avatar": (220, 220, 230)}[kind]
    c.circle(cx, cy, r, Grad("r", lighter(bg, 0.6), bg, cx, cy - 6, r), line=darker(bg, 0.5), lw=1.6)
    if kind == "zorvant":
        head_icon(c, ZIB, cx, cy + 2, r * 1.75, face="grin")
        c.poly([(cx + 18, cy - 26), (cx + 8, cy - 6), (cx + 16, cy - 7), (cx + 6, cy + 14), (cx + 26, cy - 12),
                (cx + 18, cy - 11)], (255, 230, 60), lw=1.0)
    elif kind == "sexylady":
        head_icon(c, GIRLS["pink"], cx - 3, cy + 2, r * 1.75, face="wink")
        c.circle(cx + 17, cy + 15, 9, (255, 255, 255), line=(60, 60, 60), lw=1.0)
        c.line([(cx + 17, cy + 15), (cx + 17, cy + 9)], 1.6, INK)
        c.line([(cx + 17, cy + 15), (cx + 22, cy + 17)], 1.6, INK)
        c.text(cx + 17, cy - 20, "+", 16, (255, 255, 255), stroke=1.4, stroke_fill=(200, 40, 100))
    elif kind == "slipper":
        slipper(c, cx, cy, 1.3)
    elif kind == "brick":
        brick(c, cx, cy, 1.25)
    elif kind == "bottle":
        bottle(c, cx, cy + 2, 1.1)
    else:
        # a phone camera over a portrait
        c.rect(cx - 19, cy - 11, cx + 19, cy + 15, (70, 70, 80), r=5, lw=1.2)
        c.rect(cx - 8, cy - 16, cx + 8, cy - 9, (70, 70, 80), r=2, lw=1.0)
        c.circle(cx, cy + 2, 9.5, (180, 200, 230), line=(30, 30, 40), lw=1.4)
        c.circle(cx, cy + 2, 5, (60, 90, 150), line=False)
        c.circle(cx - 2, cy, 1.8, (255, 255, 255), line=False)
        c.circle(cx + 13, cy - 6, 2, (255, 90, 70), line=False)


# -- selector tiles ----------------------------------------------------------------------------------------------
TILE_COLOURS = {1: (120, 200, 90), 2: (230, 150, 90), 3: (90, 180, 230), 4: (120, 210, 230), 5: (240, 190, 60),
                6: (235, 110, 70), 7: (190, 120, 230), 8: (175, 150, 225)}


@drawer("tile")
def draw_tile(c, params, i, n):
    k = int(params[0])
    w, h = c.w, c.h
    colour = TILE_COLOURS[k]
    c.rect(1.5, 1.5, w - 1.5, h - 1.5, Grad("v", lighter(colour, 0.45), darker(colour, 0.1)), r=12,
           line=darker(colour, 0.6), lw=1.8)
    inner = Canvas(w - 12, h - 12, c.ss)
    inner.rect(0, 0, inner.w, inner.h, Grad("v", lighter(colour, 0.75), lighter(colour, 0.35)), r=8, line=False)
    scene = {
        1: lambda: (_tile_person(inner, ZIB, Pose(face="grin", arms=((22, -112), (150, -25)), legs=((24, -44), (24, -44)))),
                    chick(inner, inner.w * 0.78, 18, 7)),
        2: lambda: (_tile_person(inner, FROG, Pose(face="grin", arms=((120, -70), (120, -70))), x=0.6),
                    _tile_door(inner)),
        3: lambda: (_tile_person(inner, GIRLS["golden"], Pose(face="smile"), x=0.5, k=0.45),
                    _tile_person(inner, GIRLS["pink"], Pose(face="smile"), x=0.22, k=0.45),
                    _tile_person(inner, GIRLS["black"], Pose(face="smile"), x=0.78, k=0.45)),
        4: lambda: (_tile_water(inner), _tile_person(inner, KID, Pose(face="grin", arms=((120, -60), (120, -60))),
                                                     x=0.5, y=inner.h - 14, k=0.42)),
        5: lambda: (_tile_person(inner, YMAN, Pose(face="smug", arms=((150, -30), (150, -30))), x=0.62, k=0.38),
                    _tile_person(inner, ZIB, Pose(face="grin"), x=0.35, k=0.4)),
        6: lambda: (_tile_flames(inner), _tile_person(inner, ZIB, Pose(face="open", arms=((150, 10), (150, 10))),
                                                      x=0.5, k=0.42)),
        7: lambda: (_tile_person(inner, ZIB, Pose(face="grin"), x=0.5, k=0.42), _tile_ring(inner)),
        8: lambda: _tile_to_come(inner),
    }[k]
    scene()
    c.blit(inner, 6, 6)
    c.rect(6, 6, w - 6, h - 6, None, r=8, line=darker(colour, 0.4), lw=1.0)
    if k <= 7:
        c.circle(17, 17, 11, Grad("v", (255, 255, 255), (255, 230, 150)), line=(120, 80, 20), lw=1.3)
        c.text(17, 17.5, str(k), 15, (200, 70, 30), stroke=0.8, stroke_fill=(255, 255, 255))


def _tile_person(c, look, pose, x=0.45, y=None, k=0.46):
    person(c, look, pose, foot_x=c.w * x, foot_y=(c.h - 3) if y is None else y, k=k)


def _tile_to_come(c):
    """More games to come: a wrapped present among sparkles and a row of dots (the lock goes on the box)."""
    cx, cy = c.w / 2, c.h / 2 + 4
    c.rect(cx - 26, cy - 14, cx + 26, cy + 22, Grad("v", (255, 150, 190), (230, 90, 150)), r=4, line=(150, 40, 90),
           lw=1.2)
    c.rect(cx - 29, cy - 22, cx + 29, cy - 10, Grad("v", (255, 170, 205), (240, 110, 165)), r=3, line=(150, 40, 90),
           lw=1.2)
    c.rect(cx - 5, cy - 22, cx + 5, cy + 22, (255, 225, 90), line=(190, 140, 20), lw=0.9)
    for s in (-1, 1):
        c.ellipse(cx + s * 9, cy - 27, 9, 5, (255, 225, 90), line=(190, 140, 20), lw=0.9)
    for (x, y, r) in ((12, 14, 5), (c.w - 12, 20, 4), (c.w - 20, c.h - 12, 3.5), (14, c.h - 16, 3)):
        c.star(x, y, r, r * 0.4, 4, (255, 255, 255), line=False, alpha=0.9)
    for k in range(3):
        c.circle(cx - 10 + k * 10, c.h - 6, 2.2, (255, 255, 255), line=(120, 90, 170), lw=0.7)


def _tile_door(c):
    c.rect(2, 8, 22, c.h - 2, (200, 150, 100), lw=1.0)
    c.rect(c.w - 22, 8, c.w - 2, c.h - 2, (200, 150, 100), lw=1.0)


def _tile_water(c):
    c.rect(0, c.h - 26, c.w, c.h, Grad("v", (150, 215, 250), (80, 160, 230)), line=False)
    for k in range(4):
        c.arc(12 + k * 20, c.h - 20 + (k % 2) * 8, 7, 2.5, 0, 360, 1.0, (230, 250, 255))


def _tile_flames(c):
    for x in (12, c.w - 12):
        c.blob([(x - 9, c.h - 2), (x - 7, c.h - 20), (x, c.h - 38), (x + 7, c.h - 20), (x + 9, c.h - 2)],
               (250, 110, 40), steps=4)
        c.blob([(x - 5, c.h - 2), (x - 3, c.h - 14), (x, c.h - 24), (x + 3, c.h - 14), (x + 5, c.h - 2)],
               (255, 220, 90), steps=4, line=False)


def _tile_ring(c):
    c.arc(c.w * 0.8, 20, 11, 11, 0, 360, 3.0, (255, 215, 30))
    chick(c, c.w * 0.8, 20, 6, feet=False)
