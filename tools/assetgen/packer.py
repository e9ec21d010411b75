# Rectangle packing for sprite sheets: MaxRects with the best-short-side-fit rule.
# No Debian package provides a packer, so this small one is kept here.


class MaxRects:
    """Places rectangles without overlap inside a bin of fixed size; no rotation."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.free = [(0, 0, width, height)]
        self.used = []

    def insert(self, w, h):
        """Top-left (x, y) of a new w x h rectangle, or None when it does not fit."""
        best = None
        for (fx, fy, fw, fh) in self.free:
            if w <= fw and h <= fh:
                short = min(fw - w, fh - h)
                long_ = max(fw - w, fh - h)
                key = (short, long_, fy, fx)
                if best is None or key < best[0]:
                    best = (key, fx, fy)
        if best is None:
            return None
        x, y = best[1], best[2]
        self._place((x, y, w, h))
        return x, y

    def _place(self, r):
        rx, ry, rw, rh = r
        out = []
        for f in self.free:
            fx, fy, fw, fh = f
            if rx >= fx + fw or rx + rw <= fx or ry >= fy + fh or ry + rh <= fy:
                out.append(f)
                continue
            if rx > fx:
                out.append((fx, fy, rx - fx, fh))
            if rx + rw < fx + fw:
                out.append((rx + rw, fy, fx + fw - rx - rw, fh))
            if ry > fy:
                out.append((fx, fy, fw, ry - fy))
            if ry + rh < fy + fh:
                out.append((fx, ry + rh, fw, fy + fh - ry - rh))
        # drop free rectangles contained in others
        pruned = []
        for i, a in enumerate(out):
            contained = False
            for j, b in enumerate(out):
                if i != j and a[0] >= b[0] and a[1] >= b[1] and a[0] + a[2] <= b[0] + b[2] \
                        and a[1] + a[3] <= b[1] + b[3] and (a != b or i > j):
                    contained = True
                    break
            if not contained:
                pruned.append(a)
        self.free = pruned
        self.used.append(r)


def pack(sizes, max_side):
    """Positions for (w, h) sizes in the smallest power-of-two bin that holds them all.

    Returns (bin_w, bin_h, [(x, y), ...]) in the order of `sizes`; raises ValueError when even
    max_side x max_side is too small. Larger rectangles are placed first for a tight fit.
    """
    order = sorted(range(len(sizes)), key=lambda i: (-sizes[i][1], -sizes[i][0], i))
    area = sum(w * h for w, h in sizes)
    candidates = []
    side = 16
    while side <= max_side:
        candidates.append(side)
        side *= 2
    bins = sorted({(w, h) for w in candidates for h in candidates if w * h >= area and max(w, h) <= 2 * min(w, h)},
                  key=lambda b: (b[0] * b[1], b[1], b[0]))
    for bw, bh in bins:
        if any(w > bw or h > bh for w, h in sizes):
            continue
        mr = MaxRects(bw, bh)
        pos = [None] * len(sizes)
        ok = True
        for i in order:
            p = mr.insert(*sizes[i])
            if p is None:
                ok = False
                break
            pos[i] = p
        if ok:
            return bw, bh, pos
    raise ValueError("rectangles do not fit in %d x %d" % (max_side, max_side))
