# Gives a CJK font the proportional Latin letters of another font: the Kai text font's own Latin is
# fixed-width at half an em, so English texts ran past the boxes that the Chinese texts fit.
import logging
import unicodedata

from fontTools.pens.recordingPen import DecomposingRecordingPen
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen

# the Kai font's Latin sizes are measured on this letter
REFERENCE = "H"
# the Latin-1 and Latin Extended-A symbols (degree, times, middle dot ...) stay full-width: Chinese
# typesetting uses them; only letters are taken from there
EXTRA_BLOCK = range(0xA0, 0x180)


def quiet_loading():
    """The Kai font's glyf table has four bytes of padding more than its loca says; fontTools warns
    about that on every load, though nothing is lost."""
    logging.getLogger("fontTools.ttLib.tables._g_l_y_f").setLevel(logging.ERROR)


def taken_code_points(latin):
    """Printable ASCII, the no-break space and the Latin letters the Latin font has."""
    cmap = latin.getBestCmap()
    wanted = list(range(0x20, 0x7F)) + [0xA0]
    wanted += [cp for cp in EXTRA_BLOCK if unicodedata.category(chr(cp)).startswith("L")]
    return [cp for cp in wanted if cp in cmap]


def _bounds(font, name):
    glyph = font["glyf"][name]
    glyph.recalcBounds(font["glyf"])
    return glyph.xMin, glyph.yMin, glyph.xMax, glyph.yMax


def placement(cjk, latin):
    """Scale and vertical shift (font units) that put the Latin capitals exactly where the CJK font's
    own capitals stand: same baseline and cap height, so mixed lines keep their look."""
    ref_cjk = _bounds(cjk, cjk.getBestCmap()[ord(REFERENCE)])
    ref_latin = _bounds(latin, latin.getBestCmap()[ord(REFERENCE)])
    scale = (ref_cjk[3] - ref_cjk[1]) / float(ref_latin[3] - ref_latin[1])
    return scale, ref_cjk[1] - ref_latin[1] * scale


def _targets(cjk, code_points):
    """Glyph name in the CJK font for each taken code point: its own glyph, replaced in place, when no
    other character uses it; otherwise a new glyph."""
    cmap = cjk.getBestCmap()
    users = {}
    for cp, name in cmap.items():
        users.setdefault(name, set()).add(cp)
    taken = set(code_points)
    names = set(cjk.getGlyphOrder())
    out = {}
    for cp in code_points:
        name = cmap.get(cp)
        if name is None or not users[name] <= taken:
            name = "latin%04X" % cp
            assert name not in names, name
        out[cp] = name
    return out


def _draw(latin, name, scale, shift):
    recorded = DecomposingRecordingPen(latin.getGlyphSet())
    latin.getGlyphSet()[name].draw(recorded)
    pen = TTGlyphPen(None)
    recorded.replay(TransformPen(pen, (scale, 0, 0, scale, 0, shift)))
    return pen.glyph()


def _copy_kerning(cjk, latin, mapping, scale):
    """The Latin font's pair kerning between taken glyphs, as a 'kern' table (the CJK font has none)."""
    if "kern" not in latin or "kern" in cjk:
        return 0
    from fontTools.ttLib import newTable
    from fontTools.ttLib.tables._k_e_r_n import KernTable_format_0

    pairs = {}
    for sub in latin["kern"].kernTables:
        if getattr(sub, "format", None) != 0 or not sub.coverage & 1:
            continue
        for (left, right), value in sorted(sub.kernTable.items()):
            v = round(value * scale)
            for a in mapping.get(left, ()):
                for b in mapping.get(right, ()):
                    if v:
                        pairs[(a, b)] = v
    if not pairs:
        return 0
    table = newTable("kern")
    table.version = 0
    sub = KernTable_format_0()
    sub.version, sub.coverage, sub.format, sub.tupleIndex = 0, 1, 0, None
    sub.kernTable = dict(sorted(pairs.items()))
    table.kernTables = [sub]
    cjk["kern"] = table
    return len(pairs)


def merge(cjk, latin):
    """Replaces the taken Latin characters of `cjk` with `latin`'s glyphs, scaled and shifted onto the
    CJK font's own Latin; widths, kerning and the font-wide summaries follow. The CJK font is meant
    to be saved without recalculating bounding boxes (slow for seven thousand glyphs), so the
    summaries are widened here for the new glyphs."""
    code_points = taken_code_points(latin)
    scale, shift = placement(cjk, latin)
    targets = _targets(cjk, code_points)
    latin_cmap = latin.getBestCmap()
    glyf, hmtx = cjk["glyf"], cjk["hmtx"]
    vmtx = cjk["vmtx"] if "vmtx" in cjk else None
    order = list(cjk.getGlyphOrder())
    added = [n for n in dict.fromkeys(targets[cp] for cp in code_points) if n not in glyf]
    if added:
        order += added
        cjk.setGlyphOrder(order)
        glyf.setGlyphOrder(order)
    head, hhea, maxp = cjk["head"], cjk["hhea"], cjk["maxp"]
    mapping = {}
    for cp in code_points:
        source, target = latin_cmap[cp], targets[cp]
        mapping.setdefault(source, []).append(target)
        glyph = _draw(latin, source, scale, shift)
        glyph.recalcBounds(glyf)
        glyf[target] = glyph
        advance = round(latin["hmtx"][source][0] * scale)
        empty = glyph.numberOfContours == 0
        lsb = 0 if empty else glyph.xMin
        hmtx[target] = (advance, lsb)
        if vmtx is not None:
            height = vmtx[target][0] if target in vmtx.metrics else head.unitsPerEm
            # vertical origin on the ascent line, as the CJK font's own glyphs have it
            vmtx[target] = (height, hhea.ascent - (0 if empty else glyph.yMax))
        for sub in cjk["cmap"].tables:
            if sub.isUnicode() and (cp <= 0xFFFF or sub.format in (12, 13)):
                sub.cmap[cp] = target
        hhea.advanceWidthMax = max(hhea.advanceWidthMax, advance)
        if not empty:
            head.xMin, head.yMin = min(head.xMin, glyph.xMin), min(head.yMin, glyph.yMin)
            head.xMax, head.yMax = max(head.xMax, glyph.xMax), max(head.yMax, glyph.yMax)
            hhea.minLeftSideBearing = min(hhea.minLeftSideBearing, lsb)
            hhea.minRightSideBearing = min(hhea.minRightSideBearing, advance - glyph.xMax)
            hhea.xMaxExtent = max(hhea.xMaxExtent, glyph.xMax)
            maxp.maxPoints = max(maxp.maxPoints, len(glyph.coordinates))
            maxp.maxContours = max(maxp.maxContours, glyph.numberOfContours)
    kerned = _copy_kerning(cjk, latin, mapping, scale)
    cjk["OS/2"].recalcAvgCharWidth(cjk)
    cjk["OS/2"].recalcUnicodeRanges(cjk)
    return {"characters": len(code_points), "scale": round(scale, 4), "shift": round(shift), "kerning pairs": kerned}



def label(cjk, family, changed, how, latin_copyright):
    """Renames the merged font and records in it, as its licence asks, how and when it was changed,
    and whose Latin glyphs it carries."""
    names = cjk["name"]
    postscript = family.replace(" ", "") + "-Regular"
    notice = "Changed on %s by the Zorvant asset generator: %s" % (changed, how)
    for record in names.names:
        if record.nameID in (1, 4, 16):
            record.string = family
        elif record.nameID == 3:
            record.string = "%s %s" % (postscript, changed)
        elif record.nameID == 6:
            record.string = postscript
        elif record.nameID == 0:
            record.string = "%s Latin glyphs: %s" % (record.toUnicode(), latin_copyright)
    # the description field carries the notice (Windows English and Mac Roman records)
    names.setName(notice, 10, 3, 1, 0x409)
    names.setName(notice, 10, 1, 0, 0)
