#pragma once
// The toolkit's own look: its default themes with colour schemes generated
// from the standard blue.

#include "pkg_themes/src/interfaces/i_theme.h"

class ThemeDefault final : public ITheme {
public:
    static const ThemeDefault& instance();

    std::shared_ptr<const ThemeData> light() const override { return m_light; }
    std::shared_ptr<const ThemeData> dark() const override { return m_dark; }
    QColor seed() const { return m_seed; }

private:
    ThemeDefault();

    QColor m_seed;
    std::shared_ptr<const ThemeData> m_light;
    std::shared_ptr<const ThemeData> m_dark;
};
