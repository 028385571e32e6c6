#pragma once
// Shades, grey levels and contrast colours of toolkit colours, by the colour
// library's rules.

#include "pkg_colors/src/models/rgb.h"

#include <QColor>
#include <QString>

namespace ColorExtension {

RGB toRGB(const QColor& color);
QColor mostContrastingBlackOrWhite(const QColor& color);
QColor monochrome(const QColor& color);
// amount 0..255; the lightness moves by round(amount * 100 / 255) / 255. Alpha is kept.
QColor darken(const QColor& color, int amount);
QColor lighten(const QColor& color, int amount);
// A stable opaque colour for a text, the same on every run and machine.
QColor fromText(const QString& text);

// The relative luminance of an sRGB colour (0 black .. 1 white), and the
// contrast ratio of two colours (1 .. 21), as the web's accessibility
// guidelines define them.
double relativeLuminance(const QColor& color);
double contrastRatio(const QColor& a, const QColor& b);
// color, or the nearest shade of its hue (darker or lighter, whichever way
// the background leaves more room) that reads at least minimumRatio on the
// opaque background. Alpha is kept.
QColor legibleOn(const QColor& color, const QColor& background, double minimumRatio = 4.5);
// The shade of color's hue nearest the background that still reads at
// minimumRatio: legibleOn for a colour that reads less, else the colour
// brought toward the background, no further than it stays legible. For what
// must read, yet not be taken for text. Alpha is kept.
QColor faintestLegibleOn(const QColor& color, const QColor& background, double minimumRatio = 4.5);

} // namespace ColorExtension

namespace RgbExtension {

QColor toColor(const RGB& rgb);

} // namespace RgbExtension
