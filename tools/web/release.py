#!/usr/bin/env python3
"""Makes the release of the built web page for any static host:
  DIST/index.html            the page (relative URLs only), its table naming the files below;
  DIST/sw.js                 the service worker that keeps the release for offline play;
  DIST/NAME.HASH.EXT         every other file under a name with its content's hash (cached for good);
  FILE.br and FILE.gz        beside every compressible file, for a host that sends them as they are;
and ZIP, the whole folder as one archive (what a game portal takes)."""
import argparse
import gzip
import hashlib
import json
import re
import shutil
import subprocess
import sys
import zipfile
from pathlib import Path

# Built files that are not part of the page.
NOT_SHIPPED = {"page.stamp", "index.html", "later.json", "menu.json"}
# What compresses (pictures and the icons are compressed already).
COMPRESSIBLE = {".html", ".js", ".wasm", ".data", ".json", ".webmanifest", ".svg", ".txt"}
FILES_TAG = re.compile(r'(<script type="application/json" id="files">)(.*?)(</script>)', re.S)
# The screen a picture package is for.
PACKAGE_ART = {"%s-%s.%s" % (package, art, kind): "standard" if art == "sd" else "hd"
               for package in ("assets", "menu", "later") for art in ("sd", "hd") for kind in ("js", "data")}


def hashed_name(name, data):
    stem, dot, extension = name.rpartition(".")
    return "%s.%s.%s" % (stem, hashlib.sha256(data).hexdigest()[:10], extension)


def compress(path):
    data = path.read_bytes()
    subprocess.run(["brotli", "--best", "--force", "--output=%s.br" % path, str(path)], check=True)
    with open(str(path) + ".gz", "wb") as raw, gzip.GzipFile(filename="", mode="wb", fileobj=raw,
                                                               compresslevel=9, mtime=0) as out:
        out.write(data)


def replace_links(html, names):
    """Every href and src naming a file of the page names its hashed file instead."""
    return re.sub(r'\b(href|src)="([^"]*)"', lambda m: '%s="%s"' % (m.group(1), names.get(m.group(2), m.group(2))),
                  html)


def manifest_with(data, names):
    manifest = json.loads(data)
    for icon in manifest.get("icons", []):
        icon["src"] = names[icon["src"]]
    return (json.dumps(manifest, indent=1) + "\n").encode()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--page", required=True, type=Path, help="the built page (build-web/page)")
    parser.add_argument("--dist", required=True, type=Path)
    parser.add_argument("--zip", required=True, type=Path)
    parser.add_argument("--worker", required=True, type=Path, help="the service worker's template")
    parser.add_argument("--store", default="", help="the store page the game's store button opens")
    args = parser.parse_args()
    for tool in ("brotli",):
        if not shutil.which(tool):
            sys.exit("release: %s is needed (apt-get install %s)" % (tool, tool))
    if args.dist.exists():
        shutil.rmtree(args.dist)
    args.dist.mkdir(parents=True)

    names = {}
    sources = sorted(path for path in args.page.iterdir() if path.is_file() and path.name not in NOT_SHIPPED)
    # the manifest names the icons, so it is hashed after them
    sources.sort(key=lambda path: path.suffix == ".webmanifest")
    for path in sources:
        data = path.read_bytes()
        if path.suffix == ".webmanifest":
            data = manifest_with(data, names)
        names[path.name] = hashed_name(path.name, data)
        (args.dist / names[path.name]).write_bytes(data)

    index = (args.page / "index.html").read_text()
    found = FILES_TAG.search(index)
    if not found:
        sys.exit("release: %s has no table of files" % (args.page / "index.html"))
    table = json.loads(found.group(2).replace("<\\/", "</"))
    for name, entry in table["files"].items():
        entry["url"] = names[name]
        entry["size"] = (args.dist / names[name]).stat().st_size
    files = {name: [hashed, PACKAGE_ART.get(name, "")] for name, hashed in sorted(names.items())}
    # (a new page or worker is a new release too)
    mark = json.dumps(files, sort_keys=True) + index + args.worker.read_text() + args.store
    release = "zorvant-" + hashlib.sha256(mark.encode()).hexdigest()[:12]
    table["worker"] = "sw.js"
    table["release"] = release
    if args.store:
        table["store"] = args.store
    data = json.dumps(table, sort_keys=True, separators=(",", ":")).replace("</", "<\\/")
    head, _, body = index.partition(found.group(0))
    index = replace_links(head, names) + found.group(1) + data + found.group(3) + body
    (args.dist / "index.html").write_text(index)
    worker = args.worker.read_text().replace('"__RELEASE__"', json.dumps(release))
    worker = worker.replace("__FILES__", json.dumps(files, sort_keys=True, indent=1))
    (args.dist / "sw.js").write_text(worker)

    for path in sorted(args.dist.iterdir()):
        if path.suffix in COMPRESSIBLE:
            compress(path)
    args.zip.parent.mkdir(parents=True, exist_ok=True)
    with zipfile.ZipFile(args.zip, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        for path in sorted(args.dist.iterdir()):
            if path.suffix in (".br", ".gz"):
                continue
            info = zipfile.ZipInfo(path.name, date_time=(2000, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            archive.writestr(info, path.read_bytes())
    print("web release: %s (%s, %d files), %s" % (args.dist, release, len(names) + 2, args.zip))


if __name__ == "__main__":
    main()
