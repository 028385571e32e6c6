/*
 * Defines the Fremko theme from four brand colours and options. The options give a white app bar,
 * default button shapes, kit records shared by both brightnesses, and scaffold colours that differ
 * between light and dark. from() refines each derived ThemeData, setting the icon colour by
 * brightness and, in dark themes, a darkened app bar with a contrasting foreground.
 */
#include "pkg_themes/src/themes/theme_fremko.h"

#include "pkg_core_ui/src/extensions/color_extension.h"
#include "pkg_themes/src/extensions/qv_theme_extensions.h"

using ColorExtension::darken;

namespace {

QColor argb(QRgb v) { return QColor::fromRgba(v); }

BaseTheme::Options fremkoOptions() {
    const QColor white = argb(0xFFFFFFFF), transparent = argb(0x00000000);
    BaseTheme::Options o;
    o.appBar = white;
    o.onAppBar = argb(0xFF1A255E);
    o.withDefaultButtonShapes = true;
    // Positional records fill their fields in declaration order. For example, the campaign
    // record's color1 and color2 are both the fully transparent colour.
    o.extensions = {
        QVButtonThemeExtension{.minWidth = 50, .minHeight = 37.5, .spareSize = 10, .spacing = 5,
                               .spareFlag = false, .showFilledButtonIcon = false, .showIconButtonIcon = false},
        QVCustomerStorageUsedIndicatorThemeExtension{argb(0xFFCCC9FF), argb(0xFF7171B4), argb(0xFF1A255E)},
        QVCampaignThemeExtension{transparent, transparent, argb(0xFF1A255E), argb(0xFFCCC9FF), argb(0xFF7171B4),
                                 argb(0xFFCCC9FF), argb(0xFF1A255E), argb(0xFFCCC9FF), argb(0xFF9E9CE3)},
        QVDrawerMenuThemeExtension{.color1 = argb(0xFF1A255E), .color2 = std::nullopt},
        QVDrawerMenuItemThemeExtension{argb(0xFF1A255E), argb(0xFFE9EAEE), argb(0xFF9E9CE3), white},
        QVDesktopThemeExtension{.size = 50, .color1 = transparent, .color2 = argb(0xDD000000)},
    };
    o.extensionsLight = {QVApplicationScaffoldThemeExtension{argb(0xFFF7F7F7), argb(0xFFF0F0F0)}};
    // The dark scaffold colours are the light ones darkened, by 200 and 100 respectively.
    o.extensionsDark = {
        QVApplicationScaffoldThemeExtension{darken(argb(0xFFF7F7F7), 200), darken(argb(0xFFF0F0F0), 100)}};
    return o;
}

} // namespace

const ThemeFremko& ThemeFremko::instance() {
    static ThemeFremko theme;
    return deriveOnce(theme);
}

ThemeFremko::ThemeFremko()
    : BaseTheme(argb(0xFFD82331), argb(0xFF1A255E), argb(0xFFE9E9ED), argb(0xFF7171B4), fremkoOptions()) {}

ThemeData ThemeFremko::from(const ThemeData& base) const {
    // BaseTheme's derivation runs first, and only the fields below are then overridden.
    ThemeData t = BaseTheme::from(base);
    const bool light = isLight(t);
    t.iconTheme.color = light ? argb(0xFF000000) : argb(0xFFC0C0C0);
    // In light themes only the app bar background changes, and the foreground derived by BaseTheme
    // stays.
    if (light) {
        t.appBarTheme.backgroundColor = argb(0xFFF7F7F7);
    } else {
        const QColor white = argb(0xFFFFFFFF);
        const QColor on = ColorExtension::mostContrastingBlackOrWhite(white);
        t.appBarTheme.backgroundColor = darken(white, 100);
        t.appBarTheme.foregroundColor = on;
        // value_or keeps any icon settings already derived and replaces only their colour. When no
        // icon theme is set, it starts from a default IconThemeData.
        IconThemeData icons = t.appBarTheme.iconTheme.value_or(IconThemeData{});
        icons.color = on;
        t.appBarTheme.iconTheme = icons;
    }
    return t;
}
