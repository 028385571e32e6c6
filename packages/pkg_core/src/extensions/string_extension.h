#pragma once
// Operations on texts; positions and lengths count UTF-16 code units.

#include <QString>
#include <cstdint>
#include <optional>

// Negative indices count from the end; out-of-range indices are clamped.
QString stringSlice(const QString& text, qsizetype start, std::optional<qsizetype> end = std::nullopt);

namespace StringExtension {

// Throws std::out_of_range when start is below 0 or beyond the clamped end.
QString getRange(const QString& text, qsizetype start, std::optional<qsizetype> end = std::nullopt);
inline QString slice(const QString& text, qsizetype start, std::optional<qsizetype> end = std::nullopt) {
    return stringSlice(text, start, end);
}

QString afterFirst(const QString& text, const QString& pattern);
QString afterLast(const QString& text, const QString& pattern);
QString beforeFirst(const QString& text, const QString& pattern);
QString beforeLast(const QString& text, const QString& pattern);
QString between(const QString& text, const QString& first, const QString& second);
QString surround(const QString& text, const QString& wrapper);
QString trimMid(const QString& text);
QString trimAll(const QString& text);
QString removeTrailing(const QString& text, const QString& suffix);
QString resolveSoftHyphen(const QString& text);
// The text on one line: line breaks, tabs and other control characters
// (C0, DEL, C1, U+2028, U+2029) as backslash escapes ("\n", "\x1B", "\u2028").
QString escapeControlCharacters(const QString& text);
int compareToIgnoreCase(const QString& text, const QString& other);
inline bool notEquals(const QString& text, const QString& other) { return text != other; }
// Integer literal, else truncated float literal, else byte amount, else 0.
std::int64_t toInt(const QString& text);

} // namespace StringExtension
