# The two game fonts, taken from Debian font packages and renamed, with their licences beside them.
import os
import shutil

from fontTools.ttLib import TTCollection, TTFont

from . import latin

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
        # The Kai's own Latin is fixed-width at half an em: English ran past the text boxes. Its ASCII
        # and Latin letters come from DejaVu Sans Condensed, whose widths are those of common text
        # sans faces (plain DejaVu Sans is as wide as the Kai's half em). Bitstream Vera licence:
        # modification allowed under another name, notices kept.
        "latin": {
            "package": "fonts-dejavu-extra",
            "path": "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf",
            "licence": "/usr/share/doc/fonts-dejavu-extra/copyright",
            "licence_name": "fonts/LICENSE-dejavu.txt",
            "copyright": "Copyright (c) 2003 by Bitstream, Inc. All Rights Reserved. Bitstream Vera is a "
                         "trademark of Bitstream, Inc. DejaVu changes are in public domain.",
        },
        "family": "Zorvant Kai",
        # the date of the change the licence asks to be noted in the file (fixed: same bytes every run)
        "changed": "2026-12-23",
    },
}


def source_files():
    """Every file outside the tree the fonts are made from, with its Debian package: [(path, package)]."""
    out = []
    for s in SOURCES.values():
        for part in (s, s.get("latin")):
            if part:
                out += [(part["path"], part["package"]), (part["licence"], part["package"])]
    return out


def _merged(s, dst):
    """The CJK font with the Latin font's letters; returns what the merge did."""
    latin.quiet_loading()
    # the timestamp is kept so that the file is the same every run; bounding boxes are not recounted
    # over all seven thousand glyphs (seconds), the merge widens the summaries for its own glyphs
    cjk = TTFont(s["path"], recalcTimestamp=False, recalcBBoxes=False)
    src = TTFont(s["latin"]["path"])
    done = latin.merge(cjk, src)
    how = "ASCII and the Latin letters replaced with %s glyphs, scaled %.4f and raised %d units onto the " \
          "capitals of %s; renamed %s" % (src["name"].getDebugName(1), done["scale"], done["shift"],
                                         cjk["name"].getDebugName(1), s["family"])
    latin.label(cjk, s["family"], s["changed"], how, s["latin"]["copyright"])
    cjk.save(dst, reorderTables=True)
    return done


def install(root):
    """Writes the fonts and licences under root; returns manifest entries."""
    os.makedirs(os.path.join(root, "fonts"), exist_ok=True)
    info = {}
    for name, s in sorted(SOURCES.items()):
        dst = os.path.join(root, name)
        licences = [(s["licence"], s["licence_name"])]
        merged = None
        if "latin" in s:
            merged = _merged(s, dst)
            licences.append((s["latin"]["licence"], s["latin"]["licence_name"]))
        elif s["face"] is None:
            shutil.copyfile(s["path"], dst)
        else:
            # timestamps and bounding boxes are kept as they are so that the file is the same every run
            face = TTCollection(s["path"]).fonts[s["face"]]
            face.recalcTimestamp = False
            face.recalcBBoxes = False
            face.save(dst, reorderTables=True)
        for src, licence_name in licences:
            shutil.copyfile(src, os.path.join(root, licence_name))
        family = TTFont(dst, lazy=True)["name"].getDebugName(1)
        info[name] = {"family": family, "package": s["package"], "licences": [n for _, n in licences],
                      "bytes": os.path.getsize(dst)}
        if merged:
            info[name]["latin"] = dict(merged, package=s["latin"]["package"])
    return info
