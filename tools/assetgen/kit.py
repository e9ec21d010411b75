# Drawing in design points on a supersampled canvas, reduced to 2 and 1 pixels per point.
# Shapes get a dark outline and a soft top-to-bottom shading unless told otherwise.
import math

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

# Pixels per point while drawing; the hd output takes every 2 x 2 block, the standard one 4 x 4.
SUPER = 4


def rgb(c):
    """A colour as an (r, g, b) or (r, g, b, a) tuple of ints from '#rrggbb' or a tuple."""
    if isinstance(c, str):
        c = c.lstrip("#")
        return tuple(int(c[i:i + 2], 16) for i in range(0, len(c), 2))
    return tuple(int(v) for v in c)


def mix(a, b, t):
    a, b = rgb(a), rgb(b)
    n = min(len(a), len(b))
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(n))


def lighter(c, t=0.3):
    return mix(c, (255, 255, 255), t)


def darker(c, t=0.3):
    return mix(c, (0, 0, 0), t)


def with_alpha(c, a):
    c = rgb(c)
    return (c[0], c[1], c[2], int(a))


class Grad:
    """A vertical ('v'), horizontal ('h') or radial ('r') colour ramp over a shape's box."""

    def __init__(self, kind, c0, c1, cx=None, cy=None, radius=None):
        self.kind, self.c0, self.c1 = kind, rgb(c0), rgb(c1)
        self.cx, self.cy, self.radius = cx, cy, radius


def shade(c, top=0.28, bottom=0.22):
    """The default soft shading of a fill colour: lit from above."""
    return Grad("v", lighter(c, top), darker(c, bottom))


def rot(p, angle_deg, origin=(0.0, 0.0)):
    """Point p turned by angle (degrees, clockwise on screen since y grows downwards) about origin."""
    a = math.radians(angle_deg)
    x, y = p[0] - origin[0], p[1] - origin[1]
    return (origin[0] + x * math.cos(a) - y * math.sin(a), origin[1] + x * math.sin(a) + y * math.cos(a))


def polar(origin, angle_deg, length):
    """The end of a segment of the given length from origin; angle 0 points down, 90 points left."""
    a = math.radians(angle_deg)
    return (origin[0] - math.sin(a) * length, origin[1] + math.cos(a) * length)


def smooth(points, closed=True, steps=6):
    """Catmull-Rom curve through the points, as a polygon or polyline."""
    pts = list(points)
    n = len(pts)
    out = []
    rng = range(n) if closed else range(n - 1)
    for i in rng:
        p0 = pts[(i - 1) % n] if closed else pts[max(i - 1, 0)]
        p1 = pts[i]
        p2 = pts[(i + 1) % n] if closed else pts[min(i + 1, n - 1)]
        p3 = pts[(i + 2) % n] if closed else pts[min(i + 2, n - 1)]
        for s in range(steps):
            t = s / steps
            t2, t3 = t * t, t * t * t
            x = 0.5 * ((2 * p1[0]) + (-p0[0] + p2[0]) * t + (2 * p0[0] - 5 * p1[0] + 4 * p2[0] - p3[0]) * t2
                       + (-p0[0] + 3 * p1[0] - 3 * p2[0] + p3[0]) * t3)
            y = 0.5 * ((2 * p1[1]) + (-p0[1] + p2[1]) * t + (2 * p0[1] - 5 * p1[1] + 4 * p2[1] - p3[1]) * t2
                       + (-p0[1] + 3 * p1[1] - 3 * p2[1] + p3[1]) * t3)
            out.append((x, y))
    if not closed:
        out.append(pts[-1])
    return out


def bezier(p0, p1, p2, p3, steps=16):
    out = []
    for s in range(steps + 1):
        t = s / steps
        u = 1 - t
        out.append((u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0],
                    u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1]))
    return out


def offset_polygon(pts, d, miter=2.0):
    """The polygon grown outwards by d (mitred corners, mitre at most `miter` x d)."""
    n = len(pts)
    area = sum(pts[i][0] * pts[(i + 1) % n][1] - pts[(i + 1) % n][0] * pts[i][1] for i in range(n))
    sign = 1.0 if area > 0 else -1.0
    out = []
    for i in range(n):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % n]
        normals = []
        for a, b in ((p0, p1), (p1, p2)):
            ex, ey = b[0] - a[0], b[1] - a[1]
            ln = math.hypot(ex, ey) or 1.0
            # outward normal for the polygon's winding (y grows downwards)
            normals.append((sign * ey / ln, -sign * ex / ln))
        nx, ny = normals[0][0] + normals[1][0], normals[0][1] + normals[1][1]
        ln = math.hypot(nx, ny)
        if ln < 1e-6:
            nx, ny, scale = normals[1][0], normals[1][1], 1.0
        else:
            nx, ny = nx / ln, ny / ln
            cos_half = max(nx * normals[1][0] + ny * normals[1][1], 1.0 / miter)
            scale = 1.0 / cos_half
        out.append((p1[0] + nx * d * scale, p1[1] + ny * d * scale))
    return out


_FONT_CACHE = {}


def font(path, size_px):
    key = (path, int(size_px))
    if key not in _FONT_CACHE:
        _FONT_CACHE[key] = ImageFont.truetype(path, int(size_px))
    return _FONT_CACHE[key]


# Paths of the fonts the generator writes words with; set once by the generator before drawing.
FONTS = {"title": None, "text": None}


class Canvas:
    """An RGBA picture w x h points, y downwards, kept premultiplied in floats for exact compositing."""

    def __init__(self, w, h, ss=SUPER):
        self.w, self.h, self.ss = w, h, ss
        self.W, self.H = int(round(w * ss)), int(round(h * ss))
        self.buf = np.zeros((self.H, self.W, 4), dtype=np.float32)
        self.lw = 1.3  # default outline width in points
        self.auto_line = 0.58  # outline = fill darkened by this much

    # -- low level -------------------------------------------------------------------------
    def _box(self, x0, y0, x1, y1, pad=0.0):
        s = self.ss
        X0 = max(0, int(math.floor((x0 - pad) * s)) - 1)
        Y0 = max(0, int(math.floor((y0 - pad) * s)) - 1)
        X1 = min(self.W, int(math.ceil((x1 + pad) * s)) + 1)
        Y1 = min(self.H, int(math.ceil((y1 + pad) * s)) + 1)
        return X0, Y0, X1, Y1

    def _px(self, pts, X0, Y0):
        s = self.ss
        return [(x * s - X0, y * s - Y0) for (x, y) in pts]

    def _paint_array(self, paint, box):
        """Premultiplied RGBA floats (h, w, 4) for a paint over a pixel box."""
        X0, Y0, X1, Y1 = box
        h, w = Y1 - Y0, X1 - X0
        if isinstance(paint, Grad):
            c0 = np.array(list(paint.c0) + [255] * (4 - len(paint.c0)), dtype=np.float32) / 255.0
            c1 = np.array(list(paint.c1) + [255] * (4 - len(paint.c1)), dtype=np.float32) / 255.0
            if paint.kind == "v":
                t = np.linspace(0.0, 1.0, h, dtype=np.float32)[:, None, None]
                t = np.broadcast_to(t, (h, w, 1))
            elif paint.kind == "h":
                t = np.linspace(0.0, 1.0, w, dtype=np.float32)[None, :, None]
                t = np.broadcast_to(t, (h, w, 1))
            else:
                s = self.ss
                ys = (np.arange(Y0, Y1, dtype=np.float32) + 0.5) / s
                xs = (np.arange(X0, X1, dtype=np.float32) + 0.5) / s
                d = np.sqrt((xs[None, :] - paint.cx) ** 2 + (ys[:, None] - paint.cy) ** 2) / paint.radius
                t = np.clip(d, 0.0, 1.0)[:, :, None]
            col = c0 + (c1 - c0) * t
        else:
            c = rgb(paint)
            col = np.array(list(c) + [255] * (4 - len(c)), dtype=np.float32) / 255.0
            col = np.broadcast_to(col, (h, w, 4))
        out = np.empty((h, w, 4), dtype=np.float32)
        out[..., :3] = col[..., :3] * col[..., 3:4]
        out[..., 3] = col[..., 3]
        return out

    def _composite(self, mask, box, paint, alpha=1.0):
        X0, Y0, X1, Y1 = box
        cov = np.asarray(mask, dtype=np.float32) * (alpha / 255.0)
        src = self._paint_array(paint, box)
        src = src * cov[..., None]
        dst = self.buf[Y0:Y1, X0:X1]
        dst *= (1.0 - src[..., 3:4])
        dst += src

    def _mask(self, box, draw):
        X0, Y0, X1, Y1 = box
        m = Image.new("L", (X1 - X0, Y1 - Y0), 0)
        draw(ImageDraw.Draw(m), X0, Y0)
        return m

    def _shape(self, bounds, draw_fill, draw_line, fill, line, lw, alpha, shade_it, blur=0.0):
        if lw is None:
            lw = self.lw
        if line is None and fill is not None and not isinstance(fill, Grad):
            line = darker(fill, self.auto_line)
        pad = (lw if line else 0.0) + blur * 3
        box = self._box(*bounds, pad=pad)
        if box[2] <= box[0] or box[3] <= box[1]:
            return
        if line:
            m = self._mask(box, lambda d, X0, Y0: draw_line(d, X0, Y0, lw))
            if fill is None:
                # an outline alone is a ring: the grown shape minus the shape
                inner = self._mask(box, lambda d, X0, Y0: draw_fill(d, X0, Y0))
                m = Image.fromarray(np.clip(np.asarray(m, dtype=np.int16) - np.asarray(inner, dtype=np.int16), 0,
                                            255).astype(np.uint8))
            if blur:
                m = m.filter(ImageFilter.GaussianBlur(blur * self.ss))
            self._composite(m, box, line, alpha)
        if fill is not None:
            paint = shade(fill) if shade_it and not isinstance(fill, Grad) else fill
            m = self._mask(box, lambda d, X0, Y0: draw_fill(d, X0, Y0))
            if blur:
                m = m.filter(ImageFilter.GaussianBlur(blur * self.ss))
            if isinstance(paint, Grad) and paint.kind in ("v", "h"):
                # the ramp spans the shape itself, not its padded box
                self._composite_ramp(m, box, paint, bounds, alpha)
            else:
                self._composite(m, box, paint, alpha)

    def _composite_ramp(self, mask, box, grad, bounds, alpha):
        X0, Y0, X1, Y1 = box
        s = self.ss
        c0 = np.array(list(grad.c0) + [255] * (4 - len(grad.c0)), dtype=np.float32) / 255.0
        c1 = np.array(list(grad.c1) + [255] * (4 - len(grad.c1)), dtype=np.float32) / 255.0
        if grad.kind == "v":
            lo, hi = bounds[1] * s, bounds[3] * s
            coords = np.arange(Y0, Y1, dtype=np.float32) + 0.5
            t = np.clip((coords - lo) / max(hi - lo, 1e-3), 0, 1)[:, None, None]
        else:
            lo, hi = bounds[0] * s, bounds[2] * s
            coords = np.arange(X0, X1, dtype=np.float32) + 0.5
            t = np.clip((coords - lo) / max(hi - lo, 1e-3), 0, 1)[None, :, None]
        col = c0 + (c1 - c0) * t
        col = np.broadcast_to(col, (Y1 - Y0, X1 - X0, 4))
        cov = np.asarray(mask, dtype=np.float32) * (alpha / 255.0)
        a = col[..., 3] * cov
        dst = self.buf[Y0:Y1, X0:X1]
        dst *= (1.0 - a[..., None])
        dst[..., :3] += col[..., :3] * a[..., None]
        dst[..., 3] += a

    # -- shapes ----------------------------------------------------------------------------
    def ellipse(self, cx, cy, rx, ry, fill, line=None, lw=None, alpha=1.0, shade_it=True, blur=0.0):
        s = self.ss

        def f(d, X0, Y0, grow=0.0):
            d.ellipse([(cx - rx - grow) * s - X0, (cy - ry - grow) * s - Y0,
                       (cx + rx + grow) * s - X0, (cy + ry + grow) * s - Y0], fill=255)

        self._shape((cx - rx, cy - ry, cx + rx, cy + ry), f, lambda d, X0, Y0, w: f(d, X0, Y0, w),
                    fill, line, lw, alpha, shade_it, blur)

    def circle(self, cx, cy, r, fill, **kw):
        self.ellipse(cx, cy, r, r, fill, **kw)

    def rect(self, x0, y0, x1, y1, fill, r=0.0, line=None, lw=None, alpha=1.0, shade_it=True, blur=0.0):
        s = self.ss

        def f(d, X0, Y0, grow=0.0):
            box = [(x0 - grow) * s - X0, (y0 - grow) * s - Y0, (x1 + grow) * s - X0, (y1 + grow) * s - Y0]
            rad = (r + grow) * s if r > 0 else 0
            if rad > 0:
                d.rounded_rectangle(box, radius=rad, fill=255)
            else:
                d.rectangle(box, fill=255)

        self._shape((x0, y0, x1, y1), f, lambda d, X0, Y0, w: f(d, X0, Y0, w), fill, line, lw, alpha, shade_it,
                    blur)

    def poly(self, pts, fill, line=None, lw=None, alpha=1.0, shade_it=True, blur=0.0):
        pts = list(pts)
        s = self.ss
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]

        def f(d, X0, Y0):
            d.polygon(self._px(pts, X0, Y0), fill=255)

        def g(d, X0, Y0, w):
            d.polygon(self._px(offset_polygon(pts, w), X0, Y0), fill=255)

        self._shape((min(xs), min(ys), max(xs), max(ys)), f, g, fill, line, lw, alpha, shade_it, blur)

    def blob(self, pts, fill, steps=6, **kw):
        self.poly(smooth(pts, True, steps), fill, **kw)

    def stroke(self, pts, width, fill, line=None, lw=None, alpha=1.0, shade_it=False, cap=True, blur=0.0):
        """A thick polyline with round joints and caps (limbs, hair strands, lines)."""
        pts = list(pts)
        s = self.ss
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        half = width / 2.0

        def f(d, X0, Y0, grow=0.0):
            px = self._px(pts, X0, Y0)
            wpx = max(1, int(round((width + 2 * grow) * s)))
            if len(px) > 1:
                d.line(px, fill=255, width=wpx)
            r = (half + grow) * s
            for (x, y) in (px if cap else px[1:-1]):
                d.ellipse([x - r, y - r, x + r, y + r], fill=255)

        self._shape((min(xs) - half, min(ys) - half, max(xs) + half, max(ys) + half), f,
                    lambda d, X0, Y0, w: f(d, X0, Y0, w), fill, line, lw, alpha, shade_it, blur)

    def limb(self, p0, p1, width, fill, **kw):
        kw.setdefault("shade_it", True)
        self.stroke([p0, p1], width, fill, **kw)

    def line(self, pts, width, color, alpha=1.0, blur=0.0):
        self.stroke(pts, width, color, line=False, alpha=alpha, blur=blur)

    def arc(self, cx, cy, rx, ry, a0, a1, width, color, alpha=1.0, steps=24):
        """An open arc; angles in degrees, 0 = right, 90 = down."""
        pts = []
        for i in range(steps + 1):
            a = math.radians(a0 + (a1 - a0) * i / steps)
            pts.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
        self.line(pts, width, color, alpha)

    def glow(self, cx, cy, r, color, alpha=0.6):
        """A soft round light."""
        self.ellipse(cx, cy, r, r, Grad("r", with_alpha(color, 255), with_alpha(color, 0), cx, cy, r),
                     line=False, alpha=alpha, shade_it=False)

    def star(self, cx, cy, r_out, r_in, n, fill, rot_deg=-90.0, **kw):
        pts = []
        for i in range(2 * n):
            r = r_out if i % 2 == 0 else r_in
            a = math.radians(rot_deg + 180.0 * i / n)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        self.poly(pts, fill, **kw)

    # -- text ------------------------------------------------------------------------------
    def text(self, x, y, s, size, fill, face="title", stroke=0.0, stroke_fill=None, anchor="mm", alpha=1.0,
             shadow=0.0):
        """Words in one of the generated fonts, size in points, anchored as Pillow anchors ('mm' = centre)."""
        path = FONTS[face]
        f = font(path, size * self.ss)
        sw = int(round(stroke * self.ss))
        probe = ImageDraw.Draw(Image.new("L", (1, 1)))
        l, t, r, b = probe.textbbox((0, 0), s, font=f, anchor=anchor, stroke_width=sw)
        X = x * self.ss
        Y = y * self.ss
        X0 = max(0, int(math.floor(X + l)) - 2)
        Y0 = max(0, int(math.floor(Y + t)) - 2)
        X1 = min(self.W, int(math.ceil(X + r)) + 2 + int(shadow * self.ss))
        Y1 = min(self.H, int(math.ceil(Y + b)) + 2 + int(shadow * self.ss))
        if X1 <= X0 or Y1 <= Y0:
            return
        box = (X0, Y0, X1, Y1)
        if shadow:
            off = shadow * self.ss
            m = self._mask(box, lambda d, a, b_: d.text((X - a + off, Y - b_ + off), s, font=f, anchor=anchor,
                                                         fill=255, stroke_width=sw, stroke_fill=255))
            self._composite(m, box, (0, 0, 0), alpha * 0.45)
        if sw:
            m = self._mask(box, lambda d, a, b_: d.text((X - a, Y - b_), s, font=f, anchor=anchor, fill=255,
                                                         stroke_width=sw, stroke_fill=255))
            self._composite(m, box, stroke_fill or darker(fill, 0.7), alpha)
        m = self._mask(box, lambda d, a, b_: d.text((X - a, Y - b_), s, font=f, anchor=anchor, fill=255))
        if isinstance(fill, Grad):
            self._composite_ramp(m, box, fill, (x + l / self.ss, y + t / self.ss, x + r / self.ss, y + b / self.ss),
                                 alpha)
        else:
            self._composite(m, box, fill, alpha)

    def text_width(self, s, size, face="title"):
        f = font(FONTS[face], size * self.ss)
        probe = ImageDraw.Draw(Image.new("L", (1, 1)))
        l, t, r, b = probe.textbbox((0, 0), s, font=f)
        return (r - l) / self.ss

    def fit_text(self, x, y, s, size, max_w, fill, **kw):
        """Text shrunk until it is at most max_w points wide."""
        face = kw.get("face", "title")
        while size > 6 and self.text_width(s, size, face) + 2 * kw.get("stroke", 0.0) > max_w:
            size -= 0.5
        self.text(x, y, s, size, fill, **kw)

    # -- whole-canvas operations -----------------------------------------------------------
    def flip(self):
        self.buf = self.buf[:, ::-1].copy()

    def blit(self, other, x, y, scale=1.0, alpha=1.0, flip=False):
        """Draws another canvas with its top-left corner at (x, y), scaled (nearest block average)."""
        src = other.buf
        if flip:
            src = src[:, ::-1]
        if scale != 1.0 or other.ss != self.ss:
            w = max(1, int(round(other.w * scale * self.ss)))
            h = max(1, int(round(other.h * scale * self.ss)))
            # each channel is resized with a box filter for a clean reduction
            chans = []
            for c in range(4):
                ch = Image.fromarray(np.ascontiguousarray(src[..., c]))
                chans.append(np.asarray(ch.resize((w, h), Image.BOX), dtype=np.float32))
            src = np.stack(chans, axis=-1)
        X0 = int(round(x * self.ss))
        Y0 = int(round(y * self.ss))
        h, w = src.shape[:2]
        sx0, sy0 = max(0, -X0), max(0, -Y0)
        dx0, dy0 = max(0, X0), max(0, Y0)
        dx1, dy1 = min(self.W, X0 + w), min(self.H, Y0 + h)
        if dx1 <= dx0 or dy1 <= dy0:
            return
        part = src[sy0:sy0 + (dy1 - dy0), sx0:sx0 + (dx1 - dx0)] * alpha
        dst = self.buf[dy0:dy1, dx0:dx1]
        dst *= (1.0 - part[..., 3:4])
        dst += part

    def rotated(self, angle_deg, cx=None, cy=None):
        """A copy turned clockwise by angle about (cx, cy) points (default: the centre)."""
        out = Canvas(self.w, self.h, self.ss)
        centre = None if cx is None else (cx * self.ss, cy * self.ss)
        for ch in range(4):
            im = Image.fromarray(np.ascontiguousarray(self.buf[..., ch]))
            im = im.rotate(-angle_deg, resample=Image.BILINEAR, center=centre)
            out.buf[..., ch] = np.asarray(im, dtype=np.float32)
        return out

    def soften(self, radius_pt):
        """Blurs everything drawn so far (for distant scenery)."""
        for c in range(4):
            ch = Image.fromarray(np.ascontiguousarray(self.buf[..., c]))
            ch = ch.filter(ImageFilter.GaussianBlur(radius_pt * self.ss))
            self.buf[..., c] = np.asarray(ch, dtype=np.float32)

    def pixels(self, ppp):
        """The picture at ppp pixels per point as uint8 straight-alpha RGBA (h, w, 4)."""
        k = self.ss // ppp
        h, w = self.H // k, self.W // k
        b = self.buf[:h * k, :w * k].reshape(h, k, w, k, 4).mean(axis=(1, 3))
        a = b[..., 3:4]
        rgb_ = np.where(a > 1e-6, b[..., :3] / np.maximum(a, 1e-6), 0.0)
        out = np.empty((h, w, 4), dtype=np.uint8)
        out[..., :3] = np.clip(np.round(rgb_ * 255.0), 0, 255).astype(np.uint8)
        out[..., 3] = np.clip(np.round(a[..., 0] * 255.0), 0, 255).astype(np.uint8)
        out[out[..., 3] == 0] = 0
        return out
