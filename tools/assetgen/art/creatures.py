# The chick (thrown item of every game) and the seven horses of game 1.
import math

from . import drawer
from .rig import INK, cycle
from ..kit import Canvas, darker, lighter

YELLOW = (255, 214, 50)
BEAK = (255, 140, 30)


def chick(c, cx, cy, r, wing=0.0, face="happy", squash=1.0, feet=True):
    """A round chick centred at (cx, cy); wing -1 (down) .. 1 (up)."""
    ry = r * squash
    if feet:
        for s in (-1, 1):
            fx = cx + s * r * 0.35
            c.line([(fx, cy + ry * 0.85), (fx, cy + ry * 1.15)], r * 0.12, BEAK)
            c.line([(fx - r * 0.18, cy + ry * 1.18), (fx + r * 0.18, cy + ry * 1.18)], r * 0.12, BEAK)
    for s in (-1, 1):
        a = -25 - 55 * wing
        wx, wy = cx + s * r * 0.92, cy + r * 0.05
        tip = (wx + s * math.cos(math.radians(a)) * r * 0.75, wy + math.sin(math.radians(a)) * r * 0.75)
        c.blob([(wx, wy - r * 0.3), tip, (wx + s * r * 0.1, wy + r * 0.35)], darker(YELLOW, 0.08), steps=4,
               lw=r * 0.08)
    c.ellipse(cx, cy, r, ry, YELLOW, lw=r * 0.09)
    # tuft
    c.blob([(cx - r * 0.1, cy - ry * 0.92), (cx + r * 0.05, cy - ry * 1.35), (cx + r * 0.25, cy - ry * 0.9)],
           YELLOW, steps=3, lw=r * 0.07)
    ey = cy - ry * 0.18
    for s in (-1, 1):
        ex = cx + s * r * 0.38
        if face == "scared":
            c.circle(ex, ey, r * 0.2, (255, 255, 255), line=INK, lw=r * 0.06)
            c.circle(ex, ey, r * 0.08, INK, line=False)
        elif face == "dizzy":
            c.line([(ex - r * 0.13, ey - r * 0.13), (ex + r * 0.13, ey + r * 0.13)], r * 0.09, INK)
            c.line([(ex - r * 0.13, ey + r * 0.13), (ex + r * 0.13, ey - r * 0.13)], r * 0.09, INK)
        else:
            c.circle(ex, ey, r * 0.12, INK, line=False)
            c.circle(ex - r * 0.04, ey - r * 0.05, r * 0.045, (255, 255, 255), line=False)
    c.ellipse(cx - r * 0.55, cy + ry * 0.2, r * 0.16, r * 0.09, (255, 130, 120), line=False, alpha=0.6,
              shade_it=False)
    c.ellipse(cx + r * 0.55, cy + ry * 0.2, r * 0.16, r * 0.09, (255, 130, 120), line=False, alpha=0.6,
              shade_it=False)
    bx, by = cx, cy + ry * 0.12
    if face == "scared":
        c.ellipse(bx, by + r * 0.05, r * 0.2, r * 0.18, BEAK, lw=r * 0.06)
        c.ellipse(bx, by + r * 0.08, r * 0.1, r * 0.08, (150, 40, 30), line=False)
    else:
        c.poly([(bx - r * 0.2, by - r * 0.05), (bx + r * 0.2, by - r * 0.05), (bx, by + r * 0.22)], BEAK,
               lw=r * 0.06)


@drawer("chick")
def draw_chick(c, params, i, n):
    kind = params[0]
    cx, cy, r = c.w * 0.5, c.h * 0.5, c.w * 0.33
    if kind == "idle":
        chick(c, cx, cy, r, wing=-0.2)
    elif kind == "fly":
        w = math.sin(cycle(i, n))
        chick(c, cx, cy - 1.5 * w, r, wing=w, face="happy")
    else:
        # readying in the hand after a throw: surprised, one roll head over heels, a squashed landing,
        # then upright as the idle chick ("chick.png"), which the hand holds until the next throw
        if i < 3:
            chick(c, cx, cy + 1 - i, r, wing=0.8 - 0.5 * i, face="scared", squash=1.0 - 0.06 * (2 - i))
        elif i < n - 2:
            tmp = Canvas(c.w, c.h, c.ss)
            chick(tmp, cx, cy, r, wing=1.0 if i % 2 else -0.6, face="scared" if i < 5 else "happy")
            c.blit(tmp.rotated(360.0 * (i - 2) / (n - 4)), 0, 0)
            for k in range(2):
                a = i * 0.9 + k * 2.6
                c.arc(cx, cy, r * 1.35, r * 1.35, math.degrees(a), math.degrees(a) + 60, 1.4, (255, 255, 255),
                      alpha=0.8)
        elif i == n - 2:
            # squashed onto the same feet line as the upright chick
            chick(c, cx, cy + r * 1.18 * (1 - 0.86), r, wing=0.7, squash=0.86)
        else:
            draw_chick(c, ["idle"], 0, 1)


HORSES = {
    "1": ((150, 95, 55), (70, 40, 20), 1),
    "2": ((240, 240, 235), (190, 190, 180), 1),
    "3": ((50, 45, 50), (20, 20, 20), 1),
    "4": ((190, 110, 60), (240, 230, 210), -1),
    "5": ((150, 150, 160), (80, 80, 90), -1),
    "6": ((230, 190, 110), (250, 245, 225), -1),
    "7": ((245, 240, 230), (60, 50, 40), 1),
}


@drawer("horse")
def draw_horse(c, params, i, n):
    body, mane, facing = HORSES[params[0]]
    tmp = Canvas(c.w, c.h, c.ss)
    twitch = i == 1
    x0 = 8.0
    # legs (back pair darker), one front leg lifted in the twitch
    for k, (lx, lift) in enumerate([(x0 + 8, 0), (x0 + 13, 0), (x0 + 29, 4 if twitch else 0), (x0 + 34, 0)]):
        col = darker(body, 0.18) if k in (1, 3) else body
        tmp.limb((lx, 26), (lx + (3 if lift else 0), 39 - lift), 4.2, col)
        tmp.ellipse(lx + (3 if lift else 0), 40 - lift, 2.6, 1.6, (50, 40, 35))
    # tail
    tmp.blob([(x0 + 2, 20), (x0 - 5, 26 + (3 if twitch else 0)), (x0 - 3, 34), (x0 + 3, 27)], mane, steps=4)
    tmp.ellipse(x0 + 21, 23, 16, 8.5, body)
    # neck and head, raised in the twitch
    hy = 3 if twitch else 7
    tmp.poly([(x0 + 29, 19), (x0 + 34, hy + 4), (x0 + 40, hy + 6), (x0 + 37, 24)], body)
    tmp.blob([(x0 + 34, hy + 2), (x0 + 44, hy + 4), (x0 + 47, hy + 10), (x0 + 43, hy + 12), (x0 + 35, hy + 9)], body,
             steps=4)
    tmp.circle(x0 + 41, hy + 5.5, 1.1, INK, line=False)
    tmp.poly([(x0 + 34, hy + 1), (x0 + 36, hy - 3), (x0 + 37.5, hy + 1.5)], body, lw=0.8)
    tmp.blob([(x0 + 33, hy + 2), (x0 + 30, 12), (x0 + 28, 19), (x0 + 31, 18), (x0 + 35, 9)], mane, steps=4, lw=0.9)
    if params[0] == "7":
        for (sx, sy, r) in ((x0 + 14, 21, 4), (x0 + 24, 26, 3.5), (x0 + 27, 19, 3)):
            tmp.ellipse(sx, sy, r, r * 0.8, (90, 70, 50), line=False)
    if facing < 0:
        tmp.flip()
    c.blit(tmp, 0, 0)
