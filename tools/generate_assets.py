#!/usr/bin/python3
# Makes every asset the game names into one directory: sheets and pictures (standard and hd),
# fonts, sounds, manifest.json and contact_sheet.png. Same inputs, same bytes. With --icons DIR it draws
# only the desktop icons (DIR/hicolor/NxN/apps/zorvant.png), which the package installs; with
# --web-icons DIR only the web page's icons, with --web-songs DIR only the page's songs (DIR/snd/*.mp3,
# encoded for a phone's speaker). With --inputs it checks what it reads from outside the
# tree and prints those files (the build's dependencies).
import argparse
import fcntl
import importlib.util
import json
import multiprocessing
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

# What the generator runs and imports from outside the tree, with the Debian package of each.
PROGRAMS = {"lame": "lame"}
MODULES = {"PIL": "python3-pil", "numpy": "python3-numpy", "fontTools": "python3-fonttools"}


def _missing(what, package):
    sys.exit("generate_assets: missing %s: install the Debian package %s (tools/install-deps.sh play "
             "installs all the build needs)" % (what, package))


for _module, _package in MODULES.items():
    if importlib.util.find_spec(_module) is None:
        _missing("the Python module %s" % _module, _package)

from assetgen import catalogue, contact, fonts, icons, kit, music, sheets  # noqa: E402


def check_outside():
    """Stops with the Debian package to install when a program or file from outside the tree is missing."""
    for program, package in PROGRAMS.items():
        if shutil.which(program) is None:
            _missing("the program %s" % program, package)
    for path, package in fonts.source_files():
        if not os.path.isfile(path):
            _missing(path, package)

# rough drawing cost per entry kind, so that the slowest jobs start first
COST = {"picture": 6.0, "sound": 4.0}


def _set_fonts(root):
    kit.FONTS["title"] = os.path.join(root, "fonts/hylxtj.ttf")
    kit.FONTS["text"] = os.path.join(root, "fonts/hkhbt.ttf")


def _run(job):
    kind, name, root = job
    _set_fonts(root)
    cat = catalogue.load()
    if kind == "sheet":
        return kind, name, sheets.build_sheet(root, name, cat.frames_of_sheet(name))
    entry = next(e for e in cat.entries if e.kind == kind and e.name == name)
    if kind == "picture":
        return kind, name, sheets.build_picture(root, entry)
    return kind, name, music.build_sound(root, entry)


def jobs_for(cat, root):
    jobs = []
    for s in cat.sheets():
        area = sum(e.w * e.h for _, e, _ in cat.frames_of_sheet(s.name))
        jobs.append((area / 2000.0, ("sheet", s.name, root)))
    for e in cat.of_kind("picture"):
        jobs.append((COST["picture"] * e.w * e.h / (480 * 320), ("picture", e.name, root)))
    for e in cat.of_kind("sound"):
        jobs.append((COST["sound"] * e.w / 30.0, ("sound", e.name, root)))
    jobs.sort(key=lambda j: (-j[0], j[1][1]))
    return [j for _, j in jobs]


def generate(out, workers):
    started = time.time()
    cat = catalogue.load()
    tmp = out.rstrip("/") + ".partial"
    shutil.rmtree(tmp, ignore_errors=True)
    os.makedirs(tmp)
    manifest = {"fonts": fonts.install(tmp), "sheets": {}, "frames": {}, "pictures": {}, "sounds": {},
                "window_icon": icons.build_window_icon(tmp)}
    _set_fonts(tmp)
    todo = jobs_for(cat, tmp)
    if workers > 1:
        with multiprocessing.get_context("fork").Pool(workers) as pool:
            results = pool.map(_run, todo, chunksize=1)
    else:
        results = [_run(j) for j in todo]
    for kind, name, info in results:
        if kind == "sheet":
            frames = info.pop("frames")
            manifest["sheets"][name] = {"texture": info["texture"], "frames": len(frames), "size": info["size"]}
            for fname, fi in frames.items():
                manifest["frames"][fname] = {"sheet": name, "w": fi["w"], "h": fi["h"]}
        elif kind == "picture":
            manifest["pictures"][name] = info
        else:
            manifest["sounds"][name] = info
    manifest["sequences"] = {e.name + ("@%d" % e.first if e.first != 1 else ""): {"first": e.first, "count": e.count}
                             for e in cat.of_kind("seq")}
    with open(os.path.join(tmp, "manifest.json"), "w", encoding="utf-8") as f:
        json.dump(manifest, f, indent=1, sort_keys=True, ensure_ascii=False)
        f.write("\n")
    contact.build(tmp, manifest, kit.FONTS["title"])
    shutil.rmtree(out, ignore_errors=True)
    os.rename(tmp, out)
    return time.time() - started


def _web_song(job):
    root, name = job
    entry = next(e for e in catalogue.load().entries if e.kind == "sound" and e.name == name)
    music.build_sound(root, entry, lame=music.WEB_SONG_LAME)


def build_web_songs(root, workers):
    names = [e.name for e in catalogue.load().of_kind("sound") if e.art.startswith("song:")]
    with multiprocessing.get_context("fork").Pool(min(workers, len(names))) as pool:
        pool.map(_web_song, [(root, name) for name in names], chunksize=1)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out", help="asset directory to (re)create")
    ap.add_argument("--icons", help="write only the desktop icons, under DIR/hicolor")
    ap.add_argument("--web-icons", help="write only the web page's icons, into DIR")
    ap.add_argument("--web-songs", help="write only the web page's songs, into DIR/snd")
    ap.add_argument("--jobs", type=int, default=0, help="worker processes (default: usable cores, at most 8)")
    ap.add_argument("--stamp", help="file touched when everything has been written")
    ap.add_argument("--inputs", action="store_true", help="check and print the files read from outside the tree")
    args = ap.parse_args()
    if args.inputs:
        check_outside()
        print("\n".join(path for path, _ in fonts.source_files()))
        return
    if args.icons:
        icons.build(args.icons)
        return
    if args.web_icons:
        icons.build_web(args.web_icons)
        return
    workers = args.jobs or min(8, len(os.sched_getaffinity(0)))
    if args.web_songs:
        check_outside()
        build_web_songs(args.web_songs, workers)
        return
    if not args.out:
        ap.error("--out, --icons, --web-icons, --web-songs or --inputs is needed")
    check_outside()
    out = os.path.abspath(args.out)
    # Build trees may share one asset directory: two builds at once take turns instead of mixing
    # their files.
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out.rstrip("/") + ".lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        took = generate(out, workers)
    if args.stamp:
        with open(args.stamp, "w") as f:
            f.write("assets generated\n")
    print("assets: %s (%.1f s, %d workers)" % (args.out, took, workers))


if __name__ == "__main__":
    main()
