/*
 * Text helpers over QString: slicing that counts back from the end and clamps, a strict range that
 * throws, cutting around the first or last occurrence of a pattern, collapsing blanks, escaping
 * control characters, and a lenient integer reader that tries several literal forms in turn.
 */
#include "pkg_core/src/extensions/string_extension.h"

#include "pkg_core/src/constants/qv_regexes.h"
#include "pkg_core/src/extensions/int_extension.h"
#include "pkg_core/src/utils/checked_math.h"

#include <QRegularExpression>
#include <algorithm>
#include <stdexcept>

QString stringSlice(const QString& text, qsizetype start, std::optional<qsizetype> end) {
    const qsizetype n = text.size();
    // A negative start counts back from the end once: start -3 on "hello" is 2, and with end -1
    // (that is, 4) the slice is "ll".
    if (start < 0) start += n;
    qsizetype e = n;
    if (end) {
        e = *end < 0 ? *end + n : *end;
        e = std::min(e, n);
    }
    start = std::max<qsizetype>(start, 0);
    // An empty or reversed range gives an empty text, where getRange would throw.
    return start < e ? StringExtension::getRange(text, start, e) : QString();
}

namespace StringExtension {

QString getRange(const QString& text, qsizetype start, std::optional<qsizetype> end) {
    const qsizetype e = end ? std::min(*end, text.size()) : text.size();
    // A start equal to the end is allowed and gives an empty text.
    if (start < 0 || start > e) {
        throw std::out_of_range("RangeError: start " + std::to_string(start) + " not in range 0.." +
                                std::to_string(e));
    }
    return text.mid(start, e - start);
}

QString afterFirst(const QString& text, const QString& pattern) {
    const qsizetype i = text.indexOf(pattern);
    // When the pattern is missing, the whole text comes back, not an empty one; the same holds for
    // the other three cut helpers.
    return i < 0 ? text : text.mid(i + pattern.size());
}

// An empty pattern occurs last at the very end of the text.
static qsizetype lastIndex(const QString& text, const QString& pattern) {
    return pattern.isEmpty() ? text.size() : text.lastIndexOf(pattern);
}

// With an empty pattern, afterLast gives an empty text and beforeLast keeps the whole text.
QString afterLast(const QString& text, const QString& pattern) {
    const qsizetype i = lastIndex(text, pattern);
    return i < 0 ? text : text.mid(i + pattern.size());
}

QString beforeFirst(const QString& text, const QString& pattern) {
    const qsizetype i = text.indexOf(pattern);
    return i < 0 ? text : text.left(i);
}

QString beforeLast(const QString& text, const QString& pattern) {
    const qsizetype i = lastIndex(text, pattern);
    return i < 0 ? text : text.left(i);
}

QString between(const QString& text, const QString& first, const QString& second) {
    // If first is missing, the search for second runs over the whole text; between("a[b]c", "[",
    // "]") is "b".
    return beforeFirst(afterFirst(text, first), second);
}

QString surround(const QString& text, const QString& wrapper) { return wrapper + text + wrapper; }

QString trimMid(const QString& text) {
    QString out = text;
    // Each match of the shared multiple-spaces pattern becomes one blank; the ends are left to
    // trimAll.
    return out.replace(reMultipleSpaces(), QStringLiteral(" "));
}

QString trimAll(const QString& text) { return trimMid(text.trimmed()); }

QString removeTrailing(const QString& text, const QString& suffix) {
    // Only one occurrence is removed, so "aa" less "a" is "a".
    if (suffix.isEmpty() || !text.endsWith(suffix)) return text;
    return text.left(text.size() - suffix.size());
}

QString resolveSoftHyphen(const QString& text) {
    if (text == QLatin1String("--")) return text;
    QString out = text;
    return out.replace(QLatin1String("--"), QString(QChar(0x00AD)));
}

namespace {
bool isControl(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029; }
} // namespace

QString escapeControlCharacters(const QString& text) {
    // A text with no control characters comes back as it is, with no copy.
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return isControl(c.unicode()); })) return text;
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!isControl(u)) {
            out += c;
        } else if (u == '\n') {
            out += QLatin1String("\\n");
        } else if (u == '\r') {
            out += QLatin1String("\\r");
        } else if (u == '\t') {
            out += QLatin1String("\\t");
        } else if (u < 0x100) {
            out += QLatin1String("\\x") + QString::number(unsigned(u), 16).toUpper().rightJustified(2, u'0');
        } else {
            out += QLatin1String("\\u") + QString::number(unsigned(u), 16).toUpper();
        }
    }
    return out;
}

int compareToIgnoreCase(const QString& text, const QString& other) {
    const int c = text.toLower().compare(other.toLower(), Qt::CaseSensitive);
    // Both sides are lowercased first, and only the sign is returned (-1, 0 or 1), because compare
    // only promises a sign.
    return (c > 0) - (c < 0);
}

std::int64_t toInt(const QString& text) {
    const QString t = text.trimmed();
    thread_local const QRegularExpression intLiteral(QStringLiteral("^([+-]?)(?:0[xX]([0-9a-fA-F]+)|([0-9]+))$"));
    if (const auto m = intLiteral.match(t); m.hasMatch()) {
        bool ok = false;
        const bool hex = m.capturedLength(2) > 0;
        const qulonglong magnitude = hex ? m.captured(2).toULongLong(&ok, 16) : m.captured(3).toULongLong(&ok, 10);
        const bool negative = m.captured(1) == QLatin1String("-");
        // The limit is one higher for negatives, so "-9223372036854775808" is accepted: negating
        // the unsigned magnitude and converting it gives the lowest int64 value, and "-0x10" gives
        // -16.
        if (ok && magnitude <= (negative ? 9223372036854775808ULL : 9223372036854775807ULL)) {
            return negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
        }
        // Out of range: falls through to the floating-point reading, which gives 0.
    }
    thread_local const QRegularExpression floatLiteral(
        QStringLiteral("^[+-]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?$|^[+-]?(?:NaN|Infinity)$"));
    // Truncates toward zero: "3.9" gives 3 and "-3.9" gives -3.
    if (floatLiteral.match(t).hasMatch()) {
        bool ok = false;
        const double d = t.toDouble(&ok);
        std::int64_t out = 0;
        // Not-a-number, the infinities and values beyond 64 bits have no integer: 0.
        return ok && CheckedMath::truncateToInt64(d, out) ? out : 0;
    }
    // Anything else is read as a byte amount, untrimmed, so "12 kB" gives 12000.
    return IntExtension::tryParseBytes(text).value_or(0);
}

} // namespace StringExtension
