#pragma once

#include "pkg_themes/src/base/base_theme.h"

class ThemeMIRVO final : public BaseTheme {
public:
    // The one instance, constructed and derived on first use.
    static const ThemeMIRVO& instance();

private:
    ThemeMIRVO();
};
