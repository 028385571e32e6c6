/*
 * Implements HSL ordering, rounding and printing. compareTo ranks the exact doubles through
 * compareDoubles, while equality and the hash round to six places first, so two values can be
 * equal yet compare non-zero.
 */
#include "pkg_colors/src/models/hsl.h"

#include "pkg_core/src/extensions/double_extension.h"

#include <cmath>

namespace {

// Numeric order, -0.0 before 0.0, NaN after every number, NaNs equal.
int compareDoubles(double a, double b) {
    if (a < b) return -1;
    if (a > b) return 1;
    if (a == b) {
        // Only equal zeros of opposite sign get here: (-0.0, 0.0) gives -1, (0.0, -0.0) gives 1.
        if (a == 0.0 && std::signbit(a) != std::signbit(b)) return std::signbit(a) ? -1 : 1;
        return 0;
    }
    // Reached only when a or b is NaN: (NaN, 1.0) gives 1, (1.0, NaN) gives -1.
    if (std::isnan(a)) return std::isnan(b) ? 0 : 1;
    return -1;
}

} // namespace

// Scales to millionths, rounds, scales back: 0.12345678 becomes 0.123457.
double HSL::roundTo6(double v) { return std::round(v * 1000000.0) / 1000000.0; }

int HSL::compareTo(const HSL& other) const {
    if (const int c = compareDoubles(m_hue, other.m_hue)) return c;
    if (const int c = compareDoubles(m_saturation, other.m_saturation)) return c;
    if (const int c = compareDoubles(m_lightness, other.m_lightness)) return c;
    return (m_alpha > other.m_alpha) - (m_alpha < other.m_alpha);
}

QString HSL::toValues() const {
    return DoubleExtension::toText(m_hue) + QStringLiteral(", ") + DoubleExtension::toText(m_saturation) +
           QStringLiteral(", ") + DoubleExtension::toText(m_lightness);
}

QString HSL::toString() const { return QStringLiteral("HSL(") + toValues() + QStringLiteral(")"); }
