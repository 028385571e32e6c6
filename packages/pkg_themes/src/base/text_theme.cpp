/*
 * Builds the fixed type scale of fifteen text styles in one colour, and recolours every style of
 * an existing TextTheme.
 */
#include "pkg_themes/src/base/text_theme.h"

namespace {

TextStyle style(double size, int weight, double spacing, const QColor& color) {
    // fontFamily is left unset, so toFont keeps the base font's family. Aggregate order follows
    // TextStyle: size, weight, colour, family, spacing.
    return TextStyle{size, weight, color, std::nullopt, spacing};
}

} // namespace

// Sizes, weights and letter spacing of the Material 3 type scale.
TextTheme TextTheme::material2021(const QColor& c) {
    TextTheme t;
    t.displayLarge = style(57, 400, -0.25, c);
    t.displayMedium = style(45, 400, 0, c);
    t.displaySmall = style(36, 400, 0, c);
    t.headlineLarge = style(32, 400, 0, c);
    t.headlineMedium = style(28, 400, 0, c);
    t.headlineSmall = style(24, 400, 0, c);
    t.titleLarge = style(22, 400, 0, c);
    t.titleMedium = style(16, 500, 0.15, c);
    t.titleSmall = style(14, 500, 0.1, c);
    t.bodyLarge = style(16, 400, 0.5, c);
    t.bodyMedium = style(14, 400, 0.25, c);
    t.bodySmall = style(12, 400, 0.4, c);
    t.labelLarge = style(14, 500, 0.1, c);
    t.labelMedium = style(12, 500, 0.5, c);
    t.labelSmall = style(11, 500, 0.5, c);
    return t;
}

TextTheme TextTheme::withColor(const QColor& color) const {
    TextTheme t = *this;
    // The list must name every TextStyle member of TextTheme; a style left out keeps its old
    // colour.
    for (TextStyle* s : {&t.displayLarge, &t.displayMedium, &t.displaySmall, &t.headlineLarge, &t.headlineMedium,
                         &t.headlineSmall, &t.titleLarge, &t.titleMedium, &t.titleSmall, &t.bodyLarge, &t.bodyMedium,
                         &t.bodySmall, &t.labelLarge, &t.labelMedium, &t.labelSmall})
        s->color = color;
    return t;
}
