#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace IntExtension {

// "12 kB" -> 12000, "1.5 KiB" -> 1536; nothing without an amount, a unit, or
// when the result does not fit 64 bits.
std::optional<std::int64_t> tryParseBytes(const QString& text);

} // namespace IntExtension
