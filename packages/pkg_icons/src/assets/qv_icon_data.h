#pragma once
// The glyph table: a font glyph for every QVIcons value. QVIcon draws it for
// the values without an outline drawing; the glyphs of the others are a
// neutral stand-in that is never shown.

#include "pkg_icons/src/assets/qv_icon_fonts.h"
#include "pkg_icons/src/enums/qv_icons.h"

#include <QString>

#include <vector>

struct QVIconData {
    char32_t codePoint = 0;
    QVIconFont font = QVIconFont::materialIcons;
    // Mirrored in right-to-left text.
    bool matchTextDirection = false;

    // The table's family name: "EvilIcons".
    QString fontFamily() const { return iconFontFamilyName(font); }
    QString text() const;

    friend bool operator==(const QVIconData&, const QVIconData&) = default;
};

// The glyph of icon (every value has one).
QVIconData qvIconGlyph(QVIcons icon);

// The 77 imposition symbols in the order of their code points from U+F101.
const std::vector<QVIcons>& qvImpositionIcons();
inline constexpr char32_t kFirstImpositionCodePoint = 0xF101;
