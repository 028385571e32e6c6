/*
 * Defines the MIRVO theme from four brand colours and options. The options give a white app bar in
 * the brand colour, default button shapes, kit records for both brightnesses, and scaffold, drawer
 * menu and drawer item records in separate light and dark variants. instance() builds it once and
 * passes it through deriveOnce.
 */
#include "pkg_themes/src/themes/theme_mirvo.h"

#include "pkg_core_ui/src/extensions/color_extension.h"
#include "pkg_themes/src/extensions/qv_theme_extensions.h"

using ColorExtension::darken;

namespace {

QColor argb(QRgb v) { return QColor::fromRgba(v); }

BaseTheme::Options mirvoOptions() {
    // brand is the same value the constructor passes as primary, and it is reused for the app bar
    // foreground and several records.
    const QColor white = argb(0xFFFFFFFF), black = argb(0xFF000000), brand = argb(0xFFE4007A);
    BaseTheme::Options o;
    o.appBar = white;
    o.onAppBar = brand;
    o.withDefaultButtonShapes = true;
    o.extensions = {
        QVButtonThemeExtension{.minWidth = 50, .minHeight = 37.5, .spareSize = 10, .spacing = 5,
                               .spareFlag = false, .showFilledButtonIcon = false, .showIconButtonIcon = false},
        QVCustomerStorageUsedIndicatorThemeExtension{argb(0xFFFADCEC), brand, black},
        QVCampaignThemeExtension{argb(0xFFF7F7F7), white, brand, white, argb(0xFF707070), white, black, white,
                                 argb(0xFFC0C0C0)},
        QVDesktopThemeExtension{.size = 50, .color1 = argb(0xFFF7F7F7), .color2 = argb(0xDD000000)},
        QVFormFieldThemeExtension{.padding1 = std::nullopt,
                                  .decoration1 = std::nullopt,
                                  .padding2 = EdgeInsets::symmetric(0, 5),
                                  .decoration2 = BoxDecoration{argb(0xFFF6F5F5), std::nullopt, std::nullopt}},
    };
    o.extensionsLight = {
        QVApplicationScaffoldThemeExtension{argb(0xFFF7F7F7), argb(0xFFF0F0F0)},
        QVDrawerMenuThemeExtension{white, white},
        QVDrawerMenuItemThemeExtension{white, black, white, brand},
    };
    // Each dark record darkens the light colours that are white. The drawer item's other three
    // colours are identical in both variants.
    o.extensionsDark = {
        QVApplicationScaffoldThemeExtension{darken(argb(0xFFF7F7F7), 200), darken(argb(0xFFF0F0F0), 100)},
        QVDrawerMenuThemeExtension{darken(white, 200), darken(white, 100)},
        QVDrawerMenuItemThemeExtension{darken(white, 200), black, white, brand},
    };
    return o;
}

} // namespace

const ThemeMIRVO& ThemeMIRVO::instance() {
    static ThemeMIRVO theme;
    return deriveOnce(theme);
}

ThemeMIRVO::ThemeMIRVO()
    : BaseTheme(argb(0xFFED2E1C), argb(0xFFE4007A), argb(0xFFF7F7F7), argb(0xFFFADCEC), mirvoOptions()) {}
