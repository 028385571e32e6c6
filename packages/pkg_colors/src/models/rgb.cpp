/*
 * Parses RGB values from text and derives grey and contrast colours from them. fromString chooses
 * a form by the text's shape: "transparent"; a comma list, inside parentheses or bare, read part
 * by part with channelPart; or a single token, tried first as a table name through name2hex and
 * then as hex through HEX2RGB. Comparison and printing use the clamped channels.
 */
#include "pkg_colors/src/models/rgb.h"

#include "pkg_colors/src/color/color_numbers.h"
#include "pkg_colors/src/color/colors.h"
#include "pkg_core/src/extensions/string_extension.h"

#include <QStringList>
#include <cmath>

namespace {

// 255 * 0.01 in double arithmetic, the double just above 2.55.
constexpr double kPercentToChannel = 2.5500000000000003;

// One channel of "rgb(...)": "50%" as a share of 255, else an integer; 0
// when it does not read (or, for "rgb(1,2)", when there is no such part).
std::int64_t channelPart(const QStringList& parts, qsizetype i) {
    if (i >= parts.size()) return 0;
    const QString& part = parts[i];
    if (part.contains(QLatin1Char('%'))) {
        bool ok = false;
        const double percent = StringExtension::beforeLast(part, QStringLiteral("%")).trimmed().toDouble(&ok);
        // Nothing is clamped here: "200%" gives about 510, which the getters then read as 255.
        return ok ? detail::roundToInt64(percent * kPercentToChannel) : 0;
    }
    return detail::parseInt(part).value_or(0);
}

} // namespace

RGB RGB::fromString(const QString& input) {
    if (input.toLower() == QLatin1String("transparent")) return RGB(0, 0, 0, 0);
    QString text = input.isEmpty() ? QStringLiteral("rgb(0,0,0)") : input;
    if (text.contains(QLatin1Char('('))) {
        text = StringExtension::afterFirst(text, QStringLiteral("("));
        // Keeps the text after the first "(" and before the next ")"; with no ")", all of the rest
        // is kept, so "rgb(1,2,3" still splits.
        if (text.contains(QLatin1Char(')'))) text = StringExtension::beforeFirst(text, QStringLiteral(")"));
    }
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() == 1) {
        QString part = parts.front();
        if (part.startsWith(QLatin1Char('#'))) part.remove(0, 1);
        // A table name wins over hex: "AliceBlue" reads as its code from the named table before
        // HEX2RGB sees it.
        const QString hex = name2hex(part);
        return HEX2RGB(hex.isEmpty() ? part : hex);
    }
    // Comma lists are always opaque, and any fourth part is ignored.
    return RGB(255, channelPart(parts, 0), channelPart(parts, 1), channelPart(parts, 2));
}

RGB RGB::monochrome() const {
    // Summed in this order: the products of red and green first.
    const double sum = double(red()) * 0.299 + double(green()) * 0.587 + double(blue()) * 0.114;
    // Truncation, not rounding: pure red sums to 76.245, so the level is 76.
    const auto level = static_cast<std::int64_t>(std::trunc(sum));
    return RGB(m_alpha, level, level, level);
}

RGB RGB::mostContrastingBlackOrWhite() const {
    // Pure red, with grey level 76, gets white.
    return monochrome().red() < 161 ? RGB(255, 255, 255, 255) : RGB(255, 0, 0, 0);
}

int RGB::compareTo(const RGB& other) const {
    const std::int64_t mine[] = {red(), green(), blue(), m_alpha};
    const std::int64_t theirs[] = {other.red(), other.green(), other.blue(), other.m_alpha};
    for (int i = 0; i < 4; ++i) {
        if (mine[i] != theirs[i]) return mine[i] < theirs[i] ? -1 : 1;
    }
    return 0;
}

QString RGB::toValues() const {
    return QStringLiteral("%1, %2, %3").arg(red()).arg(green()).arg(blue());
}

QString RGB::toString() const { return QStringLiteral("RGB(") + toValues() + QStringLiteral(")"); }
