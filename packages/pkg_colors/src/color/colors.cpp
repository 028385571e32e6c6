/*
 * Converts colours between hex text, RGB and HSL, shifts lightness, and looks names up in six
 * colour tables held per thread. Hex text is cut after its '#', short forms are doubled, and it is
 * then read pair by pair. HSL carries hue in degrees and saturation and lightness in 0..1, and
 * HSL2RGB scales them back through bound01. Name lookups walk aCOLORS in a fixed order and stop at
 * the first table holding the name. colorsInit and madeOnThisThread share two thread_local flags
 * so that hex codes end up upper-cased whichever of them runs first.
 */
#include "pkg_colors/src/color/colors.h"

#include "pkg_colors/src/color/color_numbers.h"
#include "pkg_colors/src/color/color_rows.h"
#include "pkg_colors/src/color/p_cmyk_coated.h"
#include "pkg_colors/src/color/p_cmyk_uncoated.h"
#include "pkg_colors/src/color/p_guide_coated.h"
#include "pkg_colors/src/color/p_guide_uncoated.h"
#include "pkg_colors/src/color/p_named.h"
#include "pkg_colors/src/color/p_ral.h"
#include "pkg_core/src/extensions/string_extension.h"
#include "pkg_core/src/utils/logger.h"

#include <algorithm>
#include <cmath>

namespace {

bool isHexDigit(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F') || (u >= u'a' && u <= u'f');
}

// "ABC" -> "AABBCC".
QString expandShortHex(const QString& s) {
    QString out;
    out.reserve(6);
    for (const QChar c : s) out.append(c).append(c);
    return out;
}

// The pair at start..start+2, cut to the text; a pair outside it or that is
// not a hex integer reads 0.
std::int64_t readPair(const QString& s, qsizetype start) {
    // With one character left, mid gives a single digit, so "12345" reads 0x12, 0x34 and 5.
    if (start >= s.size()) return 0;
    return detail::parseHexInt(QStringView(s).mid(start, 2)).value_or(0);
}

// One channel of HSL2RGB from its place t on the hue circle (0..1).
double hueToChannel(double p, double q, double t) {
    // Callers shift t by a third either way, so one wrap brings it back into 0..1.
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1.0 / 6) return p + (q - p) * 6 * t;
    if (t < 1.0 / 2) return q;
    if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

// value scaled to 0..1 of max; a hue (max 360) wraps instead of clamping.
double bound01(double value, double max) {
    if (max != 360) value = std::min(max, std::max(0.0, value));
    // A value at max gives 1 rather than fmod's 0, so full saturation stays 1.
    if (std::fabs(value - max) < 0.000001) return 1.0;
    double m = std::fmod(value, max);
    if (m < 0) m += max;
    return m / max;
}

RGB shiftLightness(const RGB& rgb, double delta) {
    const HSL hsl = RGB2HSL(rgb);
    const double lightness = std::clamp(hsl.lightness() + delta, 0.0, 1.0);
    return HSL2RGB(HSL(255, hsl.hue(), hsl.saturation(), lightness));
}

} // namespace

QString shortHex(const QString& text) {
    // Any case of "transparent" comes back as the lower-case word.
    if (text.toLower() == QLatin1String("transparent")) return QStringLiteral("transparent");
    QString s = text.toUpper();
    if (s.contains(QLatin1Char('#'))) s = StringExtension::afterFirst(s, QStringLiteral("#"));
    return StringExtension::slice(s, -6);
}

RGB HEX2RGB(const QString& text) {
    if (text == QLatin1String("null")) return RGB(255, 0, 0, 0);
    QString s = shortHex(text);
    // "#abc" becomes "AABBCC" and reads as 170, 187, 204.
    if (s.size() == 3 && std::all_of(s.cbegin(), s.cend(), isHexDigit)) {
        s = expandShortHex(s);
    } else if (s.size() != 6) {
        detail::logger().info(QStringLiteral("colors Invalid hex color ") + text);
    }
    return RGB(255, readPair(s, 0), readPair(s, 2), readPair(s, 4));
}

HSL RGB2HSL(const RGB& rgb) {
    const double r = double(rgb.red()) / 255;
    const double g = double(rgb.green()) / 255;
    const double b = double(rgb.blue()) / 255;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double lightness = (max + min) / 2;
    double hue = 0;
    double saturation = 0;
    if (max != min) {
        const double d = max - min;
        saturation = lightness > 0.5 ? d / (2 - max - min) : d / (max + min);
        if (max == r) {
            // Adding 6 keeps hue non-negative: magenta (255, 0, 255) gives -1 + 6 = 5, which is
            // 300 degrees.
            hue = (g - b) / d + (g < b ? 6 : 0);
        } else if (max == g) {
            hue = (b - r) / d + 2;
        } else {
            hue = (r - g) / d + 4;
        }
        hue /= 6;
    }
    return HSL(255, hue * 360, saturation, lightness);
}

RGB HSL2RGB(const HSL& hsl) {
    const double h = bound01(hsl.hue(), 360);
    const double s = bound01(hsl.saturation() * 100, 100);
    const double l = bound01(hsl.lightness() * 100, 100);
    double r = l;
    double g = l;
    double b = l;
    if (s != 0) {
        // Pure red (h = 0, s = 1, l = 0.5) gives q = 1 and p = 0, so the channels come out as 1,
        // 0, 0.
        const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
        const double p = 2 * l - q;
        r = hueToChannel(p, q, h + 1.0 / 3);
        g = hueToChannel(p, q, h);
        b = hueToChannel(p, q, h - 1.0 / 3);
    }
    return RGB(255, detail::roundToInt64(r * 255), detail::roundToInt64(g * 255), detail::roundToInt64(b * 255));
}

// amount is on the 0..255 scale: 51 lowers lightness by 0.2, clamped at 0.
RGB darken(const RGB& rgb, std::int64_t amount) { return shiftLightness(rgb, -(double(amount) / 255)); }

RGB lighten(const RGB& rgb, std::int64_t amount) { return shiftLightness(rgb, double(amount) / 255); }

QString normalizeHex(const QString& hex) { return hex.toUpper(); }

// The array's order is the lookup order of name2table and name2hex, so an earlier table wins a
// name found in several.
const std::array<const ColorTable*, 6>& aCOLORS() {
    // Built in this order, so each table is made in lookup order.
    thread_local const std::array<const ColorTable*, 6> tables{&p_named(),       &p_guide_coated(),
                                                               &p_guide_uncoated(), &p_cmyk_coated(),
                                                               &p_cmyk_uncoated(), &p_ral()};
    return tables;
}

const ColorTable* name2table(const QString& name) {
    for (const ColorTable* table : aCOLORS()) {
        if (table->name2hex.contains(name)) return table;
    }
    return nullptr;
}

QString name2hex(const QString& name) {
    for (const ColorTable* table : aCOLORS()) {
        if (const QString* hex = table->name2hex.find(name)) return *hex;
    }
    return QString();
}

namespace {

// Per thread, as the tables are.
thread_local bool t_colorsInitDone = false;
thread_local bool t_listBuilt = false;

// Codes are ASCII and almost always upper case already: those need no new text.
bool isUpperCaseAscii(const QString& text) {
    for (const QChar c : text) {
        // A non-ASCII character or a lower-case letter sends the code through normalizeHex; an
        // empty code counts as upper case.
        if (c.unicode() >= 0x80 || (c.unicode() >= u'a' && c.unicode() <= u'z')) return false;
    }
    return true;
}

void upperCaseHexCodes(ColorList& colors) {
    for (ColorEntry& entry : colors) {
        if (!isUpperCaseAscii(entry.hex)) entry.hex = normalizeHex(entry.hex);
    }
}

} // namespace

void colorsInit() {
    // The flag is set before aCOLORS runs below, so tables built there for the first time are
    // upper-cased by madeOnThisThread.
    t_colorsInitDone = true;
    // Lists built from now on are upper-cased as they are made.
    if (t_listBuilt) {
        for (const ColorTable* table : aCOLORS()) detail::upperCaseHexCodes(*table);
    }
}

namespace detail {

const Logger& logger() { return Logger::get(QStringLiteral("Colors")); }

void upperCaseHexCodes(const ColorTable& table) { ::upperCaseHexCodes(*table.colors); }

std::shared_ptr<ColorList> madeOnThisThread(std::shared_ptr<ColorList> list) {
    t_listBuilt = true;
    // A list built before colorsInit stays as read until colorsInit fixes it; one built after is
    // fixed here.
    if (t_colorsInitDone) ::upperCaseHexCodes(*list);
    return list;
}

} // namespace detail
