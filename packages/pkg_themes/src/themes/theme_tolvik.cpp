#include "pkg_themes/src/themes/theme_tolvik.h"

const ThemeTolvik& ThemeTolvik::instance() {
    static ThemeTolvik theme;
    return deriveOnce(theme);
}

// Accent and primary are the same red.
ThemeTolvik::ThemeTolvik()
    : BaseTheme(QColor::fromRgba(0xFFB01842), QColor::fromRgba(0xFFB01842), QColor::fromRgba(0xFF00ADF0),
                QColor::fromRgba(0xFFBEDCF9)) {}
