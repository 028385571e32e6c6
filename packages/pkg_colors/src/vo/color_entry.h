#pragma once
// One colour of a colour table.

#include <QString>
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
int compareFullNamesIgnoringCase(const ColorEntry& a, const ColorEntry& b);
