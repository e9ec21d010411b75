# Thrown items and their breaking, the throwing hand, coins, the power gauge and the bottom bar.
import math

from . import drawer
from .creatures import YELLOW, chick
from .rig import INK, SKIN, cycle
from ..kit import Grad, darker, lighter

GOLD = (255, 200, 40)


def slipper(c, cx, cy, s=1.0):
    c.blob([(cx - 17 * s, cy - 1 * s), (cx - 10 * s, cy - 9 * s), (cx + 8 * s, cy - 10 * s), (cx + 18 * s, cy - 4 * s),
            (cx + 17 * s, cy + 5 * s), (cx + 4 * s, cy + 8 * s), (cx - 12 * s, cy + 7 * s)], (70, 150, 230), steps=5)
    c.blob([(cx - 15 * s, cy - 1 * s), (cx - 9 * s, cy - 6 * s), (cx + 8 * s, cy - 7 * s), (cx + 15 * s, cy - 3 * s),
            (cx + 14 * s, cy + 3 * s), (cx + 3 * s, cy + 5 * s), (cx - 11 * s, cy + 4 * s)], (150, 210, 255), steps=5,
           line=False)
    c.stroke([(cx + 10 * s, cy - 6 * s), (cx + 4 * s, cy), (cx + 10 * s, cy + 5 * s)], 3.2 * s, (240, 70, 90),
             shade_it=True, lw=0.8 * s)
    c.circle(cx + 4 * s, cy, 2 * s, (240, 70, 90), lw=0.7 * s)


def brick(c, cx, cy, s=1.0):
    w, h, d = 17 * s, 8 * s, 4 * s
    c.poly([(cx - w, cy - h + d), (cx - w + d, cy - h), (cx + w, cy - h), (cx + w - d, cy - h + d)],
           (235, 120, 80), lw=1.0 * s)
    c.poly([(cx + w - d, cy - h + d), (cx + w, cy - h), (cx + w, cy + h - d), (cx + w - d, cy + h)],
           (150, 60, 40), lw=1.0 * s)
    c.rect(cx - w, cy - h + d, cx + w - d, cy + h, (200, 85, 55), lw=1.0 * s)
    for k in range(3):
        x = cx - w + (k + 0.6) * (2 * w - d) / 3
        c.line([(x, cy - h + d + 2 * s), (x, cy + h - 2 * s)], 0.8 * s, (150, 60, 40), alpha=0.5)
    c.ellipse(cx - w * 0.4, cy - 1 * s, 2.0 * s, 1.2 * s, (255, 200, 170), line=False, alpha=0.5)


def bottle(c, cx, cy, s=1.0):
    green = (60, 170, 90)
    c.rect(cx - 3 * s, cy - 21 * s, cx + 3 * s, cy - 16 * s, (200, 160, 90), r=1 * s, lw=0.9 * s)
    c.blob([(cx - 3 * s, cy - 16 * s), (cx + 3 * s, cy - 16 * s), (cx + 4 * s, cy - 8 * s), (cx + 9 * s, cy - 2 * s),
            (cx + 9 * s, cy + 19 * s), (cx - 9 * s, cy + 19 * s), (cx - 9 * s, cy - 2 * s), (cx - 4 * s, cy - 8 * s)],
           green, steps=3)
    c.rect(cx - 8.5 * s, cy + 2 * s, cx + 8.5 * s, cy + 11 * s, (250, 240, 200), lw=0.8 * s)
    c.star(cx, cy + 6.5 * s, 3.2 * s, 1.4 * s, 5, (230, 60, 60), lw=0.5 * s)
    c.rect(cx - 6 * s, cy - 4 * s, cx - 3.5 * s, cy + 16 * s, (255, 255, 255), r=1.2 * s, line=False, alpha=0.35)


@drawer("item")
def draw_item(c, params, i, n):
    {"slipper": slipper, "brick": brick, "bottle": bottle}[params[0]](c, c.w / 2, c.h / 2)


def _feathers(c, cx, cy, spread, alpha, count=9, seed=1):
    for k in range(count):
        a = (k * 2.39996 + seed) % (2 * math.pi)
        d = spread * (0.6 + 0.4 * ((k * 7) % 5) / 4.0)
        x, y = cx + math.cos(a) * d, cy + math.sin(a) * d * 0.8
        tip = (x + math.cos(a + 0.6) * 5, y + math.sin(a + 0.6) * 5)
        c.blob([(x, y), ((x + tip[0]) / 2 + 1.5, (y + tip[1]) / 2 - 1.5), tip, ((x + tip[0]) / 2 - 1.5,
                                                                                (y + tip[1]) / 2 + 1.5)],
               lighter(YELLOW, 0.35), steps=3, lw=0.6, alpha=alpha)


def _puff(c, cx, cy, r, alpha):
    for k in range(6):
        a = k * math.pi / 3
        c.circle(cx + math.cos(a) * r * 0.55, cy + math.sin(a) * r * 0.45, r * 0.45, (255, 255, 255),
                 line=(210, 210, 210), lw=0.8, alpha=alpha)
    c.circle(cx, cy, r * 0.55, (255, 255, 255), line=False, alpha=alpha)


@drawer("broken")
def draw_broken(c, params, i, n):
    kind = params[0]
    cx, cy = c.w / 2, c.h / 2
    if kind == "chick":
        # a poof of feathers (the chick and the slipper both break like this)
        _puff(c, cx, cy, 10 + 6 * i, 0.95 - 0.3 * i)
        c.star(cx, cy, 14 - 3 * i, 6 - i, 8, (255, 240, 120), lw=0.8, alpha=1.0 - 0.45 * i)
        _feathers(c, cx, cy, 8 + 9 * i, 1.0 - 0.3 * i)
        return
    if kind == "brick":
        pieces = [(-8, -4, 9, 6), (7, -5, 8, 5), (-6, 5, 7, 5), (8, 6, 6, 4), (0, 0, 5, 4)]
        c.circle(cx, cy, 12 + 8 * i, (200, 170, 140), line=False, alpha=0.45 - 0.12 * i)
        for k, (dx, dy, w, h) in enumerate(pieces):
            f = 1.0 + 1.4 * i
            x, y = cx + dx * f, cy + dy * f + (3 * i * i if i else 0)
            c.poly([(x - w / 2, y - h / 2), (x + w / 2, y - h / 2 + 1), (x + w / 2 - 1, y + h / 2), (x - w / 2 + 1,
                                                                                                     y + h / 2)],
                   (200, 85, 55), lw=0.9, alpha=1.0 - 0.25 * i)
        return
    # bottle: glass shards and a splash
    c.ellipse(cx, cy + 6, 10 + 7 * i, 4 + 2 * i, (90, 200, 120), line=False, alpha=0.7 - 0.2 * i)
    for k in range(7):
        a = k * 0.9 + 0.3
        d = 5 + 8 * i
        x, y = cx + math.cos(a) * d, cy + math.sin(a) * d * 0.7 - 2
        c.poly([(x, y - 3), (x + 2.5, y + 1), (x - 2, y + 2)], (120, 220, 150), line=(40, 120, 60), lw=0.6,
               alpha=1.0 - 0.25 * i)
    for k in range(5):
        a = -math.pi / 2 + (k - 2) * 0.5
        d = 8 + 7 * i
        c.circle(cx + math.cos(a) * d, cy + math.sin(a) * d + 3 * i, 2.0, (170, 240, 190), lw=0.5,
                 alpha=1.0 - 0.3 * i)


def coin(c, cx, cy, r, squeeze=1.0):
    """A gold coin seen turned: squeeze 1 = full face, near 0 = edge on."""
    rx = max(r * squeeze, 1.6)
    if squeeze < 0.95:
        c.ellipse(cx + (1.2 if squeeze > 0 else -1.2), cy, rx, r, darker(GOLD, 0.3))
    c.ellipse(cx, cy, rx, r, GOLD, lw=1.1)
    if squeeze > 0.3:
        c.ellipse(cx, cy, rx * 0.72, r * 0.72, None, line=darker(GOLD, 0.25), lw=0.8)
        c.star(cx, cy, r * 0.48, r * 0.2, 5, lighter(GOLD, 0.35), line=darker(GOLD, 0.35), lw=0.6)
        c.ellipse(cx - rx * 0.4, cy - r * 0.45, rx * 0.25, r * 0.15, (255, 255, 255), line=False, alpha=0.6)


@drawer("coin")
def draw_coin(c, params, i, n):
    cx, cy, r = c.w / 2, c.h / 2, min(c.w, c.h) * 0.42
    if params[0] == "spin":
        coin(c, cx, cy, r, [1.0, 0.6, 0.12, 0.6][i])
        return
    # picked up: a flash, then sparkles
    c.glow(c.w / 2, c.h / 2, c.w * 0.5, (255, 240, 150), alpha=0.9 - 0.4 * i)
    coin(c, cx, cy - 3 * i, r * (0.8 - 0.3 * i))
    for k in range(5):
        a = k * 2 * math.pi / 5 + i * 0.6
        d = 10 + 6 * i
        c.star(cx + math.cos(a) * d, cy + math.sin(a) * d, 3.5, 1.4, 4, (255, 250, 200), lw=0.5)


@drawer("hand")
def draw_hand(c, params, i, n):
    # a hand and forearm rising from the bottom edge; the item sits at the middle of the top edge
    w, h = c.w, c.h
    ang = [0, -22, 18][i]
    pivot = (w / 2, h + 6)

    def P(x, y):
        a = math.radians(ang)
        dx, dy = x - pivot[0], y - pivot[1]
        return (pivot[0] + dx * math.cos(a) - dy * math.sin(a), pivot[1] + dx * math.sin(a) + dy * math.cos(a))

    cuff = (240, 90, 70)
    c.stroke([P(w / 2, h + 4), P(w / 2, h - 20)], 16, (250, 120, 90), shade_it=True)
    c.stroke([P(w / 2 - 8, h - 20), P(w / 2 + 8, h - 20)], 4, cuff)
    palm = P(w / 2, h - 32)
    c.ellipse(palm[0], palm[1], 11, 9, SKIN)
    # fingers: curled round the item, spread out on release
    spread = 1.6 if i == 2 else 1.0
    for k in range(4):
        dx = (k - 1.5) * 5.2 * spread
        base = P(w / 2 + dx, h - 38)
        tip = P(w / 2 + dx * 1.15, h - (50 if i == 2 else 46) + abs(k - 1.5) * 1.5)
        c.limb(base, tip, 4.6, SKIN, lw=1.0)
    c.limb(P(w / 2 - 9, h - 30), P(w / 2 - 17 * spread, h - 38), 5, SKIN, lw=1.0)
    if i == 2:
        for k in range(3):
            c.line([P(w / 2 + 14 + k * 4, h - 48 + k * 5), P(w / 2 + 20 + k * 4, h - 54 + k * 5)], 1.4,
                   (255, 255, 255), alpha=0.8)


@drawer("bottom_bar")
def draw_bottom_bar(c, params, i, n):
    w, h = c.w, c.h
    c.rect(0, 6, w, h, Grad("v", (170, 110, 60), (100, 60, 30)), line=False)
    c.rect(0, 2, w, 9, Grad("v", (220, 160, 100), (170, 110, 60)), line=False)
    c.line([(0, 2), (w, 2)], 1.2, (90, 55, 25))
    for x in range(0, int(w), 60):
        c.line([(x + 30, 11), (x + 30, h)], 0.8, (80, 45, 20), alpha=0.5)
        c.circle(x + 12, 22, 1.6, (230, 200, 150), line=(90, 55, 25), lw=0.5)
        c.circle(x + 48, 22, 1.6, (230, 200, 150), line=(90, 55, 25), lw=0.5)
    for k in range(9):
        y = 13 + k * 2.5
        c.line([(0, y), (w, y + (k % 3 - 1) * 0.6)], 0.4, (80, 45, 20), alpha=0.25)


@drawer("gauge")
def draw_gauge(c, params, i, n):
    w, h = c.w, c.h
    if params[0] == "in":
        c.rect(0.5, 0.5, w - 0.5, h - 0.5, Grad("v", (255, 60, 40), (60, 210, 70)), r=w / 2 - 1, line=False)
        c.rect(0.5, h * 0.33, w - 0.5, h * 0.66, Grad("v", (255, 220, 40, 150), (255, 220, 40, 0)), line=False)
        c.rect(2, 2, w * 0.42, h - 2, (255, 255, 255), r=2, line=False, alpha=0.35)
        return
    c.rect(1, 1, w - 1, h - 1, Grad("h", (40, 40, 60), (80, 80, 110)), r=w / 2 - 1, line=(20, 20, 30), lw=1.4)
    c.rect(3, 3, w - 3, h - 3, None, r=w / 2 - 3, line=(255, 255, 255), lw=0.8, alpha=0.6)
    for f in (1 / 3.0, 2 / 3.0):
        y = h - 6 - (h - 12) * f
        c.line([(0.5, y), (5, y)], 1.6, (255, 255, 255))
        c.line([(w - 5, y), (w - 0.5, y)], 1.6, (255, 255, 255))


@drawer("finish_line")
def draw_finish_line(c, params, i, n):
    w, h = c.w, c.h
    c.poly([(8, h - 4), (w - 8, h - 4), (w - 22, 6), (22, 6)], (230, 40, 40), line=(255, 255, 255), lw=1.6)
    for k in range(20):
        x = 30 + k * (w - 60) / 19.0
        c.line([(x, 9), (x - 1.5, h - 7)], 0.6, (255, 120, 120), alpha=0.5)
    for sx in (14, w - 14):
        c.line([(sx, h - 2), (sx, 0.5)], 1.4, (250, 250, 250))
