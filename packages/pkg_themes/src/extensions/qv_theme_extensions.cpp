/*
 * Each lerp blends two kit theme records of one type, for a theme moving from this record toward
 * other as t grows. It asks sameType for the other side and then rebuilds the whole record through
 * the helper that matches each field's type. Because each result is a fresh aggregate, adding a
 * field to a record in the header means adding it to that record's braced list here as well.
 */
#include "pkg_themes/src/extensions/qv_theme_extensions.h"

using ThemeExtensionDetail::sameType;

// Each lerp: no record of the same type in other gives this record back;
// else field by field (see the header).

QVApplicationScaffoldThemeExtension QVApplicationScaffoldThemeExtension::lerp(const ThemeExtension* other,
                                                                              double t) const {
    // A null result covers both an absent other and another record type, and the record stays as
    // it is.
    const auto* o = sameType<QVApplicationScaffoldThemeExtension>(other);
    if (!o) return *this;
    // Braced returns fill fields in declaration order, so each list here must follow the order of
    // its struct's fields.
    return {lerpColor(color1, o->color1, t), lerpColor(color2, o->color2, t)};
}

QVButtonThemeExtension QVButtonThemeExtension::lerp(const ThemeExtension* other, double t) const {
    const auto* o = sameType<QVButtonThemeExtension>(other);
    if (!o) return *this;
    // Only the four sizes blend. The three flags come straight from o for every t, so with
    // spareFlag false here and true in o the result is true already at t = 0.
    return {lerpDouble(minWidth, o->minWidth, t),   lerpDouble(minHeight, o->minHeight, t),
            lerpDouble(spareSize, o->spareSize, t), lerpDouble(spacing, o->spacing, t),
            o->spareFlag,                           o->showFilledButtonIcon,
            o->showIconButtonIcon};
}

QVCampaignThemeExtension QVCampaignThemeExtension::lerp(const ThemeExtension* other, double t) const {
    const auto* o = sameType<QVCampaignThemeExtension>(other);
    if (!o) return *this;
    // The nine colours are blended one by one, from color1 through color9, with no field skipped.
    return {lerpColor(color1, o->color1, t), lerpColor(color2, o->color2, t), lerpColor(color3, o->color3, t),
            lerpColor(color4, o->color4, t), lerpColor(color5, o->color5, t), lerpColor(color6, o->color6, t),
            lerpColor(color7, o->color7, t), lerpColor(color8, o->color8, t), lerpColor(color9, o->color9, t)};
}

QVCustomerStorageUsedIndicatorThemeExtension
QVCustomerStorageUsedIndicatorThemeExtension::lerp(const ThemeExtension* other, double t) const {
    const auto* o = sameType<QVCustomerStorageUsedIndicatorThemeExtension>(other);
    if (!o) return *this;
    // The three indicator colours, in field order.
    return {lerpColor(color1, o->color1, t), lerpColor(color2, o->color2, t), lerpColor(color3, o->color3, t)};
}

QVDesktopThemeExtension QVDesktopThemeExtension::lerp(const ThemeExtension* other, double t) const {
    const auto* o = sameType<QVDesktopThemeExtension>(other);
    if (!o) return *this;
    // size is the only required field, so the blended value is unwrapped into the plain double the
    // struct holds.
    return {*lerpDouble(size, o->size, t), lerpColor(color1, o->color1, t), lerpColor(color2, o->color2, t)};
}

QVDialogThemeExtension QVDialogThemeExtension::lerp(const ThemeExtension* other, double t) const {
    const auto* o = sameType<QVDialogThemeExtension>(other);
    if (!o) return *this;
    // The text style and the three decorations use their own interpolations, and the six colours
    // in between use lerpColor, in the struct's field order.
    return {lerpTextStyle(textStyle, o->textStyle, t),
            lerpColor(color1, o->color1, t),
            lerpColor(color2, o->color2, t),
            lerpColor(color3, o->color3, t),
            lerpColor(onColor1, o->onColor1, t),
            lerpColor(onColor2, o->onColor2, t),
            lerpColor(onColor3, o->onColor3, t),
            lerpDecoration(decoration1, o->decoration1, t),
            lerpDecoration(decoration2, o->decoration2, t),
            lerpDecoration(decoration3, o->decoration3, t)};
}

QVDrawerMenuItemThemeExtension QVDrawerMenuItemThemeExtension::lerp(const ThemeExtension* other, double t) const {
    const auto* o = sameType<QVDrawerMenuItemThemeExtension>(other);
    if (!o) return *this;
    // The four drawer item colours, in field order.
    return {lerpColor(color1, o->color1, t), lerpColor(color2, o->color2, t), lerpColor(color3, o->color3, t),
            lerpColor(color4, o->color4, t)};
}

QVDrawerMenuThemeExtension QVDrawerMenuThemeExtension::lerp(const ThemeExtension* other, double t) const {
    const auto* o = sameType<QVDrawerMenuThemeExtension>(other);
    if (!o) return *this;
    // Both drawer menu colours, in field order.
    return {lerpColor(color1, o->color1, t), lerpColor(color2, o->color2, t)};
}

QVFormFieldThemeExtension QVFormFieldThemeExtension::lerp(const ThemeExtension* other, double t) const {
    const auto* o = sameType<QVFormFieldThemeExtension>(other);
    if (!o) return *this;
    // Paddings and decorations alternate here because the struct declares padding1, decoration1,
    // padding2 and decoration2 in that order.
    return {lerpEdgeInsets(padding1, o->padding1, t), lerpDecoration(decoration1, o->decoration1, t),
            lerpEdgeInsets(padding2, o->padding2, t), lerpDecoration(decoration2, o->decoration2, t)};
}
