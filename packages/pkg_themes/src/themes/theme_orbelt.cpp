#include "pkg_themes/src/themes/theme_orbelt.h"

const ThemeOrbelt& ThemeOrbelt::instance() {
    static ThemeOrbelt theme;
    return deriveOnce(theme);
}

ThemeOrbelt::ThemeOrbelt()
    : BaseTheme(QColor::fromRgba(0xFFED2E1C), QColor::fromRgba(0xFF005CB2), QColor::fromRgba(0xFF00ADF0),
                QColor::fromRgba(0xFFCCF1FF)) {}
