#!/usr/bin/env python3
"""Makes the web page's downloads from the generated assets: the standard pictures, sounds and fonts
in one file package, the "hd" pictures in another that the page fetches only for a screen that uses
them, and index.html."""
import argparse
import shutil
import subprocess
import sys
from pathlib import Path

# Files of the asset directory the game never opens.
NOT_SHIPPED = {"manifest.json", "contact_sheet.png"}


def stage(assets, out, hd):
    """Copies what one package holds into `out` (the game's paths below /assets)."""
    if out.exists():
        shutil.rmtree(out)
    for path in sorted(assets.rglob("*")):
        if not path.is_file():
            continue
        relative = path.relative_to(assets)
        if relative.parts[0] in NOT_SHIPPED or (relative.parts[0] == "hd") != hd:
            continue
        if relative.name.startswith("LICENSE"):
            continue
        target = out / relative
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(path, target)


def pack(packager, staged, page, name):
    # the packager's advice lines are printed only when it fails
    done = subprocess.run([sys.executable, packager, str(page / (name + ".data")),
                           "--preload", "%s@/assets" % staged, "--js-output=%s" % (page / (name + ".js"))],
                          cwd=page, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        sys.exit("file packager failed for %s:\n%s" % (name, done.stderr))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--assets", required=True, type=Path)
    parser.add_argument("--page", required=True, type=Path)
    parser.add_argument("--source", required=True, type=Path)
    parser.add_argument("--packager", required=True)
    args = parser.parse_args()
    args.page.mkdir(parents=True, exist_ok=True)
    work = args.page / "staging"
    for name, hd in (("assets", False), ("assets-hd", True)):
        staged = work / name
        stage(args.assets, staged, hd)
        pack(args.packager, staged, args.page, name)
    shutil.rmtree(work)
    shutil.copyfile(Path(__file__).with_name("index.html"), args.page / "index.html")
    (args.page / "page.stamp").write_text("")


if __name__ == "__main__":
    main()
