#!/usr/bin/python3
"""Generates assets/fonts/QVImpositionIcons.ttf, the kit's imposition icon font.

77 simple symbols at U+F101..U+F14D, in the order of SYMBOLS. Each one is a
page frame with filled cells of a 5 x 5 grid: the anchor, imposition and
position symbols mark the place they name, the others carry a distinct
pattern. Every symbol differs from every other (checked here).

    generate_imposition_font.py           write the font
    generate_imposition_font.py --check   fail when the committed font differs
"""
import io
import pathlib
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

OUT = pathlib.Path(__file__).resolve().parent.parent / "assets" / "fonts" / "QVImpositionIcons.ttf"
FAMILY = "QVImpositionIcons"
FIRST = 0xF101

SYMBOLS = """
anchorCenterBottom anchorCenterCenter anchorCenterTop anchorHCenter anchorHLeft anchorHRight
anchorLeftBottom anchorLeftCenter anchorLeftTop anchorRightBottom anchorRightCenter anchorRightTop
anchorVBottom anchorVCenter anchorVTop bleed cropmarksOff cropmarksOn distributionBlackColumns
distributionBlackRows distributionBlack distributionColumns distributionRows distribution
facingHeadToFoot facingHeadToHead facingSideBySide facingWideHeadToFoot facingWideHeadToHead
facingWideSideBySide flowdirectionHorizontal flowdirectionVertical flowstartBottomLeft
flowstartBottomRight flowstartGridBottomLeft flowstartGridBottomRight flowstartGridTopLeft
flowstartGridTopRight flowstartTopLeft flowstartTopRight impositionBottom impositionCenterBottom
impositionCenterCenter impositionCenterTop impositionCenter impositionLeftBottom
impositionLeftCenter impositionLeftTop impositionLeft impositionRightBottom impositionRightCenter
impositionRightTop impositionRight impositionTop interspaceHorizontal interspaceVertical
interspace locationBigLeftRight locationBigTopBottom locationLeftRight locationLightLeftRight
locationLightNone locationLightTopBottom locationNone locationTopBottom orientateEast
orientateNorth orientateSouth orientateWest pageboxesNo pageboxes positionLandscape
positionPortrait rotateLeft rotateRight typeDoubleSided typeSingleSided
""".split()

EM = 1000
CELL, INSET, ORIGIN = 140, 10, 150  # 5 x 5 cells inside a frame from 100 to 900
PLACE = {"Left": 0, "Top": 0, "Center": 2, "Bottom": 4, "Right": 4}
SPAN = {0: (0, 1), 2: (1, 3), 4: (3, 4)}


def split_words(text):
    words, cur = [], ""
    for ch in text:
        if ch.isupper() and cur:
            words.append(cur)
            cur = ""
        cur += ch
    return words + [cur] if cur else words


def placed_cells(name):
    """Cells (column, row; row 0 at the top) for symbols that name a place."""
    if name.startswith("anchor"):
        rest = split_words(name[len("anchor"):])
        if rest[0] == "H":
            return {(PLACE[rest[1]], r) for r in range(5)}
        if rest[0] == "V":
            return {(c, PLACE[rest[1]]) for c in range(5)}
        return {(PLACE[rest[0]], PLACE[rest[1]])}
    if name.startswith("imposition"):
        rest = split_words(name[len("imposition"):])
        if rest == ["Center"]:  # a cross, unlike the centred block
            return {(2, r) for r in range(5)} | {(c, 2) for c in range(5)}
        full = range(0, 5)
        if len(rest) == 1:
            lo, hi = SPAN[PLACE[rest[0]]]
            band = range(lo, hi + 1)
            if rest[0] in ("Left", "Right"):
                return {(c, r) for c in band for r in full}
            return {(c, r) for c in full for r in band}
        (c0, c1), (r0, r1) = SPAN[PLACE[rest[0]]], SPAN[PLACE[rest[1]]]
        return {(c, r) for c in range(c0, c1 + 1) for r in range(r0, r1 + 1)}
    return None


def patterns():
    """Cell sets for every symbol, all distinct."""
    result, used = {}, set()
    for name in SYMBOLS:
        cells = placed_cells(name)
        if cells is not None:
            result[name] = frozenset(cells)
            used.add(result[name])
    n = 0
    for name in SYMBOLS:
        if name in result:
            continue
        while True:
            n += 1
            cells = frozenset((i % 5, i // 5) for i in range(25) if (n * 2654435761 >> 3) & (1 << i))
            if 3 <= len(cells) <= 14 and cells not in used:
                break
        result[name] = cells
        used.add(cells)
    assert len(set(result.values())) == len(SYMBOLS)
    return result


def rect(pen, x0, y0, x1, y1, clockwise=True):
    points = [(x0, y0), (x0, y1), (x1, y1), (x1, y0)]
    if not clockwise:
        points.reverse()
    pen.moveTo(points[0])
    for p in points[1:]:
        pen.lineTo(p)
    pen.closePath()


def glyph(cells):
    pen = TTGlyphPen(None)
    rect(pen, 60, 60, 940, 940)
    rect(pen, 110, 110, 890, 890, clockwise=False)
    for col, row in sorted(cells):
        x = ORIGIN + col * CELL + INSET
        y = ORIGIN + (4 - row) * CELL + INSET
        rect(pen, x, y, x + CELL - 2 * INSET, y + CELL - 2 * INSET)
    return pen.glyph()


def build():
    assert len(SYMBOLS) == 77
    names = [".notdef"] + SYMBOLS
    fb = FontBuilder(EM, isTTF=True)
    fb.font.recalcTimestamp = False
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap({FIRST + i: n for i, n in enumerate(SYMBOLS)})
    notdef = TTGlyphPen(None)
    rect(notdef, 100, 0, 900, 800)
    rect(notdef, 150, 50, 850, 750, clockwise=False)
    glyphs = {".notdef": notdef.glyph()}
    for name, cells in patterns().items():
        glyphs[name] = glyph(cells)
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics({n: (EM, 0) for n in names})
    fb.setupHorizontalHeader(ascent=EM, descent=0)
    fb.setupNameTable({
        "familyName": FAMILY,
        "styleName": "Regular",
        "uniqueFontIdentifier": FAMILY + "-Regular",
        "fullName": FAMILY,
        "psName": FAMILY,
        "version": "Version 1.000",
        "copyright": "Made for this program; free to use under its licence",
    })
    fb.setupOS2(sTypoAscender=EM, sTypoDescender=0, sTypoLineGap=0, usWinAscent=EM, usWinDescent=0)
    fb.setupPost()
    fb.setupHead(unitsPerEm=EM, created=0, modified=0)
    out = io.BytesIO()
    fb.save(out)
    return out.getvalue()


def main(argv):
    data = build()
    if argv[1:] == ["--check"]:
        if not OUT.exists() or OUT.read_bytes() != data:
            sys.exit(f"{OUT} is stale: run {pathlib.Path(argv[0]).name}")
        print("imposition font up to date")
        return
    if argv[1:]:
        sys.exit(__doc__)
    OUT.parent.mkdir(parents=True, exist_ok=True)
    OUT.write_bytes(data)
    print(f"wrote {OUT}")


if __name__ == "__main__":
    main(sys.argv)
