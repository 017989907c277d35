#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 Korvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Makes the windows' face: outline fonts whose glyphs are the pixels of a bitmap strike.

The windows are laid out for a bitmap face drawn 11 pixels to the em on 13-pixel lines. A bitmap
face cannot grow with a scaled screen, so each pixel of the strike becomes a square of the outline
font, on a grid of 128 units a pixel: at 11 pixels to the em the outline covers exactly the pixels
the bitmap sets, and at twice that size every font pixel is a block of two by two.

The bold cut is the regular one drawn again one pixel to the right, each glyph one pixel wider:
the way the desktop the windows were drawn on made a bold of a face that had none.

usage: pixel_font.py SOURCE.ttf PPEM FAMILY REGULAR_OUT.ttf BOLD_OUT.ttf
"""

import sys

from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

UNITS_PER_PIXEL = 128
EM_PIXELS = 11  # the size the windows ask for; one font pixel is one screen pixel there


def strike_for(font, ppem):
    """The strike's line metrics, and each glyph's bitmap with its metrics."""
    for index, strike in enumerate(font["EBLC"].strikes):
        if strike.bitmapSizeTable.ppemY == ppem:
            bitmaps = font["EBDT"].strikeData[index]
            glyphs = {}
            for subtable in strike.indexSubTables:
                # Glyphs of one size share the metrics their index gives; the others carry their own.
                shared = getattr(subtable, "metrics", None)
                for name in subtable.names:
                    bitmap = bitmaps[name]
                    glyphs[name] = (bitmap, shared or bitmap.metrics)
            return strike.bitmapSizeTable, glyphs
    sys.exit(f"pixel_font.py: the source has no {ppem}-pixel strike")


def pixels(glyph, m):
    """The set pixels of a strike glyph, as (column, row from the baseline upwards) pairs."""
    data = glyph.imageData
    # Small metrics name the bearings plainly; big ones name the horizontal ones "hori…".
    left = getattr(m, "BearingX", None)
    left = m.horiBearingX if left is None else left
    top = getattr(m, "BearingY", None)
    top = m.horiBearingY if top is None else top
    advance = getattr(m, "Advance", None)
    advance = m.horiAdvance if advance is None else advance
    # Format 1 starts each row on a byte; format 2 packs the rows bit after bit.
    stride = (m.width + 7) // 8 * 8 if type(glyph).__name__.endswith(("_1", "_6")) else m.width
    cells = set()
    for row in range(m.height):
        for col in range(m.width):
            bit = row * stride + col
            if data[bit // 8] & (0x80 >> (bit % 8)):
                cells.add((left + col, top - 1 - row))
    return cells, advance


def outline(cells, glyph_set):
    """One closed rectangle per horizontal run of pixels: abutting, never overlapping."""
    pen = TTGlyphPen(glyph_set)
    for y in sorted({y for _, y in cells}):
        xs = sorted(x for x, yy in cells if yy == y)
        start = 0
        while start < len(xs):
            end = start
            while end + 1 < len(xs) and xs[end + 1] == xs[end] + 1:
                end += 1
            x0, x1 = xs[start] * UNITS_PER_PIXEL, (xs[end] + 1) * UNITS_PER_PIXEL
            y0, y1 = y * UNITS_PER_PIXEL, (y + 1) * UNITS_PER_PIXEL
            # Clockwise, as TrueType draws outer contours.
            pen.moveTo((x0, y0))
            pen.lineTo((x0, y1))
            pen.lineTo((x1, y1))
            pen.lineTo((x1, y0))
            pen.closePath()
            start = end + 1
    return pen.glyph()


def build(source, ppem, family, bold, out):
    # The source's dates are kept, so that the same source always makes the same bytes.
    font = TTFont(source, recalcTimestamp=False)
    size, strike = strike_for(font, ppem)
    ascent, descent = size.hori.ascender, -size.hori.descender
    upem = EM_PIXELS * UNITS_PER_PIXEL

    glyf, hmtx = font["glyf"], font["hmtx"]
    glyph_set = font.getGlyphSet()
    for name in font.getGlyphOrder():
        if name in strike:
            cells, advance = pixels(*strike[name])
        else:
            cells, advance = set(), 0
        if bold:
            cells |= {(x + 1, y) for x, y in cells}
            advance += 1
        glyph = outline(cells, glyph_set)
        glyf[name] = glyph
        glyph.recalcBounds(glyf)
        hmtx[name] = (advance * UNITS_PER_PIXEL, getattr(glyph, "xMin", 0) if cells else 0)

    # Nor are letters joined in bold: a bold drawn twice is spaced, and spaced text is not ligated.
    for table in ("EBDT", "EBLC", "EBSC", "FFTM", "GPOS") + (("GSUB", "GDEF") if bold else ()):
        if table in font:
            del font[table]

    head = font["head"]
    head.unitsPerEm = upem
    head.macStyle = 1 if bold else 0
    head.lowestRecPPEM = 8

    hhea = font["hhea"]
    hhea.ascent, hhea.descent, hhea.lineGap = ascent * UNITS_PER_PIXEL, -descent * UNITS_PER_PIXEL, 0

    os2 = font["OS/2"]
    if os2.version < 4:
        os2.version = 4
        # Height of x and of capitals, in pixels of the strike; no default character nor break.
        x_top = max((y + 1 for x, y in pixels(*strike["x"])[0]), default=0) if "x" in strike else 0
        cap_top = max((y + 1 for x, y in pixels(*strike["H"])[0]), default=0) if "H" in strike else 0
        os2.sxHeight, os2.sCapHeight = x_top * UNITS_PER_PIXEL, cap_top * UNITS_PER_PIXEL
        os2.usDefaultChar, os2.usBreakChar, os2.usMaxContext = 0, 0x20, 2
    os2.sTypoAscender, os2.sTypoDescender, os2.sTypoLineGap = hhea.ascent, hhea.descent, 0
    os2.usWinAscent, os2.usWinDescent = hhea.ascent, -hhea.descent
    os2.usWeightClass = 700 if bold else 400
    # Regular or bold, and the typographic line metrics are the ones to use.
    os2.fsSelection = (1 << 5 if bold else 1 << 6) | (1 << 7)
    os2.recalcAvgCharWidth(font)

    post = font["post"]
    post.underlinePosition, post.underlineThickness = -UNITS_PER_PIXEL, UNITS_PER_PIXEL

    style = "Bold" if bold else "Regular"
    names = font["name"]
    kept = {0, 13, 14}  # copyright and licence of the bitmap face
    names.names = [n for n in names.names if n.nameID in kept]
    postscript = family.replace(" ", "") + "-" + style
    for name_id, text in ((1, family), (2, style), (3, postscript), (4, f"{family} {style}"), (5, "Version 1.000"),
                          (6, postscript)):
        names.setName(text, name_id, 3, 1, 0x409)
        names.setName(text, name_id, 1, 0, 0)

    font.save(out)


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    source, ppem, family, regular_out, bold_out = sys.argv[1:]
    build(source, int(ppem), family, False, regular_out)
    build(source, int(ppem), family, True, bold_out)


if __name__ == "__main__":
    main()
