#include "pkg_themes/src/themes/theme_default.h"

const ThemeDefault& ThemeDefault::instance() {
    static const ThemeDefault theme;
    return theme;
}

// The toolkit's defaults with schemes generated from its standard blue. No
// virtual call is involved, so both are made right here.
ThemeDefault::ThemeDefault() : m_seed(QColor::fromRgba(0xFF2196F3)) {
    ThemeData light = ThemeData::light();
    light.colorScheme = ColorScheme::fromSeed(m_seed, Brightness::light);
    ThemeData dark = ThemeData::dark();
    dark.colorScheme = ColorScheme::fromSeed(m_seed, Brightness::dark);
    m_light = std::make_shared<const ThemeData>(std::move(light));
    m_dark = std::make_shared<const ThemeData>(std::move(dark));
}
