/*
 * Turns a byte amount such as "1.5 GB" into whole bytes. The shared double pattern finds the
 * number. The first letter of the unit, in any case, picks the power from B, K, M up to Y. An "i"
 * anywhere in the unit picks base 1024 over 1000. The product is truncated, and there is no result
 * instead of an overflow.
 */
#include "pkg_core/src/extensions/int_extension.h"

#include "pkg_core/src/constants/qv_regexes.h"
#include "pkg_core/src/utils/checked_math.h"

#include <cmath>

namespace IntExtension {

std::optional<std::int64_t> tryParseBytes(const QString& text) {
    const auto match = reDouble().match(text.trimmed());
    if (!match.hasMatch()) return std::nullopt;
    const QString numberText = match.captured(1);
    bool ok = false;
    const double number = numberText.toDouble(&ok);
    if (!ok) return std::nullopt;

    const QString unit = text.mid(text.indexOf(numberText) + numberText.size()).trimmed();
    if (unit.isEmpty()) return std::nullopt;

    const int exponent = int(QStringLiteral("BKMGTPEZY").indexOf(unit.at(0).toUpper()));
    const std::int64_t base = unit.toLower().contains(QLatin1Char('i')) ? 1024 : 1000;

    std::int64_t result = 0;
    if (exponent < 0) {
        return CheckedMath::truncateToInt64(number / double(base), result) ? std::optional(result) : std::nullopt;
    }
    // base^exponent by repeated squaring; a multiplier beyond 64 bits has no result.
    std::int64_t multiplier = 1, square = base;
    try {
        for (int e = exponent; e > 0; e >>= 1) {
            if (e & 1) multiplier = CheckedMath::mul(multiplier, square);
            // The square is taken only while bits remain, so an unused square cannot overflow: "E"
            // in base 1024 (exponent 6) reaches 2^60 and never builds the 2^80 square.
            if (e > 1) square = CheckedMath::mul(square, square);
        }
    } catch (const OverflowException&) {
        return std::nullopt;
    }
    return CheckedMath::truncateToInt64(number * double(multiplier), result) ? std::optional(result) : std::nullopt;
}

} // namespace IntExtension
