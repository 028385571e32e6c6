#pragma once
// The colour roles of a theme.

#include <QColor>

enum class Brightness { light, dark };

struct ColorScheme {
    Brightness brightness = Brightness::light;
    QColor primary, onPrimary, primaryContainer, onPrimaryContainer, inversePrimary;
    QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
    QColor tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
    QColor error, onError, errorContainer, onErrorContainer;
    QColor surface, onSurface, onSurfaceVariant, surfaceTint;
    QColor surfaceContainerLowest, surfaceContainerLow, surfaceContainer, surfaceContainerHigh,
        surfaceContainerHighest;
    QColor inverseSurface, onInverseSurface;
    QColor outline, outlineVariant, shadow, scrim;

    // The public Material 3 baseline schemes (the toolkit's defaults).
    static ColorScheme baselineLight();
    static ColorScheme baselineDark();
    // A tonal scheme generated from one seed colour (see color_scheme.cpp).
    static ColorScheme fromSeed(const QColor& seed, Brightness brightness);

    friend bool operator==(const ColorScheme&, const ColorScheme&) = default;
};
