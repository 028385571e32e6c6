/*
 * Helpers for doubles: scaling to an 8-bit value, rounding to one decimal through Qt's fixed-point
 * text, a finite whole-number test, and shortest text that marks whole numbers with ".0".
 */
#include "pkg_core/src/extensions/double_extension.h"

#include <QLocale>
#include <cmath>

namespace DoubleExtension {

int toInt8(double x) {
    const double r = std::round(x * 255.0);
    if (!std::isfinite(r)) return 0;
    double low = std::fmod(r, 256.0); // exact for every finite double
    // fmod keeps the sign, so r = -1 gives -1, which becomes 255 here.
    if (low < 0) low += 256.0;
    return int(low);
}

double toPrecision(double x) { return QString::number(x, 'f', 1).toDouble(); }

bool isInteger(double x) { return std::isfinite(x) && std::fmod(x, 1.0) == 0.0; }

QString toText(double x) {
    if (std::isnan(x)) return QStringLiteral("NaN");
    if (std::isinf(x)) return x > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // Below 1e21, 'f' writes every digit, so 3 gives "3.0"; larger whole numbers take the 'g'
    // form.
    if (isInteger(x) && std::fabs(x) < 1e21) return QString::number(x, 'f', 0) + QStringLiteral(".0");
    return QString::number(x, 'g', QLocale::FloatingPointShortest);
}

} // namespace DoubleExtension
