/*
 * Converts toolkit QColor values to and from the colour library's RGB, with alpha first and
 * components of 0..255, to darken, lighten, grey them or pick black or white. darken and lighten
 * go through shade, which turns the 0..255 amount into the library's percent and puts the original
 * alpha back. shadeBy chains those calls for larger steps. legibleOn and faintestLegibleOn search
 * those shades one step at a time with the luminance and contrast formulas.
 */
#include "pkg_core_ui/src/extensions/color_extension.h"

#include "pkg_colors/src/color/colors.h"
#include "pkg_core/src/extensions/double_extension.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using DoubleExtension::toInt8;

namespace {

// The library's functions bear the same names as the operations here.
RGB libraryDarken(const RGB& rgb, std::int64_t amount) { return ::darken(rgb, amount); }
RGB libraryLighten(const RGB& rgb, std::int64_t amount) { return ::lighten(rgb, amount); }

template <typename Shade>
QColor shade(const QColor& color, int amount, Shade libraryShade) {
    // The library shades an opaque colour; the original alpha is put back at the end.
    const RGB opaque(255, toInt8(color.redF()), toInt8(color.greenF()), toInt8(color.blueF()));
    // Amounts of 0..255 become percent: 255 gives 100, and 102 gives 40.
    const auto percent = static_cast<std::int64_t>(std::round(amount / 255.0 * 100.0));
    const RGB result = libraryShade(opaque, percent);
    return QColor::fromRgbF(float(result.red() / 255.0), float(result.green() / 255.0),
                            float(result.blue() / 255.0), float(toInt8(color.alphaF()) / 255.0));
}

// p/255 of lightness, taken from the colour itself in as few shades as the
// amounts allow (each amount moves at most 100/255), so the hue does not
// drift with rounding.
QColor shadeBy(const QColor& color, int p, bool darker) {
    QColor shade = color;
    // Steps of at most 100 each: p = 140 shades by 255, which is 100 percent, then shades that
    // result by 102, which is 40 percent.
    for (; p > 0; p -= 100) {
        const int amount = int(std::lround(std::min(p, 100) * 2.55));
        shade = darker ? ColorExtension::darken(shade, amount) : ColorExtension::lighten(shade, amount);
    }
    return shade;
}

} // namespace

namespace ColorExtension {

RGB toRGB(const QColor& c) { return RGB(toInt8(c.alphaF()), toInt8(c.redF()), toInt8(c.greenF()), toInt8(c.blueF())); }

QColor mostContrastingBlackOrWhite(const QColor& c) {
    return RgbExtension::toColor(toRGB(c).mostContrastingBlackOrWhite());
}

QColor monochrome(const QColor& c) { return RgbExtension::toColor(toRGB(c).monochrome()); }

QColor darken(const QColor& c, int amount) { return shade(c, amount, libraryDarken); }
QColor lighten(const QColor& c, int amount) { return shade(c, amount, libraryLighten); }

QColor fromText(const QString& text) {
    std::uint64_t h = 0; // unsigned: wraps around like the 64-bit hash it stands for
    // Multiplies by 31 and adds each UTF-16 unit, so 'A' gives h = 65.
    for (const QChar c : text) h = h * 31 + c.unicode();
    const auto signedH = static_cast<std::int64_t>(h);
    // |h| mod 2^24; the most negative value is its own absolute value, remainder 0.
    const std::uint64_t magnitude = signedH < 0 ? (~h + 1) : h;
    const std::uint64_t v = magnitude % (1u << 24);
    // The low 24 bits give red from bits 16-23, blue from bits 8-15 and green from bits 0-7: for
    // 'A', v = 65 makes red 0, green 65 and blue 0.
    const int red = int((v >> 16) & 0xFF), green = int(v & 0xFF), blue = int((v >> 8) & 0xFF);
    return QColor::fromRgbF(float(red / 255.0), float(green / 255.0), float(blue / 255.0), 1.0f);
}

double relativeLuminance(const QColor& c) {
    auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const QColor rgb = c.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    // Black on white gives (1 + 0.05) / (0 + 0.05) = 21; equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor legibleOn(const QColor& color, const QColor& background, double minimumRatio) {
    if (contrastRatio(color, background) >= minimumRatio) return color;
    // Shades go toward black when black reads better on the background, otherwise toward white.
    const bool darker = contrastRatio(Qt::black, background) >= contrastRatio(Qt::white, background);
    QColor shade = color;
    for (int p = 1; p <= 255; ++p) {
        // Each p shades the original colour, not the previous shade. If no p reaches the ratio,
        // the shade for p = 255 is returned.
        shade = shadeBy(color, p, darker);
        if (contrastRatio(shade, background) >= minimumRatio) break;
    }
    return shade;
}

QColor faintestLegibleOn(const QColor& color, const QColor& background, double minimumRatio) {
    if (contrastRatio(color, background) < minimumRatio) return legibleOn(color, background, minimumRatio);
    // Toward the background, as long as it still reads.
    const bool darker = relativeLuminance(background) < relativeLuminance(color);
    QColor faintest = color;
    for (int p = 1; p <= 255; ++p) {
        const QColor shade = shadeBy(color, p, darker);
        // Stops at the first shade that no longer reads; faintest keeps the last one that did.
        if (contrastRatio(shade, background) < minimumRatio) break;
        faintest = shade;
    }
    return faintest;
}

} // namespace ColorExtension

namespace RgbExtension {

QColor toColor(const RGB& rgb) {
    // Only the low byte of alpha is used.
    return QColor::fromRgbF(float(rgb.red() / 255.0), float(rgb.green() / 255.0), float(rgb.blue() / 255.0),
                            float((rgb.alpha() & 0xFF) / 255.0));
}

} // namespace RgbExtension
