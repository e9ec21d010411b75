# The characters: ZIB, the three girls, the green frog man, Y, the child, the watcher, the old men.
import math

from . import drawer
from .rig import Look, Pose, cycle, ease, person
from ..kit import Canvas, darker, lighter

ZIB = Look()
ZIB_CHARRED = Look(skin=(90, 80, 80), hair=(20, 20, 20), top=(70, 80, 90), top2=(110, 110, 110), tie=(60, 40, 40),
                   legs=(30, 30, 30), shoes=(20, 20, 20))

GIRLS = {
    "pink": Look(skin=(255, 218, 190), hair=(150, 90, 60), hair_style="twintails", top=(255, 120, 180),
                 skirt=(255, 105, 170), legs=(255, 218, 190), shoes=(230, 60, 130), eyes="girl", head_r=24,
                 head_y=87, shoulder_y=61, hip_y=35, torso_w=25, hip_w=22, arm_len=27, arm_w=7.5, leg_len=35,
                 leg_w=8, lipstick=(220, 60, 100), extra={"torso": "dress", "sleeve": "skin", "band": (255, 255, 255),
                                                          "iris": (160, 70, 140)}),
    "golden": Look(skin=(255, 220, 185), hair=(250, 205, 70), hair_style="long", top=(245, 190, 40),
                   skirt=(240, 175, 20), legs=(255, 220, 185), shoes=(200, 140, 20), eyes="girl", head_r=24,
                   head_y=87, shoulder_y=61, hip_y=35, torso_w=25, hip_w=22, arm_len=27, arm_w=7.5, leg_len=35,
                   leg_w=8, lipstick=(220, 70, 70), extra={"torso": "dress", "sleeve": "skin", "tiara": (255, 235, 120),
                                                           "iris": (60, 130, 200)}),
    "black": Look(skin=(250, 215, 185), hair=(25, 25, 35), hair_style="bob", top=(45, 40, 55), skirt=(35, 30, 45),
                  legs=(60, 55, 70), shoes=(20, 20, 25), eyes="girl", head_r=24, head_y=87, shoulder_y=61, hip_y=35,
                  torso_w=25, hip_w=22, arm_len=27, arm_w=7.5, leg_len=35, leg_w=8, lipstick=(200, 30, 50),
                  extra={"torso": "dress", "sleeve": "skin", "bow": (220, 30, 50), "iris": (80, 60, 60)}),
}

FROG = Look(hair_style="frog", top=(70, 160, 70), top2=(230, 250, 210), tie=(250, 210, 40), legs=(50, 120, 55),
            shoes=(60, 45, 30), head_r=30, head_y=86, shoulder_y=56, hip_y=30, torso_w=34, hip_w=28,
            extra={"frog": (120, 205, 90), "sleeve": (70, 160, 70), "tongue": True})

YMAN = Look(skin=(250, 210, 170), hair=(90, 55, 25), hair_style="pompadour", top=(250, 205, 30), top2=(40, 40, 40),
            tie=(250, 205, 30), legs=(235, 190, 25), shoes=(120, 70, 20), eyes="dots", head_r=24, head_y=96,
            shoulder_y=70, hip_y=40, torso_w=30, hip_w=24, arm_len=33, arm_w=9, leg_len=40, leg_w=10,
            chain=(255, 220, 60), extra={"mustache": (90, 55, 25)})


def _stars(c, x, y, r, n, phase):
    for i in range(n):
        a = phase + 2 * math.pi * i / n
        c.star(x + math.cos(a) * r, y + math.sin(a) * r * 0.35, 4.5, 2.0, 5, (255, 230, 60), lw=0.7)


# -- ZIB standing (games 1, 6, 7) ----------------------------------------------------------------------------
def zib_pose(kind, i, n):
    t = cycle(i, n)
    if kind == "dance":
        # the horse-riding dance: bounce twice per loop, sway, reins crossed; the lasso comes up in the second half
        bob = -3.5 + 3.5 * math.cos(2 * t)
        lasso = i >= n // 2
        right = (150 + 18 * math.sin(4 * t), -25) if lasso else (22, -112)
        return Pose(x=5 * math.sin(t), bob=bob, lean=6 * math.sin(t), tilt=-5 * math.sin(t),
                    arms=((22, -112), right), legs=((24, -44), (24, -44)),
                    lift=(7 * max(0.0, math.sin(t)), 7 * max(0.0, -math.sin(t))), face="grin")
    if kind == "walk":
        s = math.sin(t)
        return Pose(x=1.5 * s, bob=-1.5 + 1.5 * abs(math.cos(t)), lean=2 * s,
                    arms=((14 + 16 * s, 25 * max(0.0, s)), (14 - 16 * s, 25 * max(0.0, -s))),
                    legs=((6 + 6 * s, -4), (6 - 6 * s, -4)), lift=(6 * max(0.0, s), 6 * max(0.0, -s)), face="smile")
    if kind == "side":
        s = math.sin(t)
        return Pose(x=2 * s, bob=-1 + 1.5 * abs(math.cos(t)), lean=7, facing="right",
                    arms=((24 - 18 * s, 30), (24 + 18 * s, 30)), legs=((22 * s, -6), (-22 * s, -6)),
                    lift=(4 * max(0.0, s), 4 * max(0.0, -s)), face="grin")
    # hit: flinch back, then recover
    leans = [6, 9, 7, 4, 2, 0]
    faces = ["ouch", "dizzy", "dizzy", "ouch", "sad", "smile"]
    up = [150, 135, 110, 70, 35, 15]
    return Pose(x=2 * ease(1 - i / 5.0), bob=-3 if i == 0 else 0, lean=leans[i], tilt=8 if i < 3 else 0,
                arms=((up[i], 30), (up[i] - 10, 30)), legs=((14, -10), (10, -6)), face=faces[i],
                squash=0.92 if i == 0 else 1.0)


@drawer("zib")
def draw_zib(c, params, i, n):
    kind = params[0]
    if kind == "lie" or kind == "liehit":
        return _zib_lying(c, kind, i, n)
    if kind == "die":
        return _zib_die(c, i, n)
    pose = zib_pose(kind, i, n)
    f = person(c, ZIB, pose, foot_x=c.w * (0.5 if kind == "side" else 0.46), foot_y=c.h - 3, k=1.0)
    if kind == "hit" and 0 < i < 4:
        hx, hy = f.P(*f.hc)
        _stars(c, hx, hy - 30, 26, 3, i * 1.3)


def _zib_lying(c, kind, i, n):
    t = cycle(i, n)
    if kind == "lie":
        s = math.sin(t)
        pose = Pose(lean=-90, tilt=6 * s, arms=((40 + 20 * s, 30), (35 - 20 * s, 20)),
                    legs=((12 + 10 * s, 10), (12 - 10 * s, -10)), face="smile" if i % 4 else "grin")
    else:
        jolt = ease(1 - i / (n - 1.0))
        pose = Pose(lean=-90 + 8 * jolt * math.sin(i * 2.1), tilt=-10 * jolt,
                    arms=((40 + 60 * jolt, 20), (30 + 25 * jolt, 20)),
                    legs=((10 + 20 * jolt, 0), (10 + 20 * jolt, 0)),
                    face="ouch" if i < 2 else ("dizzy" if i < 7 else "sad"), squash=1.0 - 0.06 * jolt)
    c.ellipse(c.w * 0.5, c.h - 6, c.w * 0.44, 5, (0, 0, 0), line=False, alpha=0.16, shade_it=False)
    f = person(c, ZIB, pose, foot_x=64, foot_y=49, k=0.64)
    if kind == "liehit" and 0 < i < 8:
        hx, hy = f.P(*f.hc)
        _stars(c, hx, hy - 8, 18, 3, i * 0.9)


def _zib_die(c, i, n):
    # 0 burnt, 1 burst of smoke, 2.. a ghost drifting up and fading
    if i == 0:
        person(c, ZIB_CHARRED, Pose(face="ouch", arms=((150, 10), (150, 10)), legs=((10, 0), (10, 0))),
               foot_x=c.w * 0.5, foot_y=c.h - 3, k=1.0)
        for k in range(3):
            c.blob([(30 + k * 18, 40 - k * 6), (40 + k * 18, 30 - k * 6), (46 + k * 18, 42 - k * 6),
                    (38 + k * 18, 50 - k * 6)], (120, 120, 120), line=False, alpha=0.6)
        return
    fade = max(0.0, 1.0 - (i - 1) / (n - 1.0))
    for k in range(7):
        a = k * 0.9 + i * 0.4
        r = 14 + 6 * (k % 3) + i * 3
        x = c.w * 0.5 + math.cos(a) * (10 + i * 5)
        y = c.h - 30 - k * 10 - i * 6
        c.circle(x, y, r, (150, 150, 150), line=False, alpha=0.55 * fade + 0.1)
    if i >= 2:
        ghost = Canvas(c.w, c.h)
        person(ghost, Look(skin=(235, 245, 255), hair=(220, 230, 245), top=(220, 235, 255), top2=(255, 255, 255),
                           tie=(200, 215, 240), legs=(220, 235, 255), shoes=(220, 235, 255), eyes="dots"),
               Pose(face="smile", arms=((60, 40), (60, 40)), legs=((4, 0), (4, 0))), foot_x=c.w * 0.5,
               foot_y=c.h - 3, k=0.8)
        c.blit(ghost, 0, -(i - 2) * 14, alpha=0.85 * (1.0 - (i - 2) / 4.5))
        c.arc(c.w * 0.5, 32 - (i - 2) * 14 * 0.8, 15, 4.5, 0, 360, 2.4, (255, 225, 80), alpha=0.9 * fade + 0.1)


# -- ZIB of game 5 -------------------------------------------------------------------------------------------
def dance_pose(kind, i, n, hit_face="ouch"):
    """Jump, jump back, step, wiggle and hit of the game 5 dancers (ZIB and Y share the moves)."""
    t = i / float(max(n - 1, 1))
    if kind in ("jump", "back"):
        # crouch, spring up, come down
        h = math.sin(math.pi * t)
        crouch = -5 * (1 - h) * (1 if t < 0.15 or t > 0.85 else 0.4)
        back = kind == "back"
        arms = ((40 + 120 * h, 20), (40 + 120 * h, 20)) if not back else ((20 + 60 * h, 60), (20 + 60 * h, 60))
        return Pose(bob=crouch, air=20 * h, lean=(-12 * h if back else 0), arms=arms,
                    legs=((10 + 12 * h, -20 * h), (10 + 12 * h, -20 * h)), face="grin" if h > 0.5 else "smile",
                    tilt=-6 * h if back else 0)
    if kind == "step":
        s = [-1, 0, 1][i % 3]
        return Pose(x=3 * s, lean=4 * s, arms=((35, 40), (35, 40)), legs=((8 + 12 * abs(s), 0), (8 + 12 * abs(s), 0)),
                    lift=(3 * max(0, s), 3 * max(0, -s)), face="smile")
    if kind == "wiggle":
        a = cycle(i, n)
        return Pose(x=6 * math.sin(2 * a), lean=-8 * math.sin(2 * a), tilt=6 * math.sin(2 * a),
                    arms=((150 + 20 * math.sin(a), -30), (150 - 20 * math.sin(a), -30)),
                    legs=((10, -4), (10, -4)), lift=(3 * max(0, math.sin(2 * a)), 3 * max(0, -math.sin(2 * a))),
                    face="grin", wave=math.sin(2 * a))
    j = i / float(max(n - 1, 1))
    return Pose(lean=-16 * (1 - j), x=-3 * (1 - j), arms=((140 - 100 * j, 30), (130 - 100 * j, 30)),
                face=hit_face if j < 0.7 else "sad", squash=0.93 if i == 0 else 1.0, tilt=-8 * (1 - j))


@drawer("zib5")
def draw_zib5(c, params, i, n):
    person(c, ZIB, dance_pose(params[0], i, n), foot_x=c.w * 0.5, foot_y=c.h - 2, k=0.6)


@drawer("y")
def draw_y(c, params, i, n):
    kind = params[0]
    pose = dance_pose(kind, i, n, hit_face="shout")
    if pose.face in ("grin", "smile"):
        pose.face = "smug"
    f = person(c, YMAN, pose, foot_x=c.w * 0.5, foot_y=c.h - 2, k=1.12)
    if kind == "hit" and i < 3:
        hx, hy = f.P(*f.hc)
        _stars(c, hx, hy - 34, 24, 3, i * 1.1)


# -- the girls -------------------------------------------------------------------------------------------------
def girl_pose(who, kind, i, n):
    t = cycle(i, n)
    s = math.sin(t)
    if kind == "dance":
        if who == "pink":  # arms waving wide, twirling
            return Pose(x=6 * s, lean=-10 * s, tilt=7 * s, bob=-2 + 2 * math.cos(2 * t),
                        arms=((100 + 45 * s, -30), (100 - 45 * s, -30)), legs=((5, 0), (5, 0)),
                        lift=(4 * max(0, s), 4 * max(0, -s)), wave=s, face="happy")
        if who == "golden":  # hands on the hips, hips swaying
            return Pose(x=7 * s, lean=-12 * s, tilt=8 * s, arms=((40, -110), (40, -110)),
                        legs=((6 + 4 * s, 0), (6 - 4 * s, 0)), lift=(3 * max(0, -s), 3 * max(0, s)), wave=s,
                        face="wink" if i in (3, 4, 5) else "smile")
        # black: one arm pointing up and down, a shimmy
        up = 150 + 25 * s
        return Pose(x=5 * math.sin(2 * t), lean=8 * math.sin(2 * t), tilt=-6 * s,
                    arms=((up, -10), (35, -95)), legs=((8, -4), (8, -4)),
                    lift=(3 * max(0, math.sin(2 * t)), 3 * max(0, -math.sin(2 * t))), wave=math.sin(2 * t),
                    face="smug" if i % 3 else "smile")
    if kind == "walk":
        return Pose(x=1.5 * s, bob=-1 + 1.2 * abs(math.cos(t)), lean=4, facing="right",
                    arms=((25 - 22 * s, 20), (25 + 22 * s, 20)), legs=((18 * s, -4), (-18 * s, -4)),
                    lift=(3 * max(0, s), 3 * max(0, -s)), wave=0.5 * s, face="smile")
    j = i / float(n - 1)
    return Pose(lean=-16 * (1 - j), x=-4 * (1 - j), tilt=-10 * (1 - j), arms=((150 - 110 * j, 30), (140 - 110 * j, 30)),
                legs=((10, -8), (8, -4)), face=["ouch", "cry", "cry", "cry", "sad", "smile"][min(i, 5)],
                squash=0.93 if i == 0 else 1.0, wave=-0.6 * (1 - j))


@drawer("girl")
def draw_girl(c, params, i, n):
    who, kind = params
    look = GIRLS[who]
    pose = girl_pose(who, kind, i, n)
    if kind == "walk":
        # walking frames face left: drawn turned right, then mirrored
        person(c, look, pose, foot_x=c.w * 0.5, foot_y=c.h - 2, k=1.0)
        c.flip()
        return
    f = person(c, look, pose, foot_x=c.w * 0.5, foot_y=c.h - 2, k=1.0)
    if kind == "hit" and i < 3:
        hx, hy = f.P(*f.hc)
        _stars(c, hx, hy - 28, 22, 3, i * 1.2)


# -- the green frog man ---------------------------------------------------------------------------------------
@drawer("frog")
def draw_frog(c, params, i, n):
    t = cycle(i, n)
    s = math.sin(t)
    if params[0] == "idle":
        # taunting: hands flapping at the sides of the head, bouncing
        pose = Pose(x=3 * s, bob=-2 + 2 * math.cos(2 * t), lean=5 * s, tilt=-6 * s,
                    arms=((120 + 15 * math.sin(2 * t), -70), (120 - 15 * math.sin(2 * t), -70)),
                    legs=((10, -6), (10, -6)), lift=(3 * max(0, s), 3 * max(0, -s)),
                    face="grin" if i % 5 < 3 else "open", blink=(i == 7))
        person(c, FROG, pose, foot_x=c.w * 0.5, foot_y=c.h - 2, k=0.86)
        return
    j = i / float(n - 1)
    squash = 1.0 - 0.16 * math.exp(-6 * j) if i > 0 else 0.84
    pose = Pose(lean=-12 * (1 - j), x=-3 * (1 - j), arms=((140 - 110 * j, 30), (140 - 110 * j, 30)),
                legs=((14, -10), (14, -10)), face="dizzy" if j < 0.6 else ("ouch" if j < 0.8 else "smile"),
                squash=squash, tilt=-6 * (1 - j))
    f = person(c, FROG, pose, foot_x=c.w * 0.5, foot_y=c.h - 2, k=0.86)
    if j < 0.7:
        hx, hy = f.P(*f.hc)
        _stars(c, hx, hy - 28, 26, 4, i * 0.8)


# -- game 4: ZIB and the child rising out of the water ---------------------------------------------------------
def _waterline(c, y, width, alpha=0.55):
    c.ellipse(c.w * 0.5, y, width, 4.5, (200, 235, 255), line=(120, 180, 230), lw=1.0, alpha=alpha)


@drawer("zib4")
def draw_zib4(c, params, i, n):
    kind = params[0]
    k = 0.78
    foot_y = c.h + ZIB.hip_y * k + 4
    t = cycle(i, n)
    if kind == "out":
        pose = Pose(arms=((150, 0), (150, 0)), face="grin")
    elif kind == "normal":
        s = math.sin(t)
        pose = Pose(x=2 * s, lean=5 * s, tilt=-6 * s, arms=((130 + 30 * s, -40), (60 - 20 * s, -100)),
                    face="grin" if i % 3 else "open")
    else:
        pose = Pose(lean=-10 - 6 * i, tilt=-12, arms=((140, 30), (120, 30)), face="dizzy" if i else "ouch",
                    squash=0.94)
    f = person(c, ZIB, pose, foot_x=c.w * 0.5, foot_y=foot_y, k=k)
    _waterline(c, c.h - 3, c.w * 0.42)
    if kind == "hit":
        hx, hy = f.P(*f.hc)
        _stars(c, hx, hy - 22, 18, 3, i * 1.5)


KID = Look(skin=(255, 215, 180), hair=(120, 70, 30), hair_style="kid", top=(80, 160, 240), top2=(255, 255, 255),
           eyes="dots", head_r=30, head_y=80, shoulder_y=52, torso_w=30, hip_w=26, arm_len=24, arm_w=9,
           extra={"torso": "stripes", "sleeve": "skin"})


@drawer("child")
def draw_child(c, params, i, n):
    kind = params[0]
    k = 0.78
    foot_y = c.h + KID.hip_y * k + 4
    if kind == "out":
        pose = Pose(arms=((40, -40), (40, -40)), face="smile")
    elif kind == "normal":
        pose = Pose(arms=((100 + 40 * i, -60), (140 - 40 * i, -60)), tilt=6 - 12 * i, face="grin")
    else:
        j = i / float(n - 1)
        pose = Pose(lean=-12 * (1 - j), tilt=-8, arms=((150 - 60 * j, 10), (150 - 60 * j, 10)),
                    face="cry" if i > 0 else "ouch", squash=0.94 if i == 0 else 1.0)
    f = person(c, KID, pose, foot_x=c.w * 0.5, foot_y=foot_y, k=k)
    # stripes on the swim shirt
    for s in range(3):
        y = c.h - 4 - s * 6
        c.line([(c.w * 0.5 - 11, y), (c.w * 0.5 + 11, y)], 1.6, (255, 255, 255), alpha=0.9)
    _waterline(c, c.h - 3, c.w * 0.42)
    if kind == "normal":
        for s in (-1, 1):
            c.circle(c.w * 0.5 + s * 24, c.h - 10 - 6 * ((i + (s > 0)) % 2), 2.5, (170, 220, 255), lw=0.6)
    if kind == "hit" and 0 < i < 4:
        hx, hy = f.P(*f.hc)
        _stars(c, hx, hy - 26, 18, 3, i * 1.3)


@drawer("watcher")
def draw_watcher(c, params, i, n):
    # an old bath attendant peering over the far rim: head, cap and two hands on the edge
    look = Look(skin=(240, 200, 165), hair=(220, 220, 220), hair_style="bald", top=(90, 110, 160), eyes="dots",
                head_r=30, head_y=70, shoulder_y=40, torso_w=40, hip_w=36)
    f = person(c, look, Pose(arms=((10, -160), (10, -160)), tilt=8 if i else -8, face="sad" if i else "smile"),
               foot_x=c.w * 0.5, foot_y=c.h + 18, k=0.75)
    hx, hy = f.P(*f.hc)
    # glasses
    for s in (-1, 1):
        c.circle(hx + s * 8, hy + 0.5, 5.2, None, line=(60, 50, 40), lw=1.4)
    c.line([(hx - 3, hy), (hx + 3, hy)], 1.2, (60, 50, 40))
    # cap
    c.blob([(hx - 22, hy - 8), (hx - 18, hy - 22), (hx + 16, hy - 24), (hx + 23, hy - 8)], (230, 80, 60), steps=4)
    c.rect(hx - 4 + (6 if i else -6), hy - 12, hx + 26 + (6 if i else -6), hy - 7, (200, 60, 45), r=2.5)
    # hands on the rim
    for s in (-1, 1):
        c.ellipse(c.w * 0.5 + s * 22, c.h - 8, 7, 5, look.skin)


# -- game 6: the old men behind the wall -----------------------------------------------------------------------
OLD = {
    "1": Look(skin=(245, 205, 170), hair=(245, 245, 245), hair_style="bald", top=(140, 150, 160), eyes="old",
              head_r=26, head_y=80, shoulder_y=52, torso_w=40, hip_w=36, arm_len=28, arm_w=10,
              beard=(250, 250, 250), extra={"torso": "robe"}),
    "2": Look(skin=(235, 195, 160), hair=(235, 235, 235), hair_style="bald", top=(160, 100, 60), eyes="old",
              head_r=26, head_y=80, shoulder_y=52, torso_w=40, hip_w=36, arm_len=28, arm_w=10,
              beard=(235, 235, 235), extra={"torso": "robe", "cap": (40, 40, 50)}),
}


@drawer("oldman")
def draw_oldman(c, params, i, n):
    who, kind = params
    look = OLD[who]
    if kind == "idle":
        # stroking the beard and nodding over the chessboard
        s = math.sin(cycle(i, n))
        pose = Pose(tilt=5 * s, lean=2 * s, arms=((25, -125 + 10 * s), (30, -60)), face="smile" if i % 4 else "sad")
    else:
        up = [70, 120, 165][i]
        pose = Pose(arms=((up, -10 - 20 * (2 - i)), (up, -10 - 20 * (2 - i))), lean=0, face="shout" if i == 2 else "open",
                    bob=2 * i)
    f = person(c, look, pose, foot_x=c.w * 0.5, foot_y=c.h + 12, k=0.88)
    hx, hy = f.P(*f.hc)
    if look.extra.get("cap"):
        c.blob([(hx - 21, hy - 10), (hx - 16, hy - 24), (hx + 16, hy - 24), (hx + 21, hy - 10)], look.extra["cap"],
               steps=4)
        c.circle(hx, hy - 25, 3, (200, 40, 40), lw=0.8)
    if kind == "up" and i == 2:
        # the fire sign
        for s in (-1, 1):
            c.star(hx + s * 34, hy - 30, 7, 3, 5, (255, 140, 30), lw=0.8)
