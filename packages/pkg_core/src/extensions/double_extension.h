#pragma once

#include <QString>

namespace DoubleExtension {

// round(x * 255), low 8 bits, 0..255.
int toInt8(double x);
// x rounded to one decimal place.
double toPrecision(double x);
bool isInteger(double x);
// Shortest text that reads back as x; whole numbers end in ".0".
QString toText(double x);

} // namespace DoubleExtension
