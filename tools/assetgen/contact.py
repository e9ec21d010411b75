# The contact sheet: every frame of every sheet and every picture file, with its name, on one PNG.
# It is composed from the written standard-scale files, so it also shows what the game will load.
import os
import plistlib

from PIL import Image, ImageDraw, ImageFont

CELL_W, CELL_H, THUMB = 132, 124, 104
PIC_W, PIC_H = 264, 200
COLUMNS = 14
BG = (236, 238, 242, 255)
CHECK = (214, 218, 226, 255)


def _checker(w, h):
    im = Image.new("RGBA", (w, h), BG)
    d = ImageDraw.Draw(im)
    for y in range(0, h, 8):
        for x in range(0, w, 8):
            if (x // 8 + y // 8) % 2:
                d.rectangle([x, y, x + 7, y + 7], fill=CHECK)
    return im


def _fit(im, w, h):
    s = min(w / float(im.width), h / float(im.height), 2.0)
    if s != 1.0:
        im = im.resize((max(1, int(im.width * s)), max(1, int(im.height * s))), Image.LANCZOS)
    return im


def build(root, manifest, font_path, out_name="contact_sheet.png"):
    small = ImageFont.truetype(font_path, 11)
    big = ImageFont.truetype(font_path, 18)
    blocks = []  # (title, [(name, image)], cell size)
    for sheet in sorted(manifest["sheets"]):
        with open(os.path.join(root, sheet), "rb") as f:
            pl = plistlib.load(f)
        tex = Image.open(os.path.join(root, os.path.dirname(sheet), pl["texture"])).convert("RGBA")
        items = []
        for name in sorted(pl["frames"]):
            r = pl["frames"][name]
            items.append((name, tex.crop((r["x"], r["y"], r["x"] + r["w"], r["y"] + r["h"]))))
        blocks.append(("%s  (%d frames, %dx%d)" % (sheet, len(items), tex.width, tex.height), items, (CELL_W, CELL_H)))
    pics = [(n, Image.open(os.path.join(root, n)).convert("RGBA")) for n in sorted(manifest["pictures"])]
    blocks.append(("picture files (%d)" % len(pics), pics, (PIC_W, PIC_H)))

    width = COLUMNS * CELL_W + 20
    height = 10
    for _, items, (cw, ch) in blocks:
        cols = max(1, (width - 20) // cw)
        height += 34 + ((len(items) + cols - 1) // cols) * ch + 10
    sheet_img = Image.new("RGBA", (width, height), (255, 255, 255, 255))
    d = ImageDraw.Draw(sheet_img)
    y = 10
    for title, items, (cw, ch) in blocks:
        d.text((10, y), title, font=big, fill=(30, 30, 60, 255))
        y += 34
        cols = max(1, (width - 20) // cw)
        for k, (name, im) in enumerate(items):
            x0, y0 = 10 + (k % cols) * cw, y + (k // cols) * ch
            tw, th = cw - 8, ch - 24
            cell = _checker(tw, th)
            thumb = _fit(im, tw, th)
            cell.alpha_composite(thumb, ((tw - thumb.width) // 2, (th - thumb.height) // 2))
            sheet_img.paste(cell, (x0 + 4, y0))
            label = name if d.textlength(name, font=small) <= cw - 4 else "…" + name[-(len(name) * (cw - 10) // int(
                d.textlength(name, font=small) + 1)):]
            d.text((x0 + 4, y0 + th + 3), label, font=small, fill=(20, 20, 20, 255))
        y += ((len(items) + cols - 1) // cols) * ch + 10
    path = os.path.join(root, out_name)
    sheet_img.convert("RGB").save(path, format="PNG", optimize=False, compress_level=6)
    return path
