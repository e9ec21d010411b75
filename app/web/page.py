#!/usr/bin/env python3
"""Makes the web page's downloads from the generated assets, in file packages:
  assets.js/.data     what every screen needs before the game starts (boot.txt names it): the two fonts,
                      cut down to the characters the game can draw (both languages' texts, the labels,
                      the game code's literals and printable ASCII for the numbers and labels built at
                      run time) and the effect of the buttons;
  assets-sd.js/.data  the standard pictures the game starts with (the credit's);
  assets-hd.js/.data  their "hd" twins (every standard picture has one, so a screen takes one of the
                      two, chosen by the page);
  menu*.js/.data      the same three for the sheets and pictures the launch loads for the menu
                      (boot.txt's "menu:" part), which come while the game starts: its first frame
                      waits for them;
  later*.js/.data     the same three for everything else (the songs, the pictures of the other screens
                      and the games), which the page fetches in the background;
and index.html with the table of its downloads (names and sizes), the web app manifest and its icons
(drawn by the asset generator). Pictures are deflated again, harder (optipng, the same pixels and colour type): a
quarter less to download. The songs are the asset generator's encoding for a phone's speaker (half the
bytes), each as long as the game's own to the frame."""
import argparse
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
from pathlib import Path

# Files of the asset directory the game never opens.
NOT_SHIPPED = {"manifest.json", "contact_sheet.png"}
# Layout characters, never drawn as glyphs.
LAYOUT = {"\n", "\t", "\r", "\0"}


def drawable_characters(source):
    """Every character the game can draw."""
    sys.path.insert(0, str(source / "tools" / "checks"))
    import common  # the asset checks' own reading of the texts and the game code

    chars = {chr(code) for code in range(0x20, 0x7F)}
    texts = common.load_texts()
    for row in texts["table"]:
        for lang in ("en", "zh"):
            for text in row[lang]:
                chars.update(text)
    for text in texts["labels"]:
        chars.update(text)
    for path in common.source_files(str(source), dirs=("Classes", "engine")):
        with open(path, encoding="utf-8", errors="replace") as f:
            for _, literal in common.string_literals(f.read()):
                chars.update(literal)
    return chars - LAYOUT


def subset_font(path, target, chars):
    """The font with only the glyphs of `chars`; outlines, hinting, metrics, kerning and layout
    features of those glyphs are kept, so text measures and draws as with the whole font."""
    import logging

    from fontTools import subset
    from fontTools.ttLib import TTFont

    # tables it cannot cut (the Kai's old 'mort' shaping table, which nothing here reads) are dropped
    logging.getLogger("fontTools.subset").setLevel(logging.ERROR)

    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.name_legacy = True
    options.legacy_kern = True
    options.notdef_outline = True
    options.hinting = True
    options.recalc_timestamp = False
    options.recalc_bounds = False
    font = TTFont(str(path), recalcTimestamp=False, recalcBBoxes=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(ord(ch) for ch in chars))
    subsetter.subset(font)
    font.save(str(target))


def recompress(paths):
    """Deflates the PNG files again with optipng's harder trials, keeping pixels and colour type."""
    def one(path):
        subprocess.run(["optipng", "-quiet", "-o2", "-nx", str(path)], check=True)

    with concurrent.futures.ThreadPoolExecutor(max_workers=min(6, os.cpu_count() or 1)) as pool:
        list(pool.map(one, paths))


# MPEG-1 layer III bit rates (kbit/s) by index.
BIT_RATES = (0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0)


def audio_frames(path):
    """The audio frames of an MP3 file of the asset generator's (MPEG-1 layer III, mono, 44.1 kHz), its
    encoder's Info frame left out: what the game's length of a song counts."""
    data = path.read_bytes()
    at = count = 0
    while at + 4 <= len(data) and data[at] == 0xFF and data[at + 1] & 0xE0 == 0xE0:
        length = 144000 * BIT_RATES[data[at + 2] >> 4] // 44100 + (data[at + 2] >> 1 & 1)
        if at == 0 and data[at + 21:at + 25] in (b"Info", b"Xing"):
            count -= 1
        at, count = at + length, count + 1
    return count


def web_songs(source, assets, out):
    """The songs encoded for the page, by their names below the asset directory; each must last as long
    as the game's own (songs time the games' moments, and a campaign in the page plays as natively)."""
    if out.exists():
        shutil.rmtree(out)
    subprocess.run([sys.executable, "-B", str(source / "tools" / "generate_assets.py"), "--web-songs", str(out)],
                   check=True)
    songs = {path.relative_to(out): path for path in sorted(out.rglob("*.mp3"))}
    for relative, path in songs.items():
        if audio_frames(path) != audio_frames(assets / relative) or audio_frames(path) == 0:
            sys.exit("page: the page's %s has %d audio frames, the game's %d" %
                     (relative, audio_frames(path), audio_frames(assets / relative)))
    return songs


def stage(assets, out, wanted, chars, songs):
    """Copies the files `wanted(relative path)` accepts into `out` (the game's paths below /assets)."""
    if out.exists():
        shutil.rmtree(out)
    pictures = []
    for path in sorted(assets.rglob("*")):
        if not path.is_file():
            continue
        relative = path.relative_to(assets)
        if relative.parts[0] in NOT_SHIPPED or not wanted(relative):
            continue
        target = out / relative
        target.parent.mkdir(parents=True, exist_ok=True)
        if relative.suffix == ".ttf":
            subset_font(path, target, chars)
        else:
            shutil.copyfile(songs.get(relative, path), target)
            if relative.suffix == ".png":
                pictures.append(target)
    recompress(pictures)


def pack(packager, staged, page, name):
    # the packager's advice lines are printed only when it fails
    done = subprocess.run([sys.executable, packager, str(page / (name + ".data")),
                           "--preload", "%s@/assets" % staged, "--js-output=%s" % (page / (name + ".js"))],
                          cwd=page, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        sys.exit("file packager failed for %s:\n%s" % (name, done.stderr))


# The page's colours (index.html's and the icons').
THEME = "#28221e"
MANIFEST = {
    "name": "Zorvant",
    "short_name": "Zorvant",
    "description": "Seven quick touch games around the hero ZIB: dodge, throw, shield and rescue.",
    "id": "./",
    "start_url": "./",
    "scope": "./",
    "display": "fullscreen",
    "orientation": "landscape",
    "theme_color": THEME,
    "background_color": THEME,
    "icons": [
        {"src": "icon-192.png", "sizes": "192x192", "type": "image/png", "purpose": "any"},
        {"src": "icon-512.png", "sizes": "512x512", "type": "image/png", "purpose": "any"},
        {"src": "icon-maskable-512.png", "sizes": "512x512", "type": "image/png", "purpose": "maskable"},
    ],
}
# The packages, in the order the page needs them.
PACKAGES = ("assets", "menu", "later")
# The files index.html downloads (it picks one of the two picture packages).
DOWNLOADS = tuple("%s%s.%s" % (package, art, kind) for package in PACKAGES for art in ("", "-sd", "-hd")
                  for kind in ("js", "data")) + ("zorvant.js", "zorvant.wasm")
FILES_TAG = '<script type="application/json" id="files">{}</script>'


def write_index(page, template, table):
    """index.html from the template with the table of downloads (see release.py for a release's)."""
    text = template.read_text()
    if FILES_TAG not in text:
        sys.exit("%s has no %s" % (template, FILES_TAG))
    data = json.dumps(table, sort_keys=True, separators=(",", ":")).replace("</", "<\\/")
    (page / "index.html").write_text(text.replace(FILES_TAG, FILES_TAG.replace("{}", data)))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--assets", required=True, type=Path)
    parser.add_argument("--page", required=True, type=Path)
    parser.add_argument("--source", required=True, type=Path)
    parser.add_argument("--packager")
    parser.add_argument("--index", action="store_true", help="write only index.html (after the link)")
    args = parser.parse_args()
    args.page.mkdir(parents=True, exist_ok=True)
    if args.index:
        table = {"files": {name: {"url": name, "size": (args.page / name).stat().st_size}
                           for name in DOWNLOADS if (args.page / name).exists()},
                 "later": json.loads((args.page / "later.json").read_text()),
                 "menu": json.loads((args.page / "menu.json").read_text())}
        write_index(args.page, Path(__file__).with_name("index.html"), table)
        return
    if not args.packager:
        parser.error("--packager is needed")
    chars = drawable_characters(args.source)
    hd_twins = {p.relative_to(args.assets / "hd") for p in (args.assets / "hd").rglob("*") if p.is_file()}
    # boot.txt: the files the game starts with, then after a "menu:" line those the launch loads at its end
    lines = [line.strip() for line in Path(__file__).with_name("boot.txt").read_text().splitlines()
             if line.strip() and not line.startswith("#")]
    menu_line = lines.index("menu:") if "menu:" in lines else len(lines)
    start = {Path(line) for line in lines[:menu_line]}
    for_menu = {Path(line) for line in lines[menu_line + 1:]}

    def named(relative):
        return relative.relative_to("hd") if relative.parts[0] == "hd" else relative

    def booted(relative):
        return named(relative) in start or named(relative) in for_menu

    def common(relative):
        return relative.parts[0] != "hd" and relative not in hd_twins

    def standard(relative):
        return relative in hd_twins

    def hd(relative):
        return relative.parts[0] == "hd"

    parts = {"assets": lambda relative: named(relative) in start, "menu": lambda relative: named(relative) in for_menu,
             "later": lambda relative: not booted(relative)}
    packages = {name + art: (lambda part, kind: lambda relative: kind(relative) and part(relative))(part, kind)
                for name, part in parts.items() for art, kind in (("", common), ("-sd", standard), ("-hd", hd))}
    # the names that come after the game has started, as the game asks for them (an hd picture by its
    # standard name): those of the menu's part, then the rest
    shipped = [relative for relative in (path.relative_to(args.assets) for path in args.assets.rglob("*") if path.is_file())
               if relative.parts[0] not in NOT_SHIPPED]
    for name, part in (("menu", parts["menu"]), ("later", parts["later"])):
        names = sorted({str(named(relative)) for relative in shipped if part(relative)})
        (args.page / (name + ".json")).write_text(json.dumps(names) + "\n")
    work = args.page / "staging"
    songs = web_songs(args.source, args.assets, work / "songs")
    for name, wanted in packages.items():
        staged = work / name
        stage(args.assets, staged, wanted, chars, songs)
        for kind in ("js", "data"):
            (args.page / ("%s.%s" % (name, kind))).unlink(missing_ok=True)
        # (a part with no such files has no package)
        if staged.exists():
            pack(args.packager, staged, args.page, name)
    shutil.rmtree(work)
    subprocess.run([sys.executable, "-B", str(args.source / "tools" / "generate_assets.py"), "--web-icons",
                    str(args.page)], check=True)
    (args.page / "zorvant.webmanifest").write_text(json.dumps(MANIFEST, indent=1) + "\n")
    (args.page / "page.stamp").write_text("")


if __name__ == "__main__":
    os.environ.setdefault("PYTHONDONTWRITEBYTECODE", "1")
    main()
