# The template game's pictures: the night sky it is known by, its selector tile, and the sheet of the
# basket, the star and the rock (loaded for the game only).
import math

from ..art import drawer
from ..kit import Grad, darker, lighter

CATALOGUE = """
sheet     game/starfall.plist               -     -     -        -    -    -                        starfall                                | the template game's basket, star and rock
frame     starfall/basket.png               -     -     starfall 84   40   starfall:basket          starfall                                | the basket the player drags
frame     starfall/star.png                 -     -     starfall 30   30   starfall:star            starfall                                | a falling star: catch it
frame     starfall/rock.png                 -     -     starfall 30   30   starfall:rock            starfall                                | a falling rock: a caught one costs seconds
picture   starfall/sky.png                  -     -     -        480  320  starfall:sky             starfall                                | the night sky over the meadow
picture   starfall/tile.png                 -     -     -        104  90   starfall:tile            selector                                | its selector tile
"""

GOLD = (255, 214, 60)
ROCK = (132, 118, 108)
NIGHT_TOP, NIGHT_LOW = (18, 24, 70), (70, 60, 140)


def star(c, cx, cy, r):
    c.glow(cx, cy, r * 1.2, (255, 240, 160), alpha=0.45)
    c.star(cx, cy, r, r * 0.45, 5, Grad("v", lighter(GOLD, 0.4), GOLD), line=darker(GOLD, 0.45), lw=1.2)


def rock(c, cx, cy, r):
    pts = [(cx + math.cos(a) * r * (0.85 + 0.15 * math.sin(a * 3)), cy + math.sin(a) * r * 0.8)
           for a in [k * math.pi / 4 for k in range(8)]]
    c.blob(pts, ROCK, lw=1.2)
    c.circle(cx - r * 0.3, cy - r * 0.2, r * 0.18, darker(ROCK, 0.25), line=False)


def basket(c):
    w, h = c.w, c.h
    c.poly([(4, 8), (w - 4, 8), (w - 14, h - 3), (14, h - 3)], Grad("v", (196, 130, 62), (140, 86, 38)), lw=1.5)
    for k in range(1, 6):
        x = 4 + k * (w - 8) / 6.0
        c.line([(x, 10), (x + (w / 2 - x) * 0.2, h - 5)], 1.2, (110, 66, 28))
    c.rect(0, 2, w, 11, (222, 160, 84), r=4, lw=1.5)


def sky(c):
    c.rect(0, 0, c.w, c.h, Grad("v", NIGHT_TOP, NIGHT_LOW), line=False)
    for k in range(40):
        x, y = (k * 97) % int(c.w), (k * 53) % int(c.h * 0.7)
        c.circle(x, y, 0.8 + (k % 3) * 0.4, (255, 255, 230), line=False, alpha=0.7)
    c.circle(c.w * 0.12, c.h * 0.2, c.h * 0.07, (250, 246, 210), line=False)
    c.poly([(0, c.h * 0.8), (c.w * 0.3, c.h * 0.74), (c.w * 0.7, c.h * 0.78), (c.w, c.h * 0.73), (c.w, c.h),
            (0, c.h)], Grad("v", (52, 110, 60), (26, 70, 36)), line=False)


@drawer("starfall")
def draw_starfall(c, params, i, n):
    kind = params[0]
    if kind == "basket":
        basket(c)
    elif kind == "star":
        star(c, c.w / 2, c.h / 2, c.w * 0.42)
    elif kind == "rock":
        rock(c, c.w / 2, c.h / 2, c.w * 0.42)
    elif kind == "sky":
        sky(c)
    elif kind == "tile":
        c.rect(2, 2, c.w - 2, c.h - 2, Grad("v", NIGHT_TOP, NIGHT_LOW), r=12, line=(240, 220, 140), lw=2.5)
        star(c, c.w * 0.3, c.h * 0.3, 11)
        star(c, c.w * 0.68, c.h * 0.22, 8)
        star(c, c.w * 0.52, c.h * 0.48, 9)
        c.poly([(20, c.h - 30), (c.w - 20, c.h - 30), (c.w - 28, c.h - 10), (28, c.h - 10)], (196, 130, 62), lw=1.5)
