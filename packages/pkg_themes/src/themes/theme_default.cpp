#include "pkg_themes/src/themes/theme_default.h"

const ThemeDefault& ThemeDefault::instance() {
    static const ThemeDefault theme;
    return theme;
}

// The toolkit's default themes built on schemes generated from its standard
// blue, so surfaces and text follow the blue scheme rather than the baseline.
// No virtual call is involved, so both are made right here.
ThemeDefault::ThemeDefault()
    : m_seed(QColor::fromRgba(0xFF2196F3)),
      m_light(std::make_shared<const ThemeData>(
          ThemeData::fromColorScheme(ColorScheme::fromSeed(m_seed, Brightness::light)))),
      m_dark(std::make_shared<const ThemeData>(
          ThemeData::fromColorScheme(ColorScheme::fromSeed(m_seed, Brightness::dark)))) {}
