#pragma once
// A catalogue theme: one pair of finished themes, light and dark.

#include "pkg_themes/src/base/theme_data.h"

#include <memory>

class ITheme {
public:
    virtual ~ITheme() = default;
    virtual std::shared_ptr<const ThemeData> light() const = 0;
    virtual std::shared_ptr<const ThemeData> dark() const = 0;
};
