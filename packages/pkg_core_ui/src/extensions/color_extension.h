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

} // namespace ColorExtension

namespace RgbExtension {

QColor toColor(const RGB& rgb);

} // namespace RgbExtension
