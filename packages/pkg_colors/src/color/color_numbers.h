#pragma once
// Number reading for colour texts: never throws, never reads past the text.

#include <QStringView>
#include <cstdint>
#include <optional>

namespace detail {

// Hex digits with an optional sign, white space around ignored, no "0x".
std::optional<std::int64_t> parseHexInt(QStringView text);
// Decimal digits with an optional sign, or "0x" and hex digits; white space
// around ignored. Nothing when it is no such number or does not fit 64 bits.
std::optional<std::int64_t> parseInt(QStringView text);
// Rounded half away from zero; NaN gives 0, values beyond 64 bits saturate.
std::int64_t roundToInt64(double value);

} // namespace detail
