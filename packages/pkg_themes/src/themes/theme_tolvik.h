#pragma once

#include "pkg_themes/src/base/base_theme.h"

class ThemeTolvik final : public BaseTheme {
public:
    // The one instance, constructed and derived on first use.
    static const ThemeTolvik& instance();

private:
    ThemeTolvik();
};
