#pragma once
// 64-bit arithmetic on outside numbers: overflow is an OverflowException
// naming `what`, never UB.

#include "pkg_core/src/exceptions/overflow_exception.h"

#include <cstdint>
#include <string>

namespace CheckedMath {

inline std::int64_t add(std::int64_t a, std::int64_t b, const std::string& what = "sum") {
    std::int64_t r;
    if (__builtin_add_overflow(a, b, &r)) throw OverflowException(QString::fromStdString(what + " is out of range"));
    return r;
}

inline std::int64_t mul(std::int64_t a, std::int64_t b, const std::string& what = "product") {
    std::int64_t r;
    if (__builtin_mul_overflow(a, b, &r)) throw OverflowException(QString::fromStdString(what + " is out of range"));
    return r;
}

// Ceiling of a / b for b > 0, also for negative a.
inline std::int64_t ceilDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && a > 0) ? q + 1 : q;
}

// Truncates a finite double that fits; nothing otherwise.
inline bool truncateToInt64(double x, std::int64_t& out) {
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (!(x >= -9223372036854775808.0 && x < 9223372036854775808.0)) return false;
    out = static_cast<std::int64_t>(x);
    return true;
}

} // namespace CheckedMath
