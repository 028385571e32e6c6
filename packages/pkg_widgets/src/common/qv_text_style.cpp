/*
 * Combines optional style fields and applies the font fields to a base QFont, leaving every unset
 * field as it is.
 */
#include "pkg_widgets/src/common/qv_text_style.h"

QVTextStyle QVTextStyle::merge(const QVTextStyle& other) const {
    QVTextStyle out = *this;
    if (other.color) out.color = other.color;
    if (other.fontSize) out.fontSize = other.fontSize;
    if (other.weight) out.weight = other.weight;
    if (other.fontFamily) out.fontFamily = other.fontFamily;
    return out;
}

QFont QVTextStyle::resolveFont(const QFont& base) const {
    QFont f = base;
    if (fontFamily) f.setFamilies({*fontFamily});
    // Sizes that are not positive are ignored; others are rounded, so 13.5 becomes 14.
    if (fontSize && *fontSize > 0) f.setPixelSize(qRound(*fontSize));
    // The weight is clamped to 1..1000 before the conversion.
    if (weight) f.setWeight(QFont::Weight(qBound(1, *weight, 1000)));
    return f;
}
