# Full-screen backgrounds and the pictures laid over them (walls with openings, the door, the bath water).
# Positions quoted from the games are in design points with y up; pictures are drawn with y down,
# so a game's y becomes H - y here.
import math

from . import drawer
from .creatures import chick
from .people import GIRLS, ZIB
from .rig import Pose, person
from ..kit import Grad, darker, lighter, mix, smooth

W, H = 480, 320


def up(y, h=H):
    """A game's y (upwards, origin bottom) as a picture row (downwards) on a picture h high."""
    return h - y


def sky(c, y0, y1, top, bottom):
    c.rect(0, y0, c.w, y1, Grad("v", top, bottom), line=False)


def cloud(c, x, y, s, alpha=0.9):
    for dx, dy, r in ((-14, 2, 9), (-4, -4, 12), (9, -1, 10), (18, 3, 7), (0, 4, 10)):
        c.circle(x + dx * s, y + dy * s, r * s, (255, 255, 255), line=False, alpha=alpha)


def hills(c, base, colour, amp, phase, alpha=1.0):
    pts = [(0, c.h), (0, base)]
    for k in range(0, 49):
        x = k * c.w / 48.0
        pts.append((x, base - amp * (0.6 + 0.4 * math.sin(x / 37.0 + phase) * math.sin(x / 91.0 + phase * 2))))
    pts += [(c.w, base), (c.w, c.h)]
    c.poly(pts, colour, line=False, alpha=alpha)


def sunburst(c, cx, cy, colour, n=18, alpha=0.25, r=700):
    for k in range(n):
        a0 = math.radians(k * 360.0 / n)
        a1 = math.radians(k * 360.0 / n + 180.0 / n)
        c.poly([(cx, cy), (cx + math.cos(a0) * r, cy + math.sin(a0) * r), (cx + math.cos(a1) * r, cy + math.sin(a1) * r)],
               colour, line=False, alpha=alpha)


def tree(c, x, y, s):
    c.limb((x, y), (x, y - 18 * s), 5 * s, (120, 80, 40))
    for dx, dy, r in ((0, -30, 13), (-9, -22, 10), (9, -22, 10)):
        c.circle(x + dx * s, y + dy * s, r * s, (70, 160, 70), lw=1.0)


def palm(c, x, y, s):
    c.stroke([(x, y), (x + 4 * s, y - 30 * s), (x + 10 * s, y - 58 * s)], 6 * s, (160, 110, 60), shade_it=True)
    top = (x + 10 * s, y - 58 * s)
    for a in (-160, -120, -60, -20, 20, 200):
        r = math.radians(a)
        tip = (top[0] + math.cos(r) * 30 * s, top[1] + math.sin(r) * 14 * s + 10 * s)
        mid = (top[0] + math.cos(r) * 16 * s, top[1] + math.sin(r) * 12 * s - 2 * s)
        c.blob([top, mid, tip, (mid[0], mid[1] + 5 * s)], (60, 170, 80), steps=3, lw=0.9)


def lane_field(c):
    """Game 1: the field in perspective, three lanes converging on the horizon."""
    horizon = up(186)
    sky(c, 0, horizon + 2, (110, 180, 245), (200, 230, 255))
    cloud(c, 90, 40, 1.2)
    cloud(c, 330, 60, 1.0)
    cloud(c, 420, 28, 0.8)
    c.circle(400, 40, 18, (255, 240, 150), line=False)
    c.glow(400, 40, 40, (255, 245, 190), alpha=0.6)
    hills(c, horizon + 2, (140, 200, 120), 22, 0.3)
    hills(c, horizon + 2, (110, 180, 100), 12, 2.0)
    # the field: bands of grass by depth, lighter far away
    vp = (218, horizon)
    for k in range(12):
        t0, t1 = k / 12.0, (k + 1) / 12.0
        y0 = horizon + (H - horizon) * t0 ** 1.6
        y1 = horizon + (H - horizon) * t1 ** 1.6
        col = (120, 200, 90) if k % 2 == 0 else (100, 185, 80)
        c.rect(0, y0, W, y1 + 0.5, col, line=False)
    # fences at the back
    for x in range(0, W, 16):
        c.line([(x, horizon - 8), (x, horizon + 2)], 1.6, (250, 250, 245))
    c.line([(0, horizon - 6), (W, horizon - 6)], 1.4, (250, 250, 245))
    c.line([(0, horizon - 2), (W, horizon - 2)], 1.4, (250, 250, 245))
    # lane lines through the boundaries between ZIB's spots, carried on to the vanishing point
    bounds_near = [(-16, 50), (148, 50), (307, 51), (459, 51)]
    for bx, by in bounds_near:
        x1, y1 = bx, up(by)
        dx, dy = vp[0] - x1, vp[1] - y1
        t = (H + 5 - y1) / dy
        p0 = (x1 + dx * t, H + 5)
        p1 = (x1 + dx * 0.97, y1 + dy * 0.97)
        c.line([p0, p1], 3.0, (250, 250, 240), alpha=0.9)
    # the lanes themselves, a touch lighter
    lanes = [((-16, 50), (148, 50)), ((148, 50), (307, 51)), ((307, 51), (459, 51))]
    for k, (a, b) in enumerate(lanes):
        pts = []
        for (bx, by) in (a, b):
            x1, y1 = bx, up(by)
            dx, dy = vp[0] - x1, vp[1] - y1
            t = (H + 5 - y1) / dy
            pts.append((x1 + dx * t, H + 5))
        pts += [(vp[0] + (b[0] - vp[0]) * 0.03, vp[1] + (up(b[1]) - vp[1]) * 0.03),
                (vp[0] + (a[0] - vp[0]) * 0.03, vp[1] + (up(a[1]) - vp[1]) * 0.03)]
        c.poly(pts, (255, 255, 255), line=False, alpha=0.08 if k != 1 else 0.12)
    # step marks across the lanes where ZIB can stand
    for y in (131, 111, 85):
        yy = up(y)
        t = (yy - vp[1]) / (up(50) - vp[1])
        xl = vp[0] + (-16 - vp[0]) * t
        xr = vp[0] + (459 - vp[0]) * t
        c.line([(xl, yy), (xr, yy)], 1.2 + 1.5 * t, (255, 255, 255), alpha=0.35)


@drawer("bg")
def draw_bg(c, params, i, n):
    kind = params[0]
    {"menu": lambda: menu(c, params[1]), "selector": lambda: selector(c), "shop": lambda: shop(c),
     "info": lambda: info(c),
     "1": lambda: lane_field(c), "2": lambda: room(c), "2mask": lambda: doorway_wall(c), "3": lambda: beach(c),
     "4": lambda: bathroom(c), "4water": lambda: bath_water(c), "5": lambda: dance_stage(c),
     "6": lambda: courtyard_top(c), "6mask": lambda: courtyard_floor(c), "7": lambda: theatre(c)}[kind]()


def menu(c, lang):
    sky(c, 0, H, (255, 180, 90), (255, 110, 140))
    sunburst(c, 240, 120, (255, 255, 200), alpha=0.22)
    hills(c, 215, (250, 140, 120), 25, 1.0, alpha=0.7)
    # the dance floor
    c.poly([(0, 215), (W, 215), (W, H), (0, H)], Grad("v", (120, 60, 130), (70, 30, 90)), line=False)
    for k in range(9):
        x = -120 + k * 90
        c.line([(240 + (x - 240) * 0.25, 215), (x, H)], 1.2, (200, 140, 220), alpha=0.45)
    for y in (228, 250, 280):
        c.line([(0, y), (W, y)], 1.0, (200, 140, 220), alpha=0.4)
    # spot lights
    for sx, col in ((60, (255, 255, 180)), (420, (180, 230, 255))):
        c.poly([(sx, -10), (sx + 30, -10), (240 + (sx - 240) * 0.2 + 60, 240), (240 + (sx - 240) * 0.2 - 60, 240)],
               col, line=False, alpha=0.18)
    person(c, GIRLS["pink"], Pose(face="happy", arms=((120, -30), (80, -30)), lean=-6, wave=0.5), foot_x=120,
           foot_y=226, k=0.85)
    person(c, GIRLS["black"], Pose(face="smug", arms=((160, -10), (35, -95)), lean=6, wave=-0.5), foot_x=360,
           foot_y=226, k=0.85)
    person(c, ZIB, Pose(face="grin", arms=((22, -112), (165, -30)), legs=((24, -44), (24, -44)), lift=(6, 0), lean=4,
                        bob=-2), foot_x=240, foot_y=236, k=1.0)
    chick(c, 80, 150, 12, wing=0.8)
    chick(c, 410, 140, 10, wing=-0.5)
    # the title
    title = "佐万风格" if lang == "zh" else "ZORVANT STYLE"
    size = 54 if lang == "zh" else 40
    c.fit_text(240, 58, title, size, 440, Grad("v", (255, 255, 230), (255, 200, 60)), stroke=4.0,
               stroke_fill=(150, 30, 60), shadow=2.5)
    c.star(44, 40, 12, 5, 5, (255, 240, 120), lw=1.0)
    c.star(436, 40, 12, 5, 5, (255, 240, 120), lw=1.0)


def info(c):
    """The information screens: the menu's evening sky and dance floor behind a dark panel for the text."""
    sky(c, 0, H, (255, 180, 90), (255, 110, 140))
    sunburst(c, 240, 150, (255, 255, 200), alpha=0.2)
    hills(c, 235, (250, 140, 120), 20, 2.0, alpha=0.7)
    c.poly([(0, 235), (W, 235), (W, H), (0, H)], Grad("v", (120, 60, 130), (70, 30, 90)), line=False)
    for k in range(9):
        x = -120 + k * 90
        c.line([(240 + (x - 240) * 0.25, 235), (x, H)], 1.2, (200, 140, 220), alpha=0.45)
    for sx, col in ((30, (255, 255, 180)), (450, (180, 230, 255))):
        c.poly([(sx - 15, -10), (sx + 15, -10), (sx + 40, 250), (sx - 40, 250)], col, line=False, alpha=0.2)
    chick(c, 452, 200, 11, wing=0.7)
    chick(c, 26, 150, 9, wing=-0.6)
    for (x, y, r) in ((24, 40, 9), (458, 60, 11), (30, 100, 6), (452, 130, 7)):
        c.star(x, y, r, r * 0.42, 5, (255, 240, 120), lw=0.9)
    # the panel, in the menu's plum and gold
    c.rect(50, 12, W - 50, H - 6, (0, 0, 0), r=22, line=False, alpha=0.25)
    c.rect(48, 8, W - 48, H - 10, Grad("v", (92, 40, 104), (58, 22, 72)), r=22, line=(255, 205, 90), lw=2.4,
           alpha=0.93)
    c.rect(56, 16, W - 56, H - 18, None, r=16, line=(255, 225, 150), lw=1.0, alpha=0.55)
    for (x, y) in ((64, 24), (W - 64, 24), (64, H - 26), (W - 64, H - 26)):
        c.star(x, y, 6, 2.6, 5, (255, 210, 90), lw=0.7)


def selector(c):
    sky(c, 0, H, (90, 170, 240), (150, 110, 220))
    for k in range(-6, 14):
        x = k * 48
        c.poly([(x, 0), (x + 22, 0), (x + 22 - 160, H), (x - 160, H)], (255, 255, 255), line=False, alpha=0.06)
    for k in range(30):
        # scattered by the golden angle so that they do not line up
        x = (k * 137.508 * 3.1) % W
        y = (k * 0.618034 * H * 1.7) % H
        c.star(x, y, 3 + (k % 3), 1.3, 4, (255, 255, 255), line=False, alpha=0.5)
    c.rect(0, 0, W, 20, (0, 0, 0), line=False, alpha=0.12)
    c.rect(0, H - 20, W, H, (0, 0, 0), line=False, alpha=0.12)
    # under each row of tiles a shelf for the stars, and a dark band the (yellow) scores stand on
    for y in (up(245) + 58, up(100) + 58):
        c.rect(20, y, W - 20, y + 8, (255, 255, 255), r=4, line=False, alpha=0.25)
        c.rect(14, y + 7, W - 14, y + 36, Grad("v", (62, 36, 104), (44, 24, 80)), r=10, line=(200, 170, 240), lw=1.0)


def shop(c):
    c.rect(0, 0, W, H, Grad("v", (250, 220, 170), (220, 170, 110)), line=False)
    # planked wall
    for x in range(0, W, 40):
        c.line([(x, 0), (x, 230)], 1.2, (190, 140, 80), alpha=0.6)
    # shelves with goods in the back
    for row, y in enumerate((70, 150)):
        c.rect(30, y, W - 30, y + 8, (160, 100, 50), lw=1.0)
        for k in range(9):
            x = 55 + k * 46
            col = [(230, 90, 80), (90, 170, 230), (120, 200, 100), (250, 200, 60)][(k + row) % 4]
            c.rect(x - 10, y - 22, x + 10, y, col, r=3, lw=0.8, alpha=0.55)
    # counter
    c.rect(0, 240, W, H, Grad("v", (180, 110, 60), (120, 70, 35)), line=False)
    c.rect(0, 232, W, 244, (210, 140, 80), lw=1.2)
    # striped awning across the top
    for k in range(13):
        x0 = k * 40
        c.poly([(x0, 0), (x0 + 40, 0), (x0 + 40, 26), (x0, 26)], (230, 70, 60) if k % 2 == 0 else (255, 250, 240),
               line=False)
        c.ellipse(x0 + 20, 26, 20, 7, (230, 70, 60) if k % 2 == 0 else (255, 250, 240), lw=0.8)
    # the gold counter's sign hangs from the awning: gold numbers read on its dark wood
    for x in (40, 186):
        c.line([(x, 0), (x, 12)], 1.6, (90, 60, 30))
    c.rect(24, 9, 202, 45, Grad("v", (105, 60, 32), (72, 40, 20)), r=9, line=(50, 28, 12), lw=1.4)
    c.rect(28, 13, 198, 41, None, r=7, line=(170, 110, 60), lw=0.9, alpha=0.8)


def room(c):
    """Game 2: the room behind the doorway and the floor in front of the wall."""
    c.rect(0, 0, W, up(100), Grad("v", (250, 230, 200), (230, 200, 160)), line=False)
    for x in range(100, 400, 24):
        c.line([(x, 40), (x, up(100))], 1.0, (220, 185, 140), alpha=0.6)
    # a window on the back wall, a lamp
    c.rect(150, 80, 230, 150, (150, 210, 250), r=3, line=(120, 80, 40), lw=3)
    c.line([(190, 80), (190, 150)], 2.5, (120, 80, 40))
    c.line([(150, 115), (230, 115)], 2.5, (120, 80, 40))
    cloud(c, 175, 100, 0.5)
    c.line([(320, 40), (320, 95)], 1.2, (80, 60, 40))
    c.poly([(305, 95), (335, 95), (345, 115), (295, 115)], (255, 220, 120), lw=1.2)
    c.glow(320, 120, 40, (255, 240, 180), alpha=0.4)
    # floor inside, then the floor in front of the wall
    c.rect(0, up(100), W, up(81), Grad("v", (180, 130, 80), (150, 100, 60)), line=False)
    c.rect(0, up(81), W, H, Grad("v", (200, 150, 95), (140, 90, 50)), line=False)
    for k in range(10):
        x = -200 + k * 90
        c.line([(240 + (x - 240) * 0.4, up(81)), (x, H)], 1.2, (120, 75, 40), alpha=0.5)


def doorway_wall(c):
    """Game 2: the wall in front of the doors, with the doorway cut out (at design y 83..263)."""
    h = c.h  # 239: the picture covers design y 81..320
    top = 320

    def row(y):
        return top - y

    c.rect(0, 0, W, h, Grad("v", (200, 90, 70), (170, 70, 55)), line=False)
    # bricks
    for r in range(0, int(h), 14):
        c.line([(0, r), (W, r)], 1.0, (140, 50, 40), alpha=0.6)
        off = 0 if (r // 14) % 2 == 0 else 20
        for x in range(-20 + off, W, 40):
            c.line([(x, r), (x, r + 14)], 1.0, (140, 50, 40), alpha=0.6)
    # the door frame, then the hole the doors slide in
    c.rect(92, row(273), 400, h, (110, 70, 40), lw=2.0)
    c.rect(96, row(269), 396, h, (150, 100, 60), lw=1.0)
    # lanterns
    for x in (60, 430):
        c.line([(x, row(300)), (x, row(285))], 1.2, (60, 40, 30))
        c.ellipse(x, row(272), 11, 14, (230, 50, 40), lw=1.2)
        c.glow(x, row(272), 20, (255, 200, 120), alpha=0.4)
    c.rect(0, h - 4, W, h, (120, 60, 45), line=False)
    # clear the opening
    y0, y1 = int(round(row(263) * c.ss)), int(round(row(83) * c.ss))
    x0, x1 = int(round(102 * c.ss)), int(round(390 * c.ss))
    c.buf[y0:y1, x0:x1] = 0.0


@drawer("door")
def draw_door(c, params, i, n):
    w, h = c.w, c.h
    c.rect(0, 0, w, h, Grad("h", (170, 110, 60), (140, 85, 45)), line=(80, 50, 25), lw=2.0)
    # paper panels in a lattice; the sign text sits in the middle of the door
    for (x0, y0, x1, y1) in ((10, 10, w - 10, h / 2 - 16), (10, h / 2 + 16, w - 10, h - 10)):
        c.rect(x0, y0, x1, y1, (250, 245, 230), lw=1.2)
        for k in range(1, 4):
            x = x0 + (x1 - x0) * k / 4.0
            c.line([(x, y0), (x, y1)], 1.6, (150, 95, 50))
        for k in range(1, 3):
            y = y0 + (y1 - y0) * k / 3.0
            c.line([(x0, y), (x1, y)], 1.6, (150, 95, 50))
    c.rect(8, h / 2 - 12, w - 8, h / 2 + 12, (255, 255, 250), r=2, line=(120, 70, 35), lw=1.2)
    c.ellipse(w - 14, h / 2 + 26, 3, 8, (90, 60, 30), lw=0.8)


def beach(c):
    """Game 3: the sea and the beach; the girls stand in the shallows, ZIB lies in the water in front."""
    sky(c, 0, 100, (110, 190, 250), (220, 240, 255))
    cloud(c, 100, 30, 1.0)
    cloud(c, 380, 45, 1.2)
    c.circle(250, 40, 16, (255, 245, 170), line=False)
    c.glow(250, 40, 36, (255, 250, 200), alpha=0.6)
    # far sea, sand bank with palms, then the shallows
    c.rect(0, 70, W, 118, Grad("v", (70, 150, 220), (110, 190, 235)), line=False)
    c.blob([(-20, 106), (80, 92), (200, 100), (300, 90), (420, 98), (500, 94), (500, 118), (-20, 118)], (245, 225, 160),
           line=False, steps=4)
    palm(c, 40, 112, 1.0)
    palm(c, 440, 110, 0.9)
    c.rect(0, 112, W, H, Grad("v", (120, 210, 240), (40, 130, 210)), line=False)
    for k in range(40):
        x = (k * 71) % W
        y = 120 + (k * 37) % 190
        c.arc(x, y, 10 + (k % 3) * 4, 2 + (y - 112) / 60.0, 200, 340, 1.2, (220, 245, 255), alpha=0.7)
    # where the girls stand: a shallow bar
    c.ellipse(240, up(130), 220, 10, (180, 230, 245), line=False, alpha=0.5)


def bathroom(c):
    """Game 4: tiled walls behind the bath."""
    c.rect(0, 0, W, H, (210, 235, 245), line=False)
    for y in range(0, H, 20):
        c.line([(0, y), (W, y)], 1.0, (170, 205, 220))
    for x in range(0, W, 20):
        c.line([(x, 0), (x, H)], 1.0, (170, 205, 220))
    c.rect(0, 0, W, 60, (150, 200, 225), line=False, alpha=0.5)
    # a mirror and a shower
    c.rect(60, 20, 130, 70, (200, 230, 255), r=6, line=(130, 150, 170), lw=2.0)
    c.line([(75, 30), (95, 55)], 2.0, (255, 255, 255), alpha=0.7)
    c.stroke([(400, 10), (400, 40), (385, 50)], 3.0, (170, 170, 180))
    c.ellipse(380, 54, 10, 4, (190, 190, 200), lw=1.0)
    # steam
    for k in range(6):
        c.circle(80 + k * 70, 80 + (k % 2) * 12, 22, (255, 255, 255), line=False, alpha=0.25)


def bath_water(c):
    """Game 4: the bath water (design y 85..231, narrowing upwards) and the front of the tub below it."""
    base = -14  # the picture's bottom is at design y -14

    def row(y):
        return c.h - (y - base)

    top, bottom = row(231), row(85)
    rim = [(70 - 10, top - 6), (W - 70 + 10, top - 6), (W + 5, bottom), (-5, bottom)]
    c.poly(rim, (245, 250, 255), line=(150, 170, 190), lw=2.0)
    water = [(70, top), (W - 70, top), (W, bottom - 2), (0, bottom - 2)]
    c.poly(water, Grad("v", (140, 210, 245, 235), (60, 150, 220, 245)), line=False)
    for k in range(36):
        y = top + 6 + (k * 23) % int(bottom - top - 10)
        t = (y - top) / (bottom - top)
        x = 70 - 70 * t + ((k * 53) % int(W - 140 + 140 * t))
        c.arc(x, y, 8 + 6 * t, 1.5 + 2 * t, 200, 340, 1.0, (230, 250, 255), alpha=0.7)
    # the front of the tub
    c.rect(-2, bottom - 2, W + 2, c.h, Grad("v", (250, 252, 255), (200, 215, 230)), line=(150, 170, 190), lw=2.0)
    c.line([(0, bottom + 6), (W, bottom + 6)], 2.0, (255, 255, 255), alpha=0.8)
    for x in (30, W - 30):
        c.ellipse(x, c.h - 6, 12, 5, (200, 170, 80), lw=1.0)


def dance_stage(c):
    """Game 5: the floor in perspective (corners at design (36,49) (444,49) (200,182) (280,182))."""
    c.rect(0, 0, W, H, Grad("v", (40, 20, 70), (90, 40, 110)), line=False)
    # backdrop with lights
    c.rect(0, 0, W, up(182), Grad("v", (70, 30, 110), (130, 60, 150)), line=False)
    for k in range(12):
        x = 20 + k * 40
        c.circle(x, 20, 5, [(255, 80, 80), (255, 220, 60), (80, 200, 255), (120, 255, 120)][k % 4], line=False)
        c.glow(x, 20, 12, (255, 255, 255), alpha=0.3)
    for sx, col in ((80, (255, 120, 200)), (240, (255, 255, 180)), (400, (120, 200, 255))):
        c.poly([(sx - 8, 0), (sx + 8, 0), (240 + (sx - 240) * 0.4 + 50, up(182)), (240 + (sx - 240) * 0.4 - 50,
                                                                                    up(182))],
               col, line=False, alpha=0.16)
    c.circle(240, 40, 16, (220, 220, 240), line=(120, 120, 140), lw=1.2)
    for k in range(8):
        a = k * math.pi / 4
        c.rect(240 + math.cos(a) * 8 - 2, 40 + math.sin(a) * 8 - 2, 240 + math.cos(a) * 8 + 2, 40 + math.sin(a) * 8 + 2,
               (255, 255, 255), line=False)
    # curtains at the sides
    for s in (0, 1):
        x0 = 0 if s == 0 else W - 70
        for k in range(5):
            x = x0 + k * 14
            c.rect(x, 0, x + 14, H, Grad("h", (200, 30, 50), (140, 10, 30)), line=False)
    # the floor: a checkerboard in perspective
    vp = (240, up(214.44))
    nl, nr, fl, fr = (36, up(49)), (444, up(49)), (200, up(182)), (280, up(182))
    c.poly([nl, nr, fr, fl], (60, 50, 80), line=(250, 220, 120), lw=2.0)
    rows = 8
    cols = 8
    for r in range(rows):
        t0, t1 = r / float(rows), (r + 1) / float(rows)

        def y_at(t):
            # equal steps of depth, squeezed towards the far edge
            return nl[1] + (fl[1] - nl[1]) * (1 - (1 - t) ** 1.5)

        ya, yb = y_at(t0), y_at(t1)
        for k in range(cols):
            if (r + k) % 2:
                continue
            pts = []
            for (y, kk) in ((ya, k), (ya, k + 1), (yb, k + 1), (yb, k)):
                f = (y - fl[1]) / (nl[1] - fl[1])
                xl = fl[0] + (nl[0] - fl[0]) * f
                xr = fr[0] + (nr[0] - fr[0]) * f
                pts.append((xl + (xr - xl) * kk / cols, y))
            c.poly(pts, (240, 120, 220), line=False, alpha=0.55)
    c.poly([nl, nr, fr, fl], None, line=(255, 230, 140), lw=2.0)
    c.rect(0, up(49), W, H, Grad("v", (50, 25, 60), (25, 10, 35)), line=False)
    c.line([(0, up(49)), (W, up(49))], 2.0, (255, 230, 140))


def courtyard_top(c):
    """Game 6: the strip above the old men's wall (design y 176..320)."""
    sky(c, 0, c.h, (150, 205, 250), (230, 245, 255))
    cloud(c, 60, 30, 1.0)
    cloud(c, 400, 22, 0.9)
    hills(c, c.h - 20, (150, 190, 140), 26, 0.8)
    for x in (30, 110, 380, 450):
        tree(c, x, c.h - 10, 1.2)
    # a pavilion roof behind the old men
    c.poly([(150, 40), (330, 40), (360, 62), (120, 62)], (200, 70, 50), lw=1.6)
    c.rect(160, 62, 320, 70, (150, 50, 40), lw=1.0)
    for x in (170, 310):
        c.rect(x - 4, 70, x + 4, c.h, (160, 60, 45), lw=1.0)
    # the chessboard the old men play on, on a table just above their wall (design y 232)
    bx, by = 236, c.h - (236 - 176)
    c.rect(bx - 30, by, bx + 30, c.h, (140, 90, 50), lw=1.2)
    c.poly([(bx - 36, by + 2), (bx + 36, by + 2), (bx + 28, by - 12), (bx - 28, by - 12)], (240, 200, 120), lw=1.2)
    for k in range(1, 6):
        t = k / 6.0
        c.line([(bx - 36 + 72 * t, by + 2), (bx - 28 + 56 * t, by - 12)], 0.7, (120, 80, 30))
    for k in range(1, 3):
        y = by + 2 - 14 * k / 3.0
        c.line([(bx - 36 + 8 * k / 3.0, y), (bx + 36 - 8 * k / 3.0, y)], 0.7, (120, 80, 30))
    for (px, py, col) in ((bx - 14, by - 4, (220, 40, 40)), (bx + 8, by - 7, (30, 30, 30)), (bx + 18, by - 1,
                                                                                         (220, 40, 40))):
        c.ellipse(px, py, 3.2, 2.2, (255, 245, 220), line=col, lw=1.2)


def courtyard_floor(c):
    """Game 6: the wall in front of the old men and the floor the heroes walk on (picture covers design y 0..240)."""
    def row(y):
        return c.h - y

    wall_top = row(232)
    c.rect(0, wall_top, W, row(172), Grad("v", (220, 210, 190), (190, 175, 150)), line=(130, 110, 90), lw=1.6)
    c.rect(-2, wall_top - 6, W + 2, wall_top + 2, (110, 100, 110), lw=1.2)
    for k in range(16):
        x = k * 32
        c.line([(x, wall_top + 10), (x, row(172))], 1.0, (170, 150, 125), alpha=0.7)
    # grass, then the stone floor (a trapezoid: y 10..170, x 15..465 at the near edge, 50..430 far)
    c.rect(0, row(172), W, c.h, Grad("v", (120, 190, 90), (90, 160, 70)), line=False)
    near, far = row(10), row(170)
    floor = [(15 - 6, near + 6), (465 + 6, near + 6), (430 + 4, far - 2), (50 - 4, far - 2)]
    c.poly(floor, Grad("v", (210, 200, 185), (180, 170, 155)), line=(120, 110, 100), lw=1.6)
    for k in range(1, 8):
        y = far + (near - far) * (k / 8.0) ** 1.2
        f = (y - far) / (near - far)
        c.line([(50 - 35 * f, y), (430 + 35 * f, y)], 1.0, (150, 140, 125), alpha=0.7)
    for k in range(1, 10):
        t = k / 10.0
        c.line([(50 + 380 * t, far), (15 + 450 * t, near)], 1.0, (150, 140, 125), alpha=0.7)
    # danger strips along the left and right edges where the walls of fire come
    for (a, b) in (((50, far), (15, near)), ((430, far), (465, near))):
        c.line([a, b], 3.0, (230, 90, 50), alpha=0.5)
    # above the wall the picture is clear, so the old men and the strip behind them show
    c.buf[:int(round((wall_top - 6) * c.ss))] = 0.0


def theatre(c):
    """Game 7: the stage; the hero and the girls stand between design y 165 and 195."""
    c.rect(0, 0, W, H, Grad("v", (60, 20, 30), (30, 10, 20)), line=False)
    c.rect(60, 0, W - 60, 150, Grad("v", (90, 60, 120), (160, 110, 170)), line=False)
    for k in range(7):
        c.star(90 + k * 50, 40 + (k % 2) * 30, 6, 2.5, 5, (255, 240, 180), line=False, alpha=0.8)
    c.circle(380, 60, 18, (255, 250, 220), line=False, alpha=0.9)
    # floor boards in perspective
    floor_top = 120
    c.poly([(0, floor_top + 30), (W, floor_top + 30), (W, H), (0, H)], Grad("v", (170, 110, 60), (110, 65, 30)),
           line=False)
    c.poly([(40, floor_top), (W - 40, floor_top), (W, floor_top + 30), (0, floor_top + 30)], (150, 95, 50), line=False)
    for k in range(17):
        x = -160 + k * 50
        c.line([(240 + (x - 240) * 0.3, floor_top), (x, H)], 1.0, (90, 55, 25), alpha=0.6)
    # spots where the three stand
    for x in (150, 240, 330):
        c.ellipse(x, up(165) + 50, 40, 8, (255, 250, 200), line=False, alpha=0.18)
    # curtains and the pelmet
    for s in (0, 1):
        for k in range(5):
            x = (k * 16) if s == 0 else (W - 80 + k * 16)
            c.rect(x, 0, x + 16, H, Grad("h", (210, 30, 50), (140, 10, 30)), line=False)
    c.rect(0, 0, W, 24, Grad("v", (220, 40, 60), (150, 15, 35)), line=False)
    for k in range(16):
        c.ellipse(15 + k * 30, 24, 15, 6, (200, 30, 50), line=False)
    c.line([(0, 28), (W, 28)], 2.0, (255, 210, 90))
