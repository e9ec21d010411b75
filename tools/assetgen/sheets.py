# Sprite sheets and picture files: draws the frames, packs them, writes both scales.
# A sheet is an XML property list beside its PNG texture; the hd copy has the same layout at twice
# the pixels, so a frame measures the same in points at either scale.
import os
import plistlib
import struct
import zlib

import numpy as np

from . import art, packer

# Per frame, in standard pixels: copied edge pixels around it, then empty space before the next.
EXTRUDE = 1
GAP = 1
# The largest texture side at hd (pixels); standard textures are half of it.
MAX_HD_SIDE = 2048
SCALES = {1: "", 2: "hd"}


def save_png(path, pixels):
    """Writes RGBA pixels as a PNG with no row filter at zlib's best level: on flat art that is smaller
    than adaptive filtering and decodes faster (no per-row unfiltering). No metadata chunks: the same
    pixels always give the same bytes."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    height, width = pixels.shape[:2]
    rows = np.zeros((height, width * 4 + 1), dtype=np.uint8)  # each row starts with filter type 0
    rows[:, 1:] = np.ascontiguousarray(pixels, dtype=np.uint8).reshape(height, width * 4)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA, not interlaced
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(rows.tobytes(), 9)) + chunk(b"IEND", b""))


def _extrude(tex, x, y, w, h, e):
    """Copies the frame's edge rows and columns outwards by e pixels (corners included)."""
    if e <= 0:
        return
    top, bottom = max(0, y - e), min(tex.shape[0], y + h + e)
    left, right = max(0, x - e), min(tex.shape[1], x + w + e)
    tex[top:y, x:x + w] = tex[y:y + 1, x:x + w]
    tex[y + h:bottom, x:x + w] = tex[y + h - 1:y + h, x:x + w]
    tex[top:bottom, left:x] = tex[top:bottom, x:x + 1]
    tex[top:bottom, x + w:right] = tex[top:bottom, x + w - 1:x + w]


def build_sheet(root, sheet_path, frames):
    """Draws and writes one sheet at both scales. frames: [(name, entry, index)]. Returns its manifest part."""
    drawn = []
    for name, entry, index in frames:
        canvas = art.render(entry, index)
        drawn.append((name, entry, {1: canvas.pixels(1), 2: canvas.pixels(2)}))
    cell = [(int(e.w) + 2 * EXTRUDE + GAP, int(e.h) + 2 * EXTRUDE + GAP) for _, e, _ in drawn]
    bw, bh, pos = packer.pack(cell, MAX_HD_SIDE // 2)
    texture_name = os.path.basename(sheet_path).replace(".plist", ".png")
    out = {"texture": os.path.join(os.path.dirname(sheet_path), texture_name), "frames": {},
           "size": [bw, bh]}
    for scale, sub in SCALES.items():
        tex = np.zeros((bh * scale, bw * scale, 4), dtype=np.uint8)
        plist_frames = {}
        for (name, entry, px), (cx, cy) in zip(drawn, pos):
            x, y = (cx + EXTRUDE) * scale, (cy + EXTRUDE) * scale
            img = px[scale]
            h, w = img.shape[:2]
            tex[y:y + h, x:x + w] = img
            _extrude(tex, x, y, w, h, EXTRUDE * scale)
            plist_frames[name] = {"x": x, "y": y, "w": w, "h": h, "rotated": False, "offsetX": 0, "offsetY": 0,
                                  "sourceW": w, "sourceH": h}
        base = os.path.join(root, sub, os.path.dirname(sheet_path))
        save_png(os.path.join(base, texture_name), tex)
        with open(os.path.join(base, os.path.basename(sheet_path)), "wb") as f:
            plistlib.dump({"texture": texture_name, "scale": float(scale), "frames": plist_frames}, f,
                          fmt=plistlib.FMT_XML, sort_keys=True)
    for name, entry, px in drawn:
        out["frames"][name] = {"w": int(entry.w), "h": int(entry.h)}
    return out


def build_picture(root, entry):
    """Draws and writes one picture file at both scales. Returns its manifest part."""
    canvas = art.render(entry, 0)
    for scale, sub in SCALES.items():
        save_png(os.path.join(root, sub, entry.name), canvas.pixels(scale))
    return {"w": int(entry.w), "h": int(entry.h)}
