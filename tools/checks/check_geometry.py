#!/usr/bin/python3
# The drawn sizes make every game playable: the throws, flights and hit tests of each game are replayed
# tick by tick (0.02 s) with the generated frame sizes, and a hit must be possible where the game means
# one to be, and avoidable where the player is meant to dodge.
import math

from common import Check

TICK = 0.02
W, H = 480.0, 320.0

c = Check(__doc__)
F = c.manifest["frames"]


def size(name):
    return float(F[name]["w"]), float(F[name]["h"])


def bezier(p0, p1, p2, p3, t):
    u = 1 - t
    return (u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0],
            u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1])


def ticks(duration):
    n = max(1, int(round(duration / TICK)))
    return [k / float(n) for k in range(1, n + 1)]


def meets(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


hand_w, hand_h = size("hand_01.png")
start_y = hand_h / 2 + hand_h  # every hand throws from its own top edge
chick_w, chick_h = size("chick.png")

# -- game 1: a chick reaches ZIB's head in his lane at every step and flight time ------------------------------
zib_w, zib_h = size("zib_01.png")
spots = {(0, 0): (156, 131), (0, 1): (136, 110), (0, 2): (109, 83), (0, 3): (66, 52),
         (1, 0): (224, 132), (1, 1): (225, 113), (1, 2): (226, 83), (1, 3): (231, 50),
         (2, 0): (289, 130), (2, 1): (308, 111), (2, 2): (339, 88), (2, 3): (383, 51)}
targets = {(0, 0): (165, 200), (0, 1): (189, 197), (0, 2): (175, 170), (0, 3): (136, 160),
           (1, 0): (231, 211), (1, 1): (231, 217), (1, 2): (235, 190), (1, 3): (241, 169),
           (2, 0): (280, 217), (2, 1): (284, 188), (2, 2): (304, 176), (2, 3): (317, 156)}
pass_scale = [0.7, 0.74, 0.76, 0.8]
lane_x = {0: (hand_w / 2, W / 3 - 1), 1: (W / 3, 2 * W / 3 - 1), 2: (2 * W / 3, W - hand_w / 2)}
for (lane, step), spot in spots.items():
    for fly in (1.2, 1.0, 0.6, 0.4, 0.2):
        hits = tries = 0
        x0, x1 = lane_x[lane]
        for k in range(9):
            hx = x0 + (x1 - x0) * k / 8.0
            s = (hx, start_y)
            tg = targets[(lane, step)]
            sc = 0.7 + 0.1 * step
            w, h = zib_w * sc, zib_h * sc
            head = spot[1] + h - 50 * sc
            hit = False
            for t in ticks(fly):
                x, y = bezier(s, (s[0], s[1] + 150), tg, tg, t)
                scale = 1.0 - 0.5 * t
                if scale < pass_scale[step] or scale > pass_scale[step] + 0.15:
                    continue
                if abs(x - spot[0]) < w * 3 * 0.25 and abs(y - head) < 50 * sc:
                    hit = True
                    break
            tries += 1
            hits += hit
        c.expect(hits * 2 >= tries, "game 1: lane %d step %d, flight %.1f s: only %d of %d throws can hit ZIB" %
                 (lane, step, fly, hits, tries))

# -- game 2: strong throws reach the frog, middle throws ZIB, through the open doorway ------------------------
frog_w, frog_h = size("frog_01.png")
lie_w, lie_h = size("zib_lie_01.png")
door_w, door_h = c.manifest["pictures"]["game/door.png"]["w"], c.manifest["pictures"]["game/door.png"]["h"]
c.expect(102 + door_w == 246, "game 2: the shut door halves do not meet (door width %s)" % door_w)
c.expect(83 + door_h >= 187 + frog_h / 2, "game 2: the doorway is lower than the frog man")
c.expect(-7 + door_w < 246 - frog_w / 4 and 355 > 246 + frog_w / 4, "game 2: open doors cover the frog man")


def squeeze(p):
    return (W / 2 + (p[0] - W / 2) / 2.0454545, p[1])


def throw2(hx, kind, target, tw, th):
    aim_y, d = (270, 0.4) if kind == 1 else (160, 0.3)
    s = (hx, start_y)
    a = squeeze((hx, aim_y))
    hoff = s[0] - W / 2
    k = 10 if hoff > 0 else -10
    bend = k * ((3 - kind) if abs(hoff) > 60 else 1)
    b = squeeze(a)
    end = (b[0], b[1] - 50)
    box = (target[0] - tw / 4, target[1] - th / 2, tw / 2, th)
    for t in ticks(d):
        x, y = bezier(a, (a[0] - bend, a[1]), end, end, t)
        sc = 0.6 - 0.1 * t
        if meets((x - chick_w * sc / 2, y - chick_h * sc / 2, chick_w * sc, chick_h * sc), box):
            return True
    return False


for kind, who, pos, (tw, th) in ((1, "the frog man", (246, 187), (frog_w, frog_h)),
                                 (2, "ZIB", (240, 122), (lie_w, lie_h))):
    xs = [160 + 160 * k / 8.0 for k in range(9)]
    good = sum(throw2(hx, kind, pos, tw, th) for hx in xs)
    c.expect(good >= 6, "game 2: only %d of 9 throws through the doorway reach %s" % (good, who))

# -- game 3: a chick landing in a lane hits ZIB there, or else that lane's girl ---------------------------------
girl_w, girl_h = size("pink/girl_pink_01.png")
zspot = [(137, 150), (240, 125), (347, 150)]
land = [(137, 160), (240, 135), (347, 160)]
girls = [(135, 187), (239, 175), (345, 187)]
for lane in range(3):
    p = land[lane]
    sc = (480 - p[1]) / 480.0
    chick_box = (p[0] - chick_w * sc / 4, p[1] - chick_h * sc / 4, chick_w * sc / 2, chick_h * sc / 2)
    zb = (zspot[lane][0] - lie_w / 2, zspot[lane][1] - lie_h / 2, lie_w, lie_h)
    gb = (girls[lane][0] - girl_w / 2, girls[lane][1] - girl_h / 2, girl_w, girl_h)
    c.expect(meets(chick_box, zb), "game 3: a chick landing in lane %d misses ZIB lying there" % lane)
    c.expect(meets(chick_box, gb), "game 3: a chick landing in lane %d misses the girl of that lane" % lane)
    other = zspot[(lane + 1) % 3]
    c.expect(not meets(chick_box, (other[0] - lie_w / 2, other[1] - lie_h / 2, lie_w, lie_h)),
             "game 3: ZIB in lane %d cannot dodge a chick landing in lane %d" % ((lane + 1) % 3, lane))
    coin_w, coin_h = size("gold/gold_01.png")
    zsc = 1.0 if lane == 1 else 0.85
    zbox = (zspot[lane][0] - lie_w * zsc / 4, zspot[lane][1] - lie_h * zsc / 4, lie_w * zsc / 2, lie_h * zsc / 2)
    c.expect(meets(zbox, (zspot[lane][0] - coin_w / 2, zspot[lane][1] - coin_h / 2, coin_w, coin_h)),
             "game 3: ZIB cannot pick up a coin in lane %d" % lane)

# -- game 4: a tap on a risen head hits; the risers fit the water -------------------------------------------------
for frame in ("childOut/child_out_01.png", "zibOut/zib_out_01.png"):
    tw, th = size(frame)
    for cut in ((140, 111), (240, 160), (330, 210)):
        ty = cut[1] - 1  # fully risen
        u = th - (cut[1] - ty)
        box = (cut[0] - tw / 2, cut[1], tw, u)
        tap = (cut[0], cut[1] + th * 0.3)  # on the head: the upper part of the picture
        s = (cut[0] - 60, start_y)
        hit = False
        for t in ticks(0.4):
            x, y = bezier(s, (s[0], s[1] + tap[1]), tap, tap, t)
            sc = 1.0 + ((480 - tap[1]) / 480.0 - 1.0) * t
            if meets((x - chick_w * sc * 3 / 8, y - chick_h * sc * 3 / 8, chick_w * sc * 3 / 4, chick_h * sc * 3 / 4), box):
                hit = True
                break
        c.expect(hit, "game 4: a throw at the head of %s risen at %s misses" % (frame, cut))
    c.expect(210 + th / 2 < 300, "game 4: %s rises above the bath" % frame)

# -- game 5: Y can be hit when ZIB is not in front of him, and ZIB can be hit -------------------------------------
y_w, y_h = size("yjump/y_jump_01.png")
z5_w, z5_h = size("zib5jump/zib5_jump_01.png")
vp_y = 49 + 133 / (1 - ((W - 200) - 200) / ((W - 36) - 36))


def throw5(hx, power, stands):
    s = (hx, start_y)
    f = power / 30.0
    t_ = (s[0] + (W / 2 - s[0]) * f, 49 + (vp_y - 49) * f)
    end_scale = (640 - t_[1]) / 640.0
    for t in ticks(0.4):
        x, y = bezier(s, (s[0], s[1] + t_[1] + t_[1] / 3), t_, t_, t)
        sc = 1.0 + (end_scale - 1.0) * t
        ib = (x - chick_w * sc / 4, y - chick_h * sc / 4, chick_w * sc / 2, chick_h * sc / 2)
        for who, (px, py), (w, h), sc2 in stands:
            box = (px - w * sc2 / 4, py - 3 * h * sc2 / 8, w * sc2 / 2, 3 * h * sc2 / 4)
            if sc <= 0.85 and meets(ib, box):
                return who
    return None


for zib_x in (170, 310):
    stands = [("zib", (zib_x, 190), (z5_w, z5_h), 1.0), ("y", (240, 200), (y_w, y_h), 0.5875)]
    got = [throw5(hx, p, stands) for hx in range(40, 441, 20) for p in range(20, 31)]
    c.expect("y" in got, "game 5: Y cannot be hit even with ZIB at x %d" % zib_x)
    c.expect("zib" in got, "game 5: ZIB at x %d can never be hit" % zib_x)

# -- game 6: the sweeping flame can reach a hero and can be escaped ------------------------------------------------
fire_w, fire_h = size("fire/fire_01.png")
hw, hh = zib_w * 0.6, zib_h * 0.6


def flame_hits(hero):
    paths = [((240, 179), (540, 129), (-60, 57), (240, 7)), ((240, 7), (540, 57), (-60, 129), (240, 179))]
    hb = (hero[0] - hw / 2, hero[1], hw, hh / 8)
    for p in paths:
        for t in ticks(3.0):
            x, y = bezier(p[0], p[1], p[2], p[3], t)
            if meets((x - fire_w / 4, y, fire_w / 2, fire_h / 8), hb):
                return True
    return False


reached = [flame_hits((x, y)) for x in range(90, 391, 30) for y in range(20, 161, 20)]
c.expect(sum(reached) >= 5, "game 6: the centre flame reaches almost no one (%d places)" % sum(reached))
c.expect(sum(reached) <= len(reached) * 0.8, "game 6: there is no escaping the centre flame")

# -- game 7: every hand can hit its target at every depth, after a chance to tap the item -------------------------
ring_w, _ = size("ring.png")
girl_points = {0: [(186, 195), (179, 186), (150, 165)], 1: [(240, 195), (240, 190), (240, 165)],
               2: [(W - 186, 195), (W - 179, 186), (W - 150, 165)]}
scales = {0: [0.6, 0.8, 1.0], 1: [0.5, 0.6562, 0.7343], 2: [0.6, 0.8, 1.0]}
bodies = {0: size("pink/girl_pink_01.png"), 1: size("zib_01.png"), 2: size("black/girl_black_01.png")}


def throw7(index, channel, kind, depth, thresholds, flight):
    spot_x = {0: W * 0.25 - 20, 1: W / 2, 2: W * 0.75 + 20}[index]
    s = (spot_x, hand_h / 2 + hand_h)
    a = (W / 2 + 25 * channel - 75, 2 * H / 3 - 20)
    px, py = girl_points[kind][depth]
    tw, th = bodies[kind][0] * scales[kind][depth], bodies[kind][1] * scales[kind][depth]
    box = (px - tw / 4, py - th / 2, tw / 2, th)
    T = thresholds[depth]
    tappable = False
    for t in ticks(flight):
        e = t ** (1 / 1.3)
        x, y = bezier(s, (s[0], s[1] + 160), (a[0], a[1] + 50), a, e)
        sc = 1.0 - 0.6 * t
        if T - 0.2 <= sc < T:
            tappable = tappable or ring_w / 2 * sc > 12
        if sc < T - 0.25 and meets((x - chick_w * sc / 2, y - chick_h * sc / 2, chick_w * sc, chick_h * sc), box):
            return tappable, True
    return tappable, False


for flight in (1.6, 1.4, 1.2, 1.1, 1.0):
    for index in range(3):
        for depth in range(3):
            tap, hit = throw7(index, 2 * index + 1, index, depth, [0.78, 0.82, 0.95], flight)
            c.expect(hit and tap, "game 7: hand %d, depth %d, flight %.1f s: tap %s, hit %s" %
                     (index, depth, flight, tap, hit))
        if index != 1:
            # a hand whose girl has left aims across at the hero, with changed thresholds
            for depth in range(3):
                tap, hit = throw7(index, 5 if index == 0 else 1, 1, depth, [0.88, 0.92, 0.90], flight)
                c.expect(hit and tap, "game 7: turned hand %d, hero at depth %d, flight %.1f s: tap %s, hit %s" %
                         (index, depth, flight, tap, hit))
c.done()
