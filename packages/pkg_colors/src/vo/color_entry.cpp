/*
 * Compares two entries' full names one code unit at a time, folding capitals before each
 * comparison and falling back to length when one name is a prefix of the other.
 */
#include "pkg_colors/src/vo/color_entry.h"

#include <algorithm>

namespace {

constexpr char16_t lowered(char16_t c) {
    // The Latin-1 range leaves out 0xD7, which is kept as it is; 'À' (0xC0) becomes 0xE0.
    const bool capital = (c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
    return capital ? char16_t(c + 0x20) : c;
}

} // namespace

int compareFullNamesIgnoringCase(const ColorEntry& a, const ColorEntry& b) {
    const QString& x = a.fullName;
    const QString& y = b.fullName;
    const qsizetype n = std::min(x.size(), y.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t cx = lowered(x[i].unicode());
        const char16_t cy = lowered(y[i].unicode());
        if (cx != cy) return cx < cy ? -1 : 1;
    }
    // With equal prefixes, the shorter text sorts first: "ab" before "abc".
    return (x.size() > y.size()) - (x.size() < y.size());
}
