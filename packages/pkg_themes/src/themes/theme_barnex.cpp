/*
 * The Barnex theme: four brand colours passed to BaseTheme with no options of its own.
 */
#include "pkg_themes/src/themes/theme_barnex.h"

const ThemeBarnex& ThemeBarnex::instance() {
    static ThemeBarnex theme;
    return deriveOnce(theme);
}

ThemeBarnex::ThemeBarnex()
    : BaseTheme(QColor::fromRgba(0xFFED2E1C), QColor::fromRgba(0xFF3949AB), QColor::fromRgba(0xFF00ADF0),
                QColor::fromRgba(0xFFBEDCF9)) {}
