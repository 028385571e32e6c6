#include "pkg_themes/src/base/color_scheme.h"

#include <algorithm>

namespace {

QColor rgb(QRgb v) { return QColor::fromRgb(v); }

// A tonal palette of one hue and saturation: tone 0 is black, 100 white.
struct TonalPalette {
    double hue;        // degrees, 0..360
    double saturation; // 0..1

    QColor tone(int t) const {
        return QColor::fromHslF(float(hue / 360.0), float(std::clamp(saturation, 0.0, 1.0)),
                                float(std::clamp(t, 0, 100) / 100.0));
    }
};

} // namespace

// The Material 3 baseline scheme as published with the Material 3 design
// tokens (baseline purple 0xFF6750A4, the surface-container roles of the
// 2023 token set). These are the toolkit defaults every theme starts from.
ColorScheme ColorScheme::baselineLight() {
    ColorScheme s;
    s.brightness = Brightness::light;
    s.primary = rgb(0xFF6750A4), s.onPrimary = rgb(0xFFFFFFFF);
    s.primaryContainer = rgb(0xFFEADDFF), s.onPrimaryContainer = rgb(0xFF21005D), s.inversePrimary = rgb(0xFFD0BCFF);
    s.secondary = rgb(0xFF625B71), s.onSecondary = rgb(0xFFFFFFFF);
    s.secondaryContainer = rgb(0xFFE8DEF8), s.onSecondaryContainer = rgb(0xFF1D192B);
    s.tertiary = rgb(0xFF7D5260), s.onTertiary = rgb(0xFFFFFFFF);
    s.tertiaryContainer = rgb(0xFFFFD8E4), s.onTertiaryContainer = rgb(0xFF31111D);
    s.error = rgb(0xFFB3261E), s.onError = rgb(0xFFFFFFFF);
    s.errorContainer = rgb(0xFFF9DEDC), s.onErrorContainer = rgb(0xFF410E0B);
    s.surface = rgb(0xFFFEF7FF), s.onSurface = rgb(0xFF1D1B20), s.onSurfaceVariant = rgb(0xFF49454F);
    s.surfaceTint = rgb(0xFF6750A4);
    s.surfaceContainerLowest = rgb(0xFFFFFFFF), s.surfaceContainerLow = rgb(0xFFF7F2FA);
    s.surfaceContainer = rgb(0xFFF3EDF7), s.surfaceContainerHigh = rgb(0xFFECE6F0);
    s.surfaceContainerHighest = rgb(0xFFE6E0E9);
    s.inverseSurface = rgb(0xFF322F35), s.onInverseSurface = rgb(0xFFF5EFF7);
    s.outline = rgb(0xFF79747E), s.outlineVariant = rgb(0xFFCAC4D0);
    s.shadow = rgb(0xFF000000), s.scrim = rgb(0xFF000000);
    return s;
}

ColorScheme ColorScheme::baselineDark() {
    ColorScheme s;
    s.brightness = Brightness::dark;
    s.primary = rgb(0xFFD0BCFF), s.onPrimary = rgb(0xFF381E72);
    s.primaryContainer = rgb(0xFF4F378B), s.onPrimaryContainer = rgb(0xFFEADDFF), s.inversePrimary = rgb(0xFF6750A4);
    s.secondary = rgb(0xFFCCC2DC), s.onSecondary = rgb(0xFF332D41);
    s.secondaryContainer = rgb(0xFF4A4458), s.onSecondaryContainer = rgb(0xFFE8DEF8);
    s.tertiary = rgb(0xFFEFB8C8), s.onTertiary = rgb(0xFF492532);
    s.tertiaryContainer = rgb(0xFF633B48), s.onTertiaryContainer = rgb(0xFFFFD8E4);
    s.error = rgb(0xFFF2B8B5), s.onError = rgb(0xFF601410);
    s.errorContainer = rgb(0xFF8C1D18), s.onErrorContainer = rgb(0xFFF9DEDC);
    s.surface = rgb(0xFF141218), s.onSurface = rgb(0xFFE6E0E9), s.onSurfaceVariant = rgb(0xFFCAC4D0);
    s.surfaceTint = rgb(0xFFD0BCFF);
    s.surfaceContainerLowest = rgb(0xFF0F0D13), s.surfaceContainerLow = rgb(0xFF1D1B20);
    s.surfaceContainer = rgb(0xFF211F26), s.surfaceContainerHigh = rgb(0xFF2B2930);
    s.surfaceContainerHighest = rgb(0xFF36343B);
    s.inverseSurface = rgb(0xFFE6E0E9), s.onInverseSurface = rgb(0xFF322F35);
    s.outline = rgb(0xFF938F99), s.outlineVariant = rgb(0xFF49454F);
    s.shadow = rgb(0xFF000000), s.scrim = rgb(0xFF000000);
    return s;
}

// A tonal scheme after the Material 3 recipe, in HSL instead of HCT: the
// seed's hue makes five palettes (primary at the seed's saturation,
// secondary at a third of it, tertiary turned 60 degrees, two near-greys for
// surfaces and outlines, a fixed red for errors), and each role takes the
// tone the recipe gives it, read as HSL lightness. HSL lightness is not
// perceptual tone, so contrasts differ slightly from an HCT scheme, but
// roles, ordering and the light/dark inversion are the same.
ColorScheme ColorScheme::fromSeed(const QColor& seed, Brightness brightness) {
    const QColor hsl = seed.toHsl();
    const double hue = hsl.hslHueF() < 0 ? 0.0 : hsl.hslHueF() * 360.0;
    const double sat = std::max(0.48, double(hsl.hslSaturationF()));
    const TonalPalette p{hue, sat};
    const TonalPalette s{hue, sat / 3.0};
    const TonalPalette t{hue + 60.0 >= 360.0 ? hue - 300.0 : hue + 60.0, sat * 0.6};
    const TonalPalette n{hue, 0.04};
    const TonalPalette nv{hue, 0.08};
    const TonalPalette e{3.0, 0.71};
    const bool light = brightness == Brightness::light;
    // The tone of a role: light value in light schemes, dark value in dark ones.
    auto k = [light](int l, int d) { return light ? l : d; };

    ColorScheme c;
    c.brightness = brightness;
    c.primary = p.tone(k(40, 80)), c.onPrimary = p.tone(k(100, 20));
    c.primaryContainer = p.tone(k(90, 30)), c.onPrimaryContainer = p.tone(k(10, 90));
    c.inversePrimary = p.tone(k(80, 40));
    c.secondary = s.tone(k(40, 80)), c.onSecondary = s.tone(k(100, 20));
    c.secondaryContainer = s.tone(k(90, 30)), c.onSecondaryContainer = s.tone(k(10, 90));
    c.tertiary = t.tone(k(40, 80)), c.onTertiary = t.tone(k(100, 20));
    c.tertiaryContainer = t.tone(k(90, 30)), c.onTertiaryContainer = t.tone(k(10, 90));
    c.error = e.tone(k(40, 80)), c.onError = e.tone(k(100, 20));
    c.errorContainer = e.tone(k(90, 30)), c.onErrorContainer = e.tone(k(10, 90));
    c.surface = n.tone(k(98, 6)), c.onSurface = n.tone(k(10, 90)), c.onSurfaceVariant = nv.tone(k(30, 80));
    c.surfaceTint = c.primary;
    c.surfaceContainerLowest = n.tone(k(100, 4)), c.surfaceContainerLow = n.tone(k(96, 10));
    c.surfaceContainer = n.tone(k(94, 12)), c.surfaceContainerHigh = n.tone(k(92, 17));
    c.surfaceContainerHighest = n.tone(k(90, 22));
    c.inverseSurface = n.tone(k(20, 90)), c.onInverseSurface = n.tone(k(95, 20));
    c.outline = nv.tone(k(50, 60)), c.outlineVariant = nv.tone(k(80, 30));
    c.shadow = QColor(0, 0, 0), c.scrim = QColor(0, 0, 0);
    return c;
}
