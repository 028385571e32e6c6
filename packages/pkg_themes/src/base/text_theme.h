#pragma once
// The fifteen text styles of a theme.

#include "pkg_themes/src/base/painting.h"

struct TextTheme {
    TextStyle displayLarge, displayMedium, displaySmall;
    TextStyle headlineLarge, headlineMedium, headlineSmall;
    TextStyle titleLarge, titleMedium, titleSmall;
    TextStyle bodyLarge, bodyMedium, bodySmall;
    TextStyle labelLarge, labelMedium, labelSmall;

    // The Material 3 (2021) type scale, every style in color.
    static TextTheme material2021(const QColor& color);
    // Every style with its colour replaced.
    TextTheme withColor(const QColor& color) const;

    friend bool operator==(const TextTheme&, const TextTheme&) = default;
};
