#include "pkg_themes/src/themes/theme_vexal.h"

#include "pkg_core_ui/src/extensions/color_extension.h"

const ThemeVexal& ThemeVexal::instance() {
    static ThemeVexal theme;
    return deriveOnce(theme);
}

ThemeVexal::ThemeVexal()
    : BaseTheme(QColor::fromRgba(0xFFED2E1C), QColor::fromRgba(0xFF1E358C), QColor::fromRgba(0xFF001489),
                QColor::fromRgba(0xFFBEDCF9)) {}

// A white app bar in brand colour (light) or a light grey one with black
// text (dark), replacing the derived app bar as a whole.
ThemeData ThemeVexal::from(const ThemeData& base) const {
    ThemeData t = BaseTheme::from(base);
    const QColor white(255, 255, 255);
    AppBarThemeData bar;
    if (isLight(t)) {
        bar.backgroundColor = white;
        bar.foregroundColor = t.colorScheme.primary;
    } else {
        bar.backgroundColor = ColorExtension::darken(white, 100);
        bar.foregroundColor = ColorExtension::mostContrastingBlackOrWhite(white);
    }
    bar.iconTheme = IconThemeData{bar.foregroundColor, std::nullopt, std::nullopt};
    bar.centerTitle = false;
    t.appBarTheme = bar;
    return t;
}
