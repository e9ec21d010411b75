# The two game fonts, taken from Debian font packages and renamed, with their licences beside them.
import os
import shutil

from fontTools.ttLib import TTCollection, TTFont

# Where each font comes from. A collection (.ttc) gives up its first face as a standalone TrueType
# file, so that every loader opens it without a face index.
SOURCES = {
    "fonts/hylxtj.ttf": {
        "package": "fonts-wqy-microhei",
        "path": "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
        "face": 0,
        "licence": "/usr/share/doc/fonts-wqy-microhei/copyright",
        "licence_name": "fonts/LICENSE-wqy-microhei.txt",
    },
    "fonts/hkhbt.ttf": {
        "package": "fonts-arphic-gkai00mp",
        "path": "/usr/share/fonts/truetype/arphic-gkai00mp/gkai00mp.ttf",
        "face": None,
        "licence": "/usr/share/doc/fonts-arphic-gkai00mp/copyright",
        "licence_name": "fonts/LICENSE-arphic-gkai00mp.txt",
    },
}


def source_files():
    """Every file outside the tree the fonts are made from (for build dependencies)."""
    out = []
    for s in SOURCES.values():
        out += [s["path"], s["licence"]]
    return out


def install(root):
    """Writes the fonts and licences under root; returns manifest entries."""
    os.makedirs(os.path.join(root, "fonts"), exist_ok=True)
    info = {}
    for name, s in sorted(SOURCES.items()):
        dst = os.path.join(root, name)
        if s["face"] is None:
            shutil.copyfile(s["path"], dst)
        else:
            # timestamps and bounding boxes are kept as they are so that the file is the same every run
            face = TTCollection(s["path"]).fonts[s["face"]]
            face.recalcTimestamp = False
            face.recalcBBoxes = False
            face.save(dst, reorderTables=True)
        shutil.copyfile(s["licence"], os.path.join(root, s["licence_name"]))
        family = TTFont(dst, lazy=True)["name"].getDebugName(1)
        info[name] = {"family": family, "package": s["package"], "licence": s["licence_name"],
                      "bytes": os.path.getsize(dst)}
    return info
