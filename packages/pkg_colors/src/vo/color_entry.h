#pragma once
// One colour of a colour table.

#include <QString>
#include <algorithm>
#include <vector>

struct ColorEntry {
    // Note the argument order: hex, full name, lookup name. Stored unchanged.
    ColorEntry(QString hex, QString fullName, QString name)
        : hex(std::move(hex)), name(std::move(name)), fullName(std::move(fullName)) {}

    QString hex;      // six hexadecimal digits, no "#"; upper-cased once by colorsInit
    QString name;     // lookup name, the key of the table's name2hex
    QString fullName; // as the colour series writes it; the sort key
};

using ColorList = std::vector<ColorEntry>;

// Negative, zero or positive as a's full name sorts before, with or after b's,
// ignoring letter case: A-Z and the Latin-1 capitals lower-cased, then code
// unit by code unit, a text that starts the other first. The order of
// StringExtension::compareToIgnoreCase, without its two lower-cased copies,
// since the table build runs it some hundred thousand times at start.
inline int compareFullNamesIgnoringCase(const ColorEntry& a, const ColorEntry& b) {
    constexpr auto lowered = [](char16_t c) {
        const bool capital = (c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
        return capital ? char16_t(c + 0x20) : c;
    };
    const QChar* x = a.fullName.constData();
    const QChar* y = b.fullName.constData();
    const qsizetype n = std::min(a.fullName.size(), b.fullName.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (x[i] == y[i]) continue;
        const char16_t cx = lowered(x[i].unicode());
        const char16_t cy = lowered(y[i].unicode());
        if (cx != cy) return cx < cy ? -1 : 1;
    }
    return (a.fullName.size() > b.fullName.size()) - (a.fullName.size() < b.fullName.size());
}
