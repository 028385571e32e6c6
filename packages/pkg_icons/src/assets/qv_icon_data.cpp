/*
 * Maps every QVIcons value to a font glyph. The imposition symbols take consecutive code points
 * from kFirstImpositionCodePoint in list order, kOtherGlyphs gives fixed code points in other
 * fonts, and every remaining value gets kStandIn. qvIconGlyph builds this table once on its first
 * call and afterwards only indexes it; qvImpositionIcons exposes the ordered imposition list
 * itself.
 */
#include "pkg_icons/src/assets/qv_icon_data.h"

#include <array>
#include <utility>

namespace {

// Symbol names of the imposition font, in code-point order.
const std::vector<QVIcons> kImposition = {
    QVIcons::anchorCenterBottom,
    QVIcons::anchorCenterCenter,
    QVIcons::anchorCenterTop,
    QVIcons::anchorHCenter,
    QVIcons::anchorHLeft,
    QVIcons::anchorHRight,
    QVIcons::anchorLeftBottom,
    QVIcons::anchorLeftCenter,
    QVIcons::anchorLeftTop,
    QVIcons::anchorRightBottom,
    QVIcons::anchorRightCenter,
    QVIcons::anchorRightTop,
    QVIcons::anchorVBottom,
    QVIcons::anchorVCenter,
    QVIcons::anchorVTop,
    QVIcons::bleed,
    QVIcons::cropmarksOff,
    QVIcons::cropmarksOn,
    QVIcons::distributionBlackColumns,
    QVIcons::distributionBlackRows,
    QVIcons::distributionBlack,
    QVIcons::distributionColumns,
    QVIcons::distributionRows,
    QVIcons::distribution,
    QVIcons::facingHeadToFoot,
    QVIcons::facingHeadToHead,
    QVIcons::facingSideBySide,
    QVIcons::facingWideHeadToFoot,
    QVIcons::facingWideHeadToHead,
    QVIcons::facingWideSideBySide,
    QVIcons::flowdirectionHorizontal,
    QVIcons::flowdirectionVertical,
    QVIcons::flowstartBottomLeft,
    QVIcons::flowstartBottomRight,
    QVIcons::flowstartGridBottomLeft,
    QVIcons::flowstartGridBottomRight,
    QVIcons::flowstartGridTopLeft,
    QVIcons::flowstartGridTopRight,
    QVIcons::flowstartTopLeft,
    QVIcons::flowstartTopRight,
    QVIcons::impositionBottom,
    QVIcons::impositionCenterBottom,
    QVIcons::impositionCenterCenter,
    QVIcons::impositionCenterTop,
    QVIcons::impositionCenter,
    QVIcons::impositionLeftBottom,
    QVIcons::impositionLeftCenter,
    QVIcons::impositionLeftTop,
    QVIcons::impositionLeft,
    QVIcons::impositionRightBottom,
    QVIcons::impositionRightCenter,
    QVIcons::impositionRightTop,
    QVIcons::impositionRight,
    QVIcons::impositionTop,
    QVIcons::interspaceHorizontal,
    QVIcons::interspaceVertical,
    QVIcons::interspace,
    QVIcons::locationBigLeftRight,
    QVIcons::locationBigTopBottom,
    QVIcons::locationLeftRight,
    QVIcons::locationLightLeftRight,
    QVIcons::locationLightNone,
    QVIcons::locationLightTopBottom,
    QVIcons::locationNone,
    QVIcons::locationTopBottom,
    QVIcons::orientateEast,
    QVIcons::orientateNorth,
    QVIcons::orientateSouth,
    QVIcons::orientateWest,
    QVIcons::pageboxesNo,
    QVIcons::pageboxes,
    QVIcons::positionLandscape,
    QVIcons::positionPortrait,
    QVIcons::rotateLeft,
    QVIcons::rotateRight,
    QVIcons::typeDoubleSided,
    QVIcons::typeSingleSided,
};

// Glyphs from the toolkit's standard icon font and the public collection.
const std::pair<QVIcons, QVIconData> kOtherGlyphs[] = {
    {QVIcons::abc, {0xF05B1, QVIconFont::materialIcons, false}},
    {QVIcons::circle, {0xE163, QVIconFont::materialIcons, false}},
    {QVIcons::dropDown, {0xEE8A, QVIconFont::materialIcons, false}},
    {QVIcons::filePdf, {0xF0226, QVIconFont::materialCommunityIcons, false}},
    {QVIcons::formatOverline, {0xF050D, QVIconFont::materialIcons, false}},
    {QVIcons::gear, {0xF118, QVIconFont::evilIcons, false}},
    {QVIcons::keyComma, {0xF0E23, QVIconFont::materialCommunityIcons, false}},
    {QVIcons::keyEnter, {0xE6A0, QVIconFont::antDesign, false}},
    {QVIcons::keySpace, {0xE256, QVIconFont::collectionMaterialIcons, false}},
    {QVIcons::offsetLeft, {0xE5C8, QVIconFont::collectionMaterialIcons, false}},
    {QVIcons::offsetTop, {0xE5DB, QVIconFont::collectionMaterialIcons, false}},
    {QVIcons::onetwothree, {0xF05B0, QVIconFont::materialIcons, false}},
    {QVIcons::overline, {0xF0EB3, QVIconFont::materialCommunityIcons, false}},
    {QVIcons::palette, {0xF0E0C, QVIconFont::materialCommunityIcons, false}},
    {QVIcons::savePdf, {0xF187, QVIconFont::foundation, false}},
    {QVIcons::scanner, {0xF06AB, QVIconFont::materialCommunityIcons, false}},
    {QVIcons::shapeLine, {0xF055E, QVIconFont::materialCommunityIcons, false}},
    {QVIcons::straighten, {0xF06AA, QVIconFont::materialCommunityIcons, false}},
    {QVIcons::validate, {0xE65B, QVIconFont::materialIcons, false}},
    {QVIcons::valueAdd, {0xE050, QVIconFont::materialIcons, false}},
    {QVIcons::valueAddDiap, {0xE147, QVIconFont::collectionMaterialIcons, false}},
    {QVIcons::valueSubtract, {0xE518, QVIconFont::materialIcons, false}},
    {QVIcons::valueSubtractDiap, {0xE15C, QVIconFont::collectionMaterialIcons, false}},
    {QVIcons::yesDiap, {0xF058, QVIconFont::fontAwesome, false}},
    {QVIcons::noDiap, {0xF056, QVIconFont::fontAwesome, false}},
    {QVIcons::verticalAlignBottom, {0xF0621, QVIconFont::materialCommunityIcons, false}},
    {QVIcons::verticalAlignCenter, {0xF0622, QVIconFont::materialCommunityIcons, false}},
    {QVIcons::verticalAlignTop, {0xF0623, QVIconFont::materialCommunityIcons, false}},
    {QVIcons::vertx, {0xE514, QVIconFont::materialIcons, false}},
    {QVIcons::viewList, {0xF496, QVIconFont::materialIcons, false}},
    {QVIcons::viewPreview, {0xF490, QVIconFont::materialIcons, false}},
    {QVIcons::viewTable, {0xE6B5, QVIconFont::materialIcons, true}},
    {QVIcons::viewTile, {0xE6B6, QVIconFont::materialIcons, false}},
    {QVIcons::viewUnhandled, {0xF499, QVIconFont::materialIcons, false}},
    {QVIcons::warning, {0xE002, QVIconFont::collectionMaterialIcons, false}},
    {QVIcons::warningDiap, {0xE997, QVIconFont::antDesign, false}},
    {QVIcons::webServer, {0xF048B, QVIconFont::materialCommunityIcons, false}},
    {QVIcons::zoomIn, {0xF21C, QVIconFont::feather, false}},
    {QVIcons::zoomOut, {0xF21D, QVIconFont::feather, false}},
    {QVIcons::zoomToggle, {0xE56B, QVIconFont::collectionMaterialIcons, false}},
};

// "help_outline" of the toolkit font, for the values drawn as outlines.
constexpr QVIconData kStandIn{0xE8FD, QVIconFont::materialIcons, false};

} // namespace

// fromUcs4 with a length of 1 converts exactly one code point. A code point above U+FFFF, such as
// 0xF05B1, becomes a surrogate pair, so the string has length 2.
QString QVIconData::text() const {
    return QString::fromUcs4(&codePoint, 1);
}

// Returns the same vector that numbers the code points in qvIconGlyph, so a symbol's position in
// it plus 0xF101 is its code point.
const std::vector<QVIcons>& qvImpositionIcons() {
    return kImposition;
}

// The lambda runs only on the first call, because a function-local static is initialized once;
// later calls only index the finished table.
QVIconData qvIconGlyph(QVIcons icon) {
    static const auto table = [] {
        // One slot per enum value, indexed by the value's integer.
        std::array<QVIconData, kQVIconsCount> glyphs;
        glyphs.fill(kStandIn);
        // The 77 entries take U+F101 through U+F14D: anchorCenterBottom gets 0xF101,
        // anchorCenterCenter 0xF102, and typeSingleSided, the 77th entry, gets 0xF14D.
        char32_t cp = kFirstImpositionCodePoint;
        for (QVIcons v : kImposition) glyphs.at(static_cast<size_t>(v)) = {cp++, QVIconFont::impositionIcons, false};
        // Filled after the imposition symbols, so a value present in both lists would end up with
        // its kOtherGlyphs entry. at() throws std::out_of_range for an index of kQVIconsCount or
        // more.
        for (const auto& [v, data] : kOtherGlyphs) glyphs.at(static_cast<size_t>(v)) = data;
        return glyphs;
    }();
    // at() throws std::out_of_range for an integer outside the table rather than reading past it.
    return table.at(static_cast<size_t>(icon));
}
