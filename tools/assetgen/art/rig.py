# A jointed cartoon figure: big head, short body, capsule limbs; poses are angles per joint.
# Every character (ZIB, the girls, the frog man, Y, the old men) is this figure with its own look.
import math
from dataclasses import dataclass, field

from ..kit import Grad, darker, lighter, mix, rgb, with_alpha

SKIN = (255, 214, 178)
INK = (40, 30, 40)


@dataclass
class Look:
    """Colours and proportions (unit space: a figure 140 tall, feet at 0, y down, head centre 88 up)."""
    skin: tuple = SKIN
    hair: tuple = (30, 30, 40)
    hair_style: str = "zib"  # zib, twintails, long, bob, pompadour, bald, frog, kid
    top: tuple = (120, 190, 240)  # jacket or dress bodice
    top2: tuple = (255, 255, 255)  # shirt / collar
    tie: tuple = (200, 30, 40)
    legs: tuple = (40, 40, 55)
    shoes: tuple = (25, 25, 30)
    skirt: tuple = None  # a dress colour draws a skirt over the hips
    eyes: str = "shades"  # shades, girl, dots, frog, old
    head_r: float = 28.0
    head_y: float = 88.0
    shoulder_y: float = 58.0
    hip_y: float = 30.0
    torso_w: float = 32.0
    hip_w: float = 26.0
    arm_len: float = 28.0
    arm_w: float = 9.5
    leg_len: float = 30.0
    leg_w: float = 10.5
    beard: tuple = None
    chain: tuple = None
    lipstick: tuple = None
    extra: dict = field(default_factory=dict)


@dataclass
class Pose:
    x: float = 0.0  # hip shift (unit points, + = right)
    bob: float = 0.0  # whole body up (+) or down (-)
    lean: float = 0.0  # degrees, + leans to the right
    tilt: float = 0.0  # head tilt, degrees
    arms: tuple = ((12, 10), (12, 10))  # (upper, forearm bend) from hanging, outward positive; (left, right)
    legs: tuple = ((6, 0), (6, 0))  # (thigh, shin bend) outward positive
    lift: tuple = (0.0, 0.0)  # foot lift (unit points) per leg
    face: str = "smile"  # smile, grin, open, ouch, dizzy, cry, wink, shout, sad, smug, happy
    facing: str = "front"  # front, right (three-quarter view turned to the screen's right)
    squash: float = 1.0  # vertical squash about the feet
    wave: float = 0.0  # hair / skirt swing, -1 .. 1
    blink: bool = False
    air: float = 0.0  # the whole figure off the ground (unit points), for jumps


class Figure:
    """Draws a figure onto a canvas with its feet at (fx, fy) points and `k` points per unit."""

    def __init__(self, canvas, look, fx, fy, k):
        self.c, self.look, self.fx, self.fy, self.k = canvas, look, fx, fy, k

    # unit space -> canvas: x right, y up from the feet
    def P(self, x, y):
        pose = self.pose
        # lean about the hip, squash about the feet
        hx, hy = pose.x, self.look.hip_y + pose.bob
        ang = math.radians(pose.lean)
        dx, dy = x - hx, y - hy
        rx = hx + dx * math.cos(ang) + dy * math.sin(ang)
        ry = hy - dx * math.sin(ang) + dy * math.cos(ang)
        return (self.fx + rx * self.k, self.fy - (ry * pose.squash + pose.air) * self.k)

    def L(self, v):
        return v * self.k

    def draw(self, pose):
        self.pose = pose
        lk = self.look
        c = self.c
        # shadow on the ground
        shrink = 1.0 / (1.0 + pose.air / 25.0)
        c.ellipse(self.fx + pose.x * self.k * 0.3, self.fy - 1, self.L(22) * shrink, self.L(5) * shrink, (0, 0, 0, 255),
                  line=False, alpha=0.18 * shrink, shade_it=False)
        if lk.hair_style in ("long", "twintails"):
            self._hair_back(pose)
        self._legs(pose)
        if lk.skirt:
            self._skirt(pose)
        self._torso(pose)
        self._arms(pose)
        self._head(pose)

    # -- parts -----------------------------------------------------------------------------------
    def _limb_pts(self, origin, side, a1, a2, l1, l2):
        s = side
        e = (origin[0] + s * math.sin(math.radians(a1)) * l1, origin[1] - math.cos(math.radians(a1)) * l1)
        w = (e[0] + s * math.sin(math.radians(a1 + a2)) * l2, e[1] - math.cos(math.radians(a1 + a2)) * l2)
        return e, w

    def _legs(self, pose):
        lk, c = self.look, self.c
        hip = (pose.x, lk.hip_y + pose.bob)
        for i, side in enumerate((-1, 1)):
            a1, a2 = pose.legs[i]
            root = (hip[0] + side * lk.hip_w * 0.28, hip[1])
            ll = lk.leg_len + pose.bob  # legs stretch or bend with the bob so the feet stay down
            lift = pose.lift[i]
            l1 = max(ll * 0.5, 6.0)
            knee, foot = self._limb_pts(root, side, a1, a2, l1, max(ll - l1 - lift, 4.0))
            pts = [self.P(*root), self.P(*knee), self.P(*foot)]
            c.stroke(pts, self.L(lk.leg_w), lk.legs, shade_it=True)
            fxp, fyp = self.P(foot[0] + side * 2.5, foot[1] - 2.0)
            c.ellipse(fxp, fyp, self.L(7.5), self.L(4.2), lk.shoes)

    def _skirt(self, pose):
        lk, c = self.look, self.c
        hx, hy = pose.x, lk.hip_y + pose.bob
        flare = 1.0 + 0.12 * abs(pose.wave)
        sw = pose.wave * 4
        pts = [(hx - lk.hip_w * 0.55, hy + 8), (hx + lk.hip_w * 0.55, hy + 8),
               (hx + lk.hip_w * 0.95 * flare + sw, hy - 14), (hx + sw * 0.5, hy - 16),
               (hx - lk.hip_w * 0.95 * flare + sw, hy - 14)]
        c.blob([self.P(*p) for p in pts], lk.skirt, steps=5)
        # hem frill
        c.line([self.P(hx - lk.hip_w * 0.8 * flare + sw, hy - 12.5), self.P(hx + sw * 0.5, hy - 14.5),
                self.P(hx + lk.hip_w * 0.8 * flare + sw, hy - 12.5)], self.L(1.6), lighter(lk.skirt, 0.5))

    def _torso(self, pose):
        lk, c = self.look, self.c
        hx, hy = pose.x, lk.hip_y + pose.bob
        sy = lk.shoulder_y + pose.bob
        tw, hw = lk.torso_w / 2, lk.hip_w / 2
        side = pose.facing == "right"
        narrow = 0.8 if side else 1.0
        pts = [(hx - hw * narrow, hy - 2), (hx + hw * narrow, hy - 2), (hx + tw * narrow, sy - 3),
               (hx + tw * narrow - 4, sy + 1), (hx - tw * narrow + 4, sy + 1), (hx - tw * narrow, sy - 3)]
        c.blob([self.P(*p) for p in pts], lk.top, steps=4)
        st = lk.extra.get("torso", "suit")
        cx = hx + (3 if side else 0)
        if st == "suit":
            # shirt V, bow tie, buttons
            v = [(cx - 6, sy + 0.5), (cx + 6, sy + 0.5), (cx, sy - 15)]
            c.poly([self.P(*p) for p in v], lk.top2, lw=self.L(0.9))
            c.poly([self.P(cx - 5.5, sy - 1.5), self.P(cx, sy - 4.5), self.P(cx - 5.5, sy - 7.5)], lk.tie,
                   lw=self.L(0.8))
            c.poly([self.P(cx + 5.5, sy - 1.5), self.P(cx, sy - 4.5), self.P(cx + 5.5, sy - 7.5)], lk.tie,
                   lw=self.L(0.8))
            c.circle(*self.P(cx, sy - 4.5), self.L(1.6), darker(lk.tie, 0.2), lw=self.L(0.6))
            for by in (sy - 19, sy - 24):
                c.circle(*self.P(cx, by), self.L(1.2), darker(lk.top, 0.45), line=False)
        elif st == "dress":
            c.line([self.P(cx - tw * 0.6, sy - 2), self.P(cx, sy - 8), self.P(cx + tw * 0.6, sy - 2)],
                   self.L(1.4), lighter(lk.top, 0.55))
            c.rect(*self._rect(hx - hw * 0.95, hy + 3.5, hx + hw * 0.95, hy + 0.5), darker(lk.top, 0.25),
                   lw=self.L(0.6))
        elif st == "robe":
            c.line([self.P(cx - 7, sy), self.P(cx + 2, sy - 18), self.P(cx + 1, hy)], self.L(1.6),
                   darker(lk.top, 0.35))
        if lk.chain:
            pts = [self.P(cx - tw * 0.55, sy - 1), self.P(cx, sy - 12), self.P(cx + tw * 0.55, sy - 1)]
            c.stroke(pts, self.L(2.0), lk.chain, line=darker(lk.chain, 0.4), lw=self.L(0.5))
            c.circle(*self.P(cx, sy - 13), self.L(2.8), lk.chain, lw=self.L(0.6))

    def _rect(self, x0, y0, x1, y1):
        a, b = self.P(x0, y0), self.P(x1, y1)
        return min(a[0], b[0]), min(a[1], b[1]), max(a[0], b[0]), max(a[1], b[1])

    def _arms(self, pose):
        lk, c = self.look, self.c
        hx = pose.x
        sy = lk.shoulder_y + pose.bob - 3
        for i, side in enumerate((-1, 1)):
            a1, a2 = pose.arms[i]
            root = (hx + side * (lk.torso_w / 2 - 2.5), sy)
            elbow, wrist = self._limb_pts(root, side, a1, a2, lk.arm_len * 0.52, lk.arm_len * 0.5)
            pts = [self.P(*root), self.P(*elbow), self.P(*wrist)]
            sleeve = lk.extra.get("sleeve", lk.top)
            if sleeve == "skin":
                sleeve = lk.skin
            c.stroke(pts, self.L(lk.arm_w), sleeve, shade_it=True)
            c.circle(*self.P(*wrist), self.L(lk.arm_w * 0.62), lk.skin)

    def _head(self, pose):
        lk, c = self.look, self.c
        r = lk.head_r
        neck = (pose.x, lk.shoulder_y + pose.bob)
        hc = (neck[0], lk.head_y + pose.bob)
        # the head tilts about the neck
        ang = math.radians(pose.tilt)
        dx, dy = hc[0] - neck[0], hc[1] - neck[1]
        hc = (neck[0] + dx * math.cos(ang) + dy * math.sin(ang), neck[1] - dx * math.sin(ang) + dy * math.cos(ang))
        self.hc, self.hr = hc, r
        side = 1.0 if pose.facing == "right" else 0.0
        c.limb(self.P(*neck), self.P(neck[0], neck[1] + 6), self.L(9), lk.skin)
        style = lk.hair_style
        hx, hy = self.P(*hc)
        R = self.L(r)
        if style == "frog":
            self._frog_head(pose, hx, hy, R, side)
            return
        # ears
        if style not in ("long",):
            for s in ((-1, 1) if not side else (-1,)):
                ex = hx + s * R * (0.95 if not side else 0.75)
                c.ellipse(ex, hy + R * 0.08, R * 0.17, R * 0.24, lk.skin)
        c.ellipse(hx, hy, R, R * (0.96 if style != "kid" else 0.92), lk.skin)
        self._face(pose, hx + side * R * 0.32, hy, R)
        self._hair(pose, hx, hy, R, side)

    def _face(self, pose, x, y, R):
        lk, c = self.look, self.c
        f = pose.face
        ink = INK
        ex = R * 0.38
        ey = y + R * 0.02
        if lk.eyes == "shades" and f not in ("dizzy", "ouch", "cry"):
            for s in (-1, 1):
                c.rect(x + s * ex - R * 0.3, ey - R * 0.16, x + s * ex + R * 0.3, ey + R * 0.2, (25, 25, 35),
                       r=R * 0.12, line=(10, 10, 15), lw=R * 0.05)
                c.ellipse(x + s * ex - R * 0.12, ey - R * 0.04, R * 0.09, R * 0.05, (255, 255, 255), line=False,
                          alpha=0.8, shade_it=False)
            c.line([(x - ex + R * 0.3, ey - R * 0.05), (x + ex - R * 0.3, ey - R * 0.05)], R * 0.07, (10, 10, 15))
        elif f == "dizzy":
            for s in (-1, 1):
                cx = x + s * ex
                c.line([(cx - R * 0.14, ey - R * 0.14), (cx + R * 0.14, ey + R * 0.14)], R * 0.08, ink)
                c.line([(cx - R * 0.14, ey + R * 0.14), (cx + R * 0.14, ey - R * 0.14)], R * 0.08, ink)
        elif f in ("ouch", "cry") or pose.blink:
            for s in (-1, 1):
                cx = x + s * ex
                if f == "ouch":
                    c.line([(cx - s * R * 0.16, ey - R * 0.12), (cx + s * R * 0.12, ey), (cx - s * R * 0.16,
                                                                                        ey + R * 0.12)],
                           R * 0.08, ink)
                else:
                    c.arc(cx, ey, R * 0.14, R * 0.09, 200, 340, R * 0.08, ink)
            if f == "cry":
                for s in (-1, 1):
                    c.ellipse(x + s * ex, ey + R * 0.3, R * 0.07, R * 0.16, (120, 190, 255), line=False, alpha=0.9)
        elif lk.eyes == "girl":
            for s in (-1, 1):
                cx = x + s * ex * 0.95
                if f in ("wink",) and s == 1:
                    c.arc(cx, ey, R * 0.13, R * 0.08, 200, 340, R * 0.07, ink)
                    continue
                c.ellipse(cx, ey, R * 0.15, R * 0.2, (60, 40, 70), line=False)
                c.ellipse(cx, ey + R * 0.03, R * 0.1, R * 0.14, lk.extra.get("iris", (90, 60, 150)), line=False,
                          shade_it=False)
                c.circle(cx - R * 0.05, ey - R * 0.07, R * 0.05, (255, 255, 255), line=False, shade_it=False)
                c.line([(cx - s * R * 0.02 - R * 0.15, ey - R * 0.22), (cx + R * 0.17, ey - R * 0.25)], R * 0.05,
                       ink)
            c.ellipse(x - ex * 1.25, y + R * 0.3, R * 0.14, R * 0.07, (255, 120, 140), line=False, alpha=0.45,
                      shade_it=False)
            c.ellipse(x + ex * 1.25, y + R * 0.3, R * 0.14, R * 0.07, (255, 120, 140), line=False, alpha=0.45,
                      shade_it=False)
        elif lk.eyes == "old":
            for s in (-1, 1):
                cx = x + s * ex
                c.arc(cx, ey + R * 0.02, R * 0.12, R * 0.07, 200, 340, R * 0.07, ink)
                c.line([(cx - R * 0.2, ey - R * 0.2), (cx + R * 0.2, ey - R * 0.16)], R * 0.12, (245, 245, 245))
        else:
            for s in (-1, 1):
                c.ellipse(x + s * ex, ey, R * 0.1, R * 0.13, ink, line=False, shade_it=False)
                c.circle(x + s * ex - R * 0.03, ey - R * 0.05, R * 0.035, (255, 255, 255), line=False,
                         shade_it=False)
        # mouth
        my = y + R * 0.48
        mw = R * 0.28
        if f in ("smile", "happy", "wink", "smug"):
            c.arc(x + (R * 0.05 if f == "smug" else 0), my - R * 0.12, mw, R * 0.16, 20, 160, R * 0.07,
                  lk.lipstick or ink)
        elif f == "grin":
            c.poly([(x - mw, my - R * 0.08), (x + mw, my - R * 0.08), (x + mw * 0.6, my + R * 0.1),
                    (x - mw * 0.6, my + R * 0.1)], (255, 255, 255), line=ink, lw=R * 0.05, shade_it=False)
        elif f in ("open", "shout"):
            c.ellipse(x, my, mw * (0.6 if f == "open" else 0.75), R * (0.13 if f == "open" else 0.18), (140, 30, 40),
                      line=ink, lw=R * 0.05, shade_it=False)
        elif f in ("ouch", "cry", "dizzy", "sad"):
            c.arc(x, my + R * 0.1, mw * 0.8, R * 0.12, 200, 340, R * 0.07, ink)
        if lk.extra.get("mustache"):
            m = lk.extra["mustache"]
            for sd in (-1, 1):
                c.blob([(x, my - R * 0.2), (x + sd * R * 0.42, my - R * 0.3), (x + sd * R * 0.55, my - R * 0.14),
                        (x + sd * R * 0.3, my - R * 0.16)], m, lw=R * 0.04)
        if lk.beard:
            c.blob([(x - R * 0.55, y + R * 0.3), (x + R * 0.55, y + R * 0.3), (x + R * 0.4, y + R * 0.95),
                    (x, y + R * 1.45), (x - R * 0.4, y + R * 0.95)], lk.beard)
            c.blob([(x - R * 0.45, my - R * 0.15), (x, my - R * 0.05), (x + R * 0.45, my - R * 0.15),
                    (x + R * 0.3, my - R * 0.25), (x - R * 0.3, my - R * 0.25)], lk.beard, lw=R * 0.04)

    def _hair(self, pose, hx, hy, R, side):
        lk, c = self.look, self.c
        st = lk.hair_style
        col = lk.hair
        w = pose.wave
        if st == "zib":
            pts = [(hx - R * 1.02, hy + R * 0.05), (hx - R * 1.0, hy - R * 0.55), (hx - R * 0.55, hy - R * 1.02),
                   (hx + R * 0.2, hy - R * 1.12), (hx + R * 0.85, hy - R * 0.8), (hx + R * 1.03, hy - R * 0.1),
                   (hx + R * 0.85, hy - R * 0.35), (hx + R * 0.2, hy - R * 0.55), (hx - R * 0.4, hy - R * 0.45),
                   (hx - R * 0.8, hy - R * 0.25)]
            c.blob([(x + side * R * 0.2, y) for x, y in pts], col, steps=5)
            c.arc(hx - R * 0.2 + side * R * 0.2, hy - R * 0.75, R * 0.45, R * 0.18, 190, 320, R * 0.08,
                  lighter(col, 0.35), alpha=0.8)
        elif st == "pompadour":
            pts = [(hx - R * 1.0, hy - R * 0.1), (hx - R * 0.95, hy - R * 0.75), (hx - R * 0.4, hy - R * 1.35),
                   (hx + R * 0.5, hy - R * 1.45), (hx + R * 1.1, hy - R * 1.0), (hx + R * 1.0, hy - R * 0.3),
                   (hx + R * 0.6, hy - R * 0.55), (hx - R * 0.5, hy - R * 0.6)]
            c.blob([(x + side * R * 0.2, y) for x, y in pts], col, steps=5)
            c.arc(hx, hy - R * 1.05, R * 0.6, R * 0.22, 190, 330, R * 0.09, lighter(col, 0.45), alpha=0.8)
        elif st in ("long", "twintails", "bob"):
            # fringe over the forehead
            pts = [(hx - R * 1.05, hy + R * 0.2), (hx - R * 1.0, hy - R * 0.6), (hx - R * 0.3, hy - R * 1.1),
                   (hx + R * 0.6, hy - R * 1.02), (hx + R * 1.05, hy - R * 0.5), (hx + R * 1.05, hy + R * 0.2),
                   (hx + R * 0.8, hy - R * 0.3), (hx + R * 0.3, hy - R * 0.42), (hx - R * 0.2, hy - R * 0.3),
                   (hx - R * 0.7, hy - R * 0.35)]
            c.blob([(x + side * R * 0.15, y) for x, y in pts], col, steps=5)
            c.arc(hx - R * 0.1, hy - R * 0.7, R * 0.5, R * 0.2, 200, 320, R * 0.08, lighter(col, 0.45), alpha=0.7)
            if st == "bob":
                for s in (-1, 1):
                    c.blob([(hx + s * R * 1.05, hy - R * 0.4), (hx + s * R * 1.2, hy + R * 0.5),
                            (hx + s * R * 0.75 + w * 2, hy + R * 0.75), (hx + s * R * 0.85, hy)], col, steps=4)
            bow = lk.extra.get("bow")
            if bow:
                bx, by = hx + R * 0.55, hy - R * 0.85
                c.poly([(bx, by), (bx - R * 0.4, by - R * 0.25), (bx - R * 0.4, by + R * 0.25)], bow, lw=R * 0.05)
                c.poly([(bx, by), (bx + R * 0.4, by - R * 0.25), (bx + R * 0.4, by + R * 0.25)], bow, lw=R * 0.05)
                c.circle(bx, by, R * 0.12, darker(bow, 0.15), lw=R * 0.05)
            crown = lk.extra.get("tiara")
            if crown:
                c.poly([(hx - R * 0.4, hy - R * 0.95), (hx - R * 0.3, hy - R * 1.3), (hx - R * 0.1, hy - R * 1.05),
                        (hx, hy - R * 1.4), (hx + R * 0.1, hy - R * 1.05), (hx + R * 0.3, hy - R * 1.3),
                        (hx + R * 0.4, hy - R * 0.95)], crown, lw=R * 0.05)
        elif st == "bald":
            c.arc(hx, hy - R * 0.35, R * 0.7, R * 0.5, 200, 340, R * 0.1, (255, 255, 255), alpha=0.45)
            for s in (-1, 1):
                c.blob([(hx + s * R * 0.95, hy - R * 0.35), (hx + s * R * 1.12, hy + R * 0.05),
                        (hx + s * R * 0.9, hy + R * 0.3), (hx + s * R * 0.8, hy - R * 0.1)], col, steps=4)
        elif st == "kid":
            c.blob([(hx - R * 0.9, hy - R * 0.3), (hx - R * 0.5, hy - R * 0.95), (hx + R * 0.4, hy - R * 1.0),
                    (hx + R * 0.95, hy - R * 0.35), (hx + R * 0.5, hy - R * 0.55), (hx - R * 0.4, hy - R * 0.55)],
                   col, steps=5)
            c.stroke([(hx + R * 0.05, hy - R * 0.9), (hx + R * 0.15, hy - R * 1.3), (hx + R * 0.45, hy - R * 1.35)],
                     R * 0.1, col)

    def _hair_back(self, pose):
        lk, c = self.look, self.c
        hc = (pose.x, lk.head_y + pose.bob)
        hx, hy = self.P(*hc)
        R = self.L(lk.head_r)
        w = pose.wave * R * 0.25
        col = lk.hair
        if lk.hair_style == "long":
            c.blob([(hx - R * 1.05, hy - R * 0.3), (hx - R * 0.6, hy - R * 1.05), (hx + R * 0.6, hy - R * 1.05),
                    (hx + R * 1.05, hy - R * 0.3), (hx + R * 1.2 + w, hy + R * 1.2), (hx + R * 0.9 + w, hy + R * 1.7),
                    (hx - R * 0.9 + w, hy + R * 1.7), (hx - R * 1.2 + w, hy + R * 1.2)], darker(col, 0.08), steps=5)
        else:
            for s in (-1, 1):
                base = (hx + s * R * 0.95, hy - R * 0.5)
                c.blob([base, (base[0] + s * R * 0.55 + w, base[1] + R * 0.4),
                        (base[0] + s * R * 0.5 + w * 1.4, base[1] + R * 1.5),
                        (base[0] + s * R * 0.15 + w, base[1] + R * 1.9),
                        (base[0] - s * R * 0.05, base[1] + R * 0.6)], darker(col, 0.05), steps=4)
                c.circle(base[0], base[1], R * 0.16, lk.extra.get("band", (255, 90, 160)), lw=R * 0.05)

    def _frog_head(self, pose, hx, hy, R, side):
        lk, c = self.look, self.c
        f = pose.face
        col = lk.extra.get("frog", (110, 200, 80))
        c.ellipse(hx, hy + R * 0.1, R * 1.15, R * 0.85, col)
        c.ellipse(hx, hy + R * 0.35, R * 0.85, R * 0.45, lighter(col, 0.45), line=False)
        for s in (-1, 1):
            ex, ey = hx + s * R * 0.55 + side * R * 0.2, hy - R * 0.55
            c.circle(ex, ey, R * 0.4, col)
            if f in ("dizzy", "ouch"):
                c.circle(ex, ey, R * 0.3, (255, 255, 255), lw=R * 0.05)
                c.arc(ex, ey, R * 0.18, R * 0.18, 0, 300, R * 0.07, INK)
            elif pose.blink:
                c.arc(ex, ey, R * 0.22, R * 0.12, 200, 340, R * 0.08, INK)
            else:
                c.circle(ex, ey, R * 0.3, (255, 255, 255), lw=R * 0.05)
                c.circle(ex + R * 0.06 * s * 0 + side * R * 0.08, ey + R * 0.04, R * 0.15, INK, line=False)
                c.circle(ex - R * 0.05, ey - R * 0.06, R * 0.05, (255, 255, 255), line=False)
        my = hy + R * 0.35
        if f in ("grin", "smug", "smile"):
            c.arc(hx + side * R * 0.2, my - R * 0.25, R * 0.75, R * 0.35, 15, 165, R * 0.09, darker(col, 0.6))
        elif f in ("open", "shout"):
            c.ellipse(hx + side * R * 0.2, my, R * 0.5, R * 0.28, (170, 40, 60), line=darker(col, 0.6), lw=R * 0.06)
            c.ellipse(hx + side * R * 0.2, my + R * 0.12, R * 0.28, R * 0.12, (240, 110, 130), line=False)
        else:
            c.arc(hx + side * R * 0.2, my + R * 0.1, R * 0.55, R * 0.2, 200, 340, R * 0.09, darker(col, 0.6))
        if lk.extra.get("tongue") and f == "grin":
            c.limb((hx + R * 0.45, my + R * 0.05), (hx + R * 0.75, my + R * 0.35), R * 0.2, (240, 100, 130))


def person(canvas, look, pose, foot_x=None, foot_y=None, k=None):
    """Draws the figure with its feet at (foot_x, foot_y) (default: bottom middle of the canvas)."""
    fx = canvas.w * 0.5 if foot_x is None else foot_x
    fy = canvas.h - 2 if foot_y is None else foot_y
    f = Figure(canvas, look, fx, fy, k if k is not None else canvas.h / 140.0)
    f.draw(pose)
    return f


def cycle(index, count, phase=0.0):
    """The angle (radians) of frame index in a looping animation."""
    return 2 * math.pi * (index / float(count)) + phase


def ease(t):
    return 0.5 - 0.5 * math.cos(math.pi * max(0.0, min(1.0, t)))


__all__ = ["Look", "Pose", "Figure", "person", "cycle", "ease", "SKIN", "INK", "mix", "rgb", "with_alpha", "Grad",
           "lighter", "darker"]
