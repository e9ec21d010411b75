#!/usr/bin/python3
# Writes the machine-readable (DEP-5) copyright file of both packages to stdout: the game under the
# Expat licence (LICENSE at the root), each font under the licence of the Debian package it comes from,
# with the licence texts taken from those packages' copyright files as the build copied them.
#   tools/package_copyright.py FONTS_DIR
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FORMAT = "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
FONTS = "usr/share/games/zorvant/fonts/"


def paragraphs(text):
    """The DEP-5 paragraphs of a copyright file, each a dict of field name to value (lines joined)."""
    out = []
    for block in re.split(r"\n\s*\n", text.strip()):
        fields, name = {}, None
        for line in block.splitlines():
            if line[:1] in (" ", "\t") and name:
                fields[name] += "\n" + line
            elif ":" in line:
                name, value = line.split(":", 1)
                fields[name.strip()] = value.strip()
        out.append(fields)
    return out


def dep5(path):
    """Copyright of the upstream files, and the text of every licence named, of a DEP-5 file."""
    with open(path, encoding="utf-8") as f:
        found = paragraphs(f.read())
    licences = {}
    copyright = None
    for p in found:
        if "License" not in p:
            continue
        name, _, body = p["License"].partition("\n")
        if body.strip():
            licences[name.strip()] = body
        if p.get("Files") == "*":
            copyright = p.get("Copyright")
    return copyright, licences


def arphic(path):
    """The Arphic Public License as the font package quotes it (not a DEP-5 file)."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    start = text.index("ARPHIC PUBLIC LICENSE")
    end = text.index("=" * 20, start)
    return "\n".join(" " + line.rstrip() if line.strip() else " ." for line in text[start:end].strip().splitlines())


def expat():
    """The game's licence, from LICENSE: its copyright line and its text."""
    with open(os.path.join(ROOT, "LICENSE"), encoding="utf-8") as f:
        lines = f.read().strip().splitlines()
    holder = next(l for l in lines if l.startswith("Copyright"))
    body = lines[lines.index(holder) + 1:]
    while body and not body[0].strip():
        body.pop(0)
    text = "\n".join(" " + l.rstrip() if l.strip() else " ." for l in body)
    return re.sub(r"^Copyright\s+(\(c\)\s*)?", "", holder), text


def main():
    fonts = sys.argv[1]
    wqy_copyright, wqy = dep5(os.path.join(fonts, "LICENSE-wqy-microhei.txt"))
    dejavu_copyright, dejavu = dep5(os.path.join(fonts, "LICENSE-dejavu.txt"))
    holder, game = expat()
    wqy_licence = "Apache-2.0 or GPL-3+ with Font exception"
    stanzas = [
        "Format: %s\nUpstream-Name: Zorvant" % FORMAT,
        "Files: *\nCopyright: %s\nLicense: Expat\nComment: The game, its engine, and its pictures, sprite sheets,"
        " icons and sounds,\n drawn and composed by the build's asset generator." % holder,
        "Files: %shkhbt.ttf\nCopyright: 1999, Arphic Technology Co., Ltd.\n %s\nLicense: Arphic-1999 and "
        "bitstream-vera\nComment: AR PL KaitiM GB of fonts-arphic-gkai00mp with its ASCII and Latin letters "
        "taken\n from DejaVu Sans Condensed of fonts-dejavu-extra, renamed \"Zorvant Kai\" as the\n Bitstream Vera "
        "licence asks." % (FONTS, dejavu_copyright),
        "Files: %shylxtj.ttf\nCopyright: %s\nLicense: %s\nComment: A link to wqy-microhei.ttc of "
        "fonts-wqy-microhei, whose first face is the\n game's number font." % (FONTS, wqy_copyright, wqy_licence),
        "License: Expat\n" + game,
        "License: Arphic-1999\n" + arphic(os.path.join(fonts, "LICENSE-arphic-gkai00mp.txt")),
        "License: bitstream-vera\n" + dejavu["bitstream-vera"],
    ]
    for name in ("Apache-2.0", "GPL-3+ with Font exception"):
        stanzas.append("License: %s\n%s" % (name, wqy[name]))
    sys.stdout.write("\n\n".join(stanzas) + "\n")


if __name__ == "__main__":
    main()
