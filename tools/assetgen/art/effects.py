# Sparks, the combo burst, the aura, flames, splashes, ripples and the tap ring.
import math

from . import drawer
from ..kit import Grad, darker, lighter, smooth, with_alpha


def burst(c, cx, cy, r_out, r_in, n, colour, rot=0.0, alpha=1.0, jag=0.0):
    pts = []
    for k in range(2 * n):
        r = r_out if k % 2 == 0 else r_in
        if jag and k % 2 == 0:
            r *= 1.0 - jag * ((k * 37) % 7) / 7.0
        a = math.radians(rot + 180.0 * k / n)
        pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
    c.poly(pts, colour, alpha=alpha, lw=1.0)


@drawer("fx")
def draw_fx(c, params, i, n):
    kind = params[0]
    cx, cy = c.w / 2, c.h / 2
    if kind == "hit":
        t = i / float(n - 1)
        size = [0.45, 0.85, 1.0, 0.95, 0.8, 0.6][i]
        fade = 1.0 if i < 3 else 1.0 - (i - 2) / 4.0
        R = c.w * 0.48 * size
        c.glow(cx, cy, R * 1.05, (255, 220, 120), alpha=0.5 * fade)
        burst(c, cx, cy, R, R * 0.45, 9, (255, 150, 40), rot=i * 9, alpha=fade, jag=0.35)
        burst(c, cx, cy, R * 0.7, R * 0.32, 9, (255, 235, 90), rot=i * 9 + 20, alpha=fade)
        c.circle(cx, cy, R * 0.22, (255, 255, 240), line=False, alpha=fade)
        if i >= 2:
            for k in range(6):
                a = k * math.pi / 3 + 0.4
                d = R * (0.9 + 0.3 * t)
                c.circle(cx + math.cos(a) * d, cy + math.sin(a) * d, 2.2 * fade + 0.6, (255, 200, 60), lw=0.6,
                         alpha=fade)
        return
    if kind == "combo":
        size = [0.55, 0.9, 1.0, 0.95][i]
        R = c.w * 0.47 * size
        for k in range(16):
            a = math.radians(k * 22.5 + i * 6)
            c.line([(cx + math.cos(a) * R * 0.55, cy + math.sin(a) * R * 0.55),
                    (cx + math.cos(a) * R * 1.02, cy + math.sin(a) * R * 1.02)], 2.2, (255, 255, 200), alpha=0.85)
        burst(c, cx, cy, R * 0.86, R * 0.6, 12, (255, 60, 80), rot=i * 8, jag=0.2)
        burst(c, cx, cy, R * 0.7, R * 0.5, 12, (255, 190, 40), rot=i * 8 + 15)
        c.text(cx, cy + 1, "x2", 30 * size, Grad("v", (255, 255, 255), (255, 240, 150)), stroke=2.4,
               stroke_fill=(150, 20, 40))
        return
    if kind == "aura":
        # a golden halo with sparkles going round
        c.glow(cx, cy, c.w * 0.45, (255, 240, 140), alpha=0.45)
        c.arc(cx, cy + 2, c.w * 0.36, c.h * 0.22, 0, 360, 4.2, (255, 200, 40), alpha=0.95)
        c.arc(cx, cy + 2, c.w * 0.36, c.h * 0.22, 190, 350, 2.0, (255, 255, 220), alpha=0.9)
        for k in range(5):
            a = math.radians(k * 72 + i * 24)
            x, y = cx + math.cos(a) * c.w * 0.38, cy + 2 + math.sin(a) * c.h * 0.26
            c.star(x, y, 5.5 if k % 2 == 0 else 4, 1.8, 4, (255, 255, 230), line=(255, 190, 40), lw=0.6)
        return


@drawer("flame")
def draw_flame(c, params, i, n):
    w, h = c.w, c.h
    t = 2 * math.pi * i / n

    def tongue(scale, col, phase, alpha=1.0, line=None):
        pts = []
        base_y = h - 3
        top = h - 3 - (h - 8) * scale * (0.92 + 0.08 * math.sin(t * 2 + phase))
        for k, (fx, fy) in enumerate([(-0.45, 0.0), (-0.5, 0.3), (-0.3, 0.6), (-0.05, 1.0), (0.25, 0.62),
                                      (0.45, 0.3), (0.42, 0.0)]):
            sway = math.sin(t + phase + fy * 3.0) * 0.12 * fy
            x = w / 2 + (fx + sway) * w * scale * 0.95
            y = base_y - (base_y - top) * fy
            pts.append((x, y))
        pts.append((w / 2, base_y + 2))
        c.poly(smooth(pts, True, 5), col, alpha=alpha, line=line, lw=1.2)

    c.glow(w / 2, h - 26, w * 0.5, (255, 160, 60), alpha=0.45)
    tongue(1.0, (235, 60, 30), 0.0, line=(150, 30, 20))
    tongue(0.72, (255, 150, 30), 1.3, line=False)
    tongue(0.42, (255, 235, 120), 2.1, line=False)
    for k in range(3):
        a = t + k * 2.1
        c.circle(w / 2 + math.sin(a) * 14, h - 40 - ((i * 9 + k * 23) % 50), 2.0, (255, 200, 80), lw=0.5,
                 alpha=0.8)


@drawer("ripple")
def draw_ripple(c, params, i, n):
    w, h = c.w, c.h
    for k in range(2):
        f = (i + k * 1.5) / (n + 1.5)
        c.arc(w / 2, h / 2, w * (0.2 + 0.28 * f), h * (0.18 + 0.28 * f), 0, 360, 1.6, (230, 245, 255),
              alpha=0.95 - 0.6 * f)


@drawer("splash")
def draw_splash(c, params, i, n):
    w, h = c.w, c.h
    water, foam = (120, 200, 250), (235, 250, 255)
    base = h - 6
    if i < 3:
        # the small splash that marks where something will rise (also played small on its own)
        r = [10, 16, 21][i]
        c.ellipse(w / 2, base, r * 1.6, r * 0.35, water, line=(70, 150, 220), lw=1.0, alpha=0.85)
        for k in range(5):
            a = math.radians(200 + k * 35)
            c.circle(w / 2 + math.cos(a) * r * 1.2, base + math.sin(a) * r * 0.9 - 2, 2.2 + i * 0.5, foam,
                     line=(90, 170, 230), lw=0.6)
        return
    # the big splash: a column rises (frames 4..12) and falls back (13..21)
    k = i - 3
    up = math.sin(math.pi * min(k / 16.0, 1.0))
    top = base - up * (h - 14)
    spread = 14 + 20 * (k / 17.0)
    c.ellipse(w / 2, base, spread * 1.5, 6, water, line=(70, 150, 220), lw=1.0, alpha=0.85)
    col = [(w / 2 - spread * 0.5, base), (w / 2 - spread * 0.35, (base + top) / 2), (w / 2 - 6, top + 6),
           (w / 2, top), (w / 2 + 6, top + 6), (w / 2 + spread * 0.35, (base + top) / 2), (w / 2 + spread * 0.5, base)]
    c.poly(smooth(col, True, 4), with_alpha(water, 220), line=(70, 150, 220), lw=1.0, alpha=0.9 * (0.4 + 0.6 * up))
    c.poly(smooth([(w / 2 - 3, base - 2), (w / 2 - 2, top + 10), (w / 2 + 2, top + 10), (w / 2 + 3, base - 2)], True, 3),
           foam, line=False, alpha=0.7 * up)
    for d in range(8):
        a = math.radians(200 + d * 20)
        r = spread * (0.8 + 0.5 * (k / 17.0))
        y = top + 8 + math.sin(a) * 6 + (k / 17.0) ** 2 * 30
        c.circle(w / 2 + math.cos(a) * r, min(y, base - 2), 2.4, foam, line=(90, 170, 230), lw=0.6,
                 alpha=1.0 - 0.5 * (k / 17.0))


@drawer("ring")
def draw_ring(c, params, i, n):
    cx, cy, r = c.w / 2, c.h / 2, c.w * 0.42
    if params[0] == "on":
        c.arc(cx, cy, r, r, 0, 360, 10.0, (255, 240, 80), alpha=0.3, steps=64)
        c.arc(cx, cy, r, r, 0, 360, 5.0, (255, 215, 30), steps=64)
        c.arc(cx, cy, r, r, 200, 330, 1.6, (255, 255, 210), steps=32)
        c.arc(cx, cy, r * 0.72, r * 0.72, 0, 360, 2.0, (240, 50, 50), steps=64)
        return
    c.arc(cx, cy, r * 0.95, r * 0.95, 0, 360, 12.0, (255, 255, 220), alpha=0.5, steps=64)
    for k in range(12):
        a = math.radians(k * 30)
        c.line([(cx + math.cos(a) * r * 0.7, cy + math.sin(a) * r * 0.7),
                (cx + math.cos(a) * r * 1.15, cy + math.sin(a) * r * 1.15)], 3.0, (255, 250, 200), alpha=0.9)
    c.arc(cx, cy, r * 0.8, r * 0.8, 0, 360, 4.0, (255, 255, 255), steps=64)


@drawer("spark")
def draw_spark(c, params, i, n):
    cx, cy = c.w / 2, c.h / 2
    r = c.w * [0.5, 0.4, 0.28][i]
    c.glow(cx, cy, c.w * 0.5, (255, 240, 150), alpha=0.6 - 0.15 * i)
    c.star(cx, cy, r, r * 0.3, 4, (255, 250, 210), line=(255, 170, 40), lw=0.5, rot_deg=-90 + 20 * i)


@drawer("pop")
def draw_pop(c, params, i, n):
    """The feedback pieces: white ones are tinted in the game."""
    kind = params[0]
    w, h = c.w, c.h
    cx, cy = w / 2, h / 2
    if kind == "spark":
        c.glow(cx, cy, w * 0.5, (255, 255, 255), alpha=0.55)
        c.star(cx, cy, w * 0.46, w * 0.13, 4, (255, 255, 255), line=False, rot_deg=-90.0)
        c.circle(cx, cy, w * 0.14, (255, 255, 255), line=False)
        return
    if kind == "ring":
        c.arc(cx, cy, w * 0.42, h * 0.42, 0, 360, w * 0.07, (255, 255, 255), alpha=0.95, steps=48)
        c.arc(cx, cy, w * 0.36, h * 0.36, 0, 360, w * 0.03, (255, 255, 255), alpha=0.5, steps=48)
        return
    if kind == "coin":
        from .items import coin
        c.glow(cx, cy, w * 0.5, (255, 240, 150), alpha=0.6)
        coin(c, cx, cy, w * 0.38, 1.0)
        return
    if kind == "heart":
        # a red heart with a dark rim: what a character has left
        pts = []
        for k in range(64):
            t = 2 * math.pi * k / 64
            x = 16 * math.sin(t) ** 3
            y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
            pts.append((cx + x * w / 36.0, cy - 1 - y * h / 34.0))
        c.poly(pts, (235, 40, 60), line=(90, 10, 20), lw=1.4)
        c.ellipse(cx - w * 0.18, cy - h * 0.16, w * 0.1, h * 0.08, (255, 255, 255), line=False, alpha=0.7)
        return
    if kind == "shadow":
        c.ellipse(cx, cy, w * 0.46, h * 0.4, (0, 0, 0), line=False, alpha=0.45, shade_it=False, blur=1.5)
        return
    if kind == "ember":
        # smoke and sparks rising from a wall about to burn, brighter frame by frame
        f = (i + 1) / float(n)
        c.glow(cx, h * 0.75, w * 0.5, (255, 140, 40), alpha=0.25 + 0.4 * f)
        for k in range(3):
            c.circle(cx + (k - 1) * w * 0.22, h * (0.45 - 0.12 * k), w * (0.14 + 0.03 * k), (120, 110, 110),
                     line=False, alpha=0.3 + 0.2 * f)
        for k in range(5):
            x = cx + math.sin(k * 2.3 + i) * w * 0.32
            y = h * (0.85 - ((k * 0.19 + i * 0.13) % 0.7))
            c.star(x, y, 3.2, 1.2, 4, (255, 210, 90), lw=0.4)
        return
    raise KeyError("no pop piece %r" % kind)
