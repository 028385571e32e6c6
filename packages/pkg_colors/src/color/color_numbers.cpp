/*
 * Reads signed decimal or hexadecimal text into int64 and rounds doubles to int64 with saturation.
 * Both parsers trim, strip one sign with unsign, and pass the digits to parseDigits, which builds
 * an unsigned magnitude, refuses bad digits or overflow, and applies the sign last.
 */
#include "pkg_colors/src/color/color_numbers.h"

#include <cmath>
#include <limits>

namespace detail {

namespace {

int digitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'z') return c - u'a' + 10;
    if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
    return 99;
}

// At least one digit of the base, nothing else; the sign applied last.
std::optional<std::int64_t> parseDigits(QStringView digits, int base, bool negative) {
    if (digits.isEmpty()) return std::nullopt;
    std::uint64_t magnitude = 0;
    // A negative number may reach one past the positive maximum, so int64's minimum parses.
    const std::uint64_t limit = negative ? 9223372036854775808ULL : 9223372036854775807ULL;
    for (const QChar c : digits) {
        const int d = digitValue(c.unicode());
        if (d >= base) return std::nullopt;
        // Checks magnitude * base + d <= limit without overflowing: base 10, d = 8 and magnitude
        // 922337203685477580 exceed (limit - 8) / 10 = 922337203685477579.
        if (magnitude > (limit - std::uint64_t(d)) / std::uint64_t(base)) return std::nullopt;
        magnitude = magnitude * std::uint64_t(base) + std::uint64_t(d);
    }
    return negative ? std::int64_t(0 - magnitude) : std::int64_t(magnitude);
}

// Trims and splits off an optional sign.
QStringView unsign(QStringView text, bool& negative) {
    text = text.trimmed();
    negative = text.startsWith(u'-');
    // Only one sign is removed; "--5" then fails on the '-' digit.
    if (negative || text.startsWith(u'+')) text = text.mid(1);
    return text;
}

} // namespace

std::optional<std::int64_t> parseHexInt(QStringView text) {
    bool negative = false;
    const QStringView digits = unsign(text, negative);
    return parseDigits(digits, 16, negative);
}

std::optional<std::int64_t> parseInt(QStringView text) {
    bool negative = false;
    const QStringView rest = unsign(text, negative);
    // The prefix is checked after the sign, so "-0x1F" gives -31; "0x" alone gives nothing.
    if (rest.startsWith(u"0x", Qt::CaseInsensitive)) return parseDigits(rest.mid(2), 16, negative);
    return parseDigits(rest, 10, negative);
}

std::int64_t roundToInt64(double value) {
    if (std::isnan(value)) return 0;
    const double r = std::round(value);
    // 2^63 does not fit int64, hence >=; -2^63 does, hence the strict <.
    if (r >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
    if (r < -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(r);
}

} // namespace detail
