#!/usr/bin/python3
"""Builds the toolkit's standard icon font from the npm material-icons WOFF.

- Renames its family to "MaterialIcons Toolkit", so it cannot be confused with
  the collection's font, which is also called "Material Icons".
- The icon tables name some glyphs by code points this release of the font
  lacks; those code points are mapped to the glyph of the named ligature.

Usage: prepare_toolkit_font.py <material-icons.woff> <out.ttf>
"""
import sys

from fontTools.ttLib import TTFont
from fontTools.ttLib.tables._c_m_a_p import CmapSubtable

FAMILY = "MaterialIcons Toolkit"
POSTSCRIPT = "MaterialIconsToolkit"

# code point -> ligature whose glyph it shows
EXTRA = {
    0xF05B1: "abc",
    0xEE8A: "arrow_drop_down",
    0xF050D: "format_overline",
    0xF05B0: "123",
    0xE65B: "fact_check",
    0xF496: "view_list",
    0xF490: "preview",
    0xE6B5: "table_view",
    0xE6B6: "view_module",
    0xF499: "web_asset_off",
}


def ligatures(font):
    found = {}
    for lookup in font["GSUB"].table.LookupList.Lookup:
        for sub in lookup.SubTable:
            if lookup.LookupType == 7:
                sub = sub.ExtSubTable
            for first, ligs in getattr(sub, "ligatures", {}).items():
                for lig in ligs:
                    found[(first, *lig.Component)] = lig.LigGlyph
    return found


def main(src, out):
    font = TTFont(src)
    font.flavor = None
    cmap = dict(font.getBestCmap())
    ligs = ligatures(font)
    for cp, name in EXTRA.items():
        if cp in cmap:
            continue
        key = tuple(cmap[ord(c)] for c in name)
        if key not in ligs:
            sys.exit(f"prepare_toolkit_font: no ligature {name!r}")
        cmap[cp] = ligs[key]

    bmp = CmapSubtable.newSubtable(4)
    bmp.platformID, bmp.platEncID, bmp.language = 3, 1, 0
    bmp.cmap = {cp: g for cp, g in cmap.items() if cp <= 0xFFFF}
    full = CmapSubtable.newSubtable(12)
    full.platformID, full.platEncID, full.language = 3, 10, 0
    full.cmap = cmap
    font["cmap"].tables = [bmp, full]

    names = font["name"]
    for rec in list(names.names):
        if rec.nameID in (16, 17, 21, 22):
            names.removeNames(nameID=rec.nameID)
    for rec in names.names:
        if rec.nameID in (1, 4):
            rec.string = FAMILY
        elif rec.nameID == 6:
            rec.string = POSTSCRIPT
    font.save(out)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
