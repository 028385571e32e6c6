#pragma once

#include "pkg_themes/src/base/base_theme.h"

class ThemeOrbelt final : public BaseTheme {
public:
    // The one instance, constructed and derived on first use.
    static const ThemeOrbelt& instance();

private:
    ThemeOrbelt();
};
