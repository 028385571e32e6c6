#pragma once

#include "pkg_themes/src/base/base_theme.h"

class ThemeVexal final : public BaseTheme {
public:
    // The one instance, constructed and derived on first use.
    static const ThemeVexal& instance();
    ThemeData from(const ThemeData& base) const override;

private:
    ThemeVexal();
};
