#pragma once
// The kit's own theme records: sizes, flags and colours of kit components
// that the component themes do not cover. Every field but
// QVDesktopThemeExtension::size is optional. Build them with designated
// initialisers; a theme looks them up with ThemeData::extension<R>().
//
// lerp(other, t): with no record of the same type in other (or no other) the
// record itself; else field by field: colours and doubles by lerpColor and
// lerpDouble (painting.h), flags taken from other whatever t is, styles,
// decorations and margins by their own interpolation.

#include "pkg_themes/src/base/painting.h"
#include "pkg_themes/src/base/theme_extension.h"

struct QVApplicationScaffoldThemeExtension {
    OptColor color1{}, color2{};
    QVApplicationScaffoldThemeExtension lerp(const ThemeExtension* other, double t) const;
    friend bool operator==(const QVApplicationScaffoldThemeExtension&,
                           const QVApplicationScaffoldThemeExtension&) = default;
};

struct QVButtonThemeExtension {
    std::optional<double> minWidth{}, minHeight{}, spareSize{}, spacing{};
    std::optional<bool> spareFlag{}, showFilledButtonIcon{}, showIconButtonIcon{};
    QVButtonThemeExtension lerp(const ThemeExtension* other, double t) const;
    friend bool operator==(const QVButtonThemeExtension&, const QVButtonThemeExtension&) = default;
};

struct QVCampaignThemeExtension {
    OptColor color1{}, color2{}, color3{}, color4{}, color5{}, color6{}, color7{}, color8{}, color9{};
    QVCampaignThemeExtension lerp(const ThemeExtension* other, double t) const;
    friend bool operator==(const QVCampaignThemeExtension&, const QVCampaignThemeExtension&) = default;
};

struct QVCustomerStorageUsedIndicatorThemeExtension {
    OptColor color1{}, color2{}, color3{};
    QVCustomerStorageUsedIndicatorThemeExtension lerp(const ThemeExtension* other, double t) const;
    friend bool operator==(const QVCustomerStorageUsedIndicatorThemeExtension&,
                           const QVCustomerStorageUsedIndicatorThemeExtension&) = default;
};

struct QVDesktopThemeExtension {
    double size = 0;
    OptColor color1{}, color2{};
    QVDesktopThemeExtension lerp(const ThemeExtension* other, double t) const;
    friend bool operator==(const QVDesktopThemeExtension&, const QVDesktopThemeExtension&) = default;
};

struct QVDialogThemeExtension {
    std::optional<TextStyle> textStyle{};
    OptColor color1{}, color2{}, color3{}, onColor1{}, onColor2{}, onColor3{};
    std::optional<BoxDecoration> decoration1{}, decoration2{}, decoration3{};
    QVDialogThemeExtension lerp(const ThemeExtension* other, double t) const;
    friend bool operator==(const QVDialogThemeExtension&, const QVDialogThemeExtension&) = default;
};

struct QVDrawerMenuItemThemeExtension {
    OptColor color1{}, color2{}, color3{}, color4{};
    QVDrawerMenuItemThemeExtension lerp(const ThemeExtension* other, double t) const;
    friend bool operator==(const QVDrawerMenuItemThemeExtension&, const QVDrawerMenuItemThemeExtension&) = default;
};

struct QVDrawerMenuThemeExtension {
    OptColor color1{}, color2{};
    QVDrawerMenuThemeExtension lerp(const ThemeExtension* other, double t) const;
    friend bool operator==(const QVDrawerMenuThemeExtension&, const QVDrawerMenuThemeExtension&) = default;
};

struct QVFormFieldThemeExtension {
    std::optional<EdgeInsets> padding1{};
    std::optional<BoxDecoration> decoration1{};
    std::optional<EdgeInsets> padding2{};
    std::optional<BoxDecoration> decoration2{};
    QVFormFieldThemeExtension lerp(const ThemeExtension* other, double t) const;
    friend bool operator==(const QVFormFieldThemeExtension&, const QVFormFieldThemeExtension&) = default;
};
