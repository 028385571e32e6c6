#pragma once
// Colours as "#AARRGGBB" so failures read as the numbers the themes are written in.

#include <QColor>
#include <QString>

#include <optional>
#include <ostream>

inline QString hex(const QColor& c) { return c.name(QColor::HexArgb).toUpper(); }
inline QString hex(const std::optional<QColor>& c) { return c ? hex(*c) : QStringLiteral("absent"); }
inline QString hex(QRgb argb) { return hex(QColor::fromRgba(argb)); }

inline void PrintTo(const QColor& c, std::ostream* os) { *os << hex(c).toStdString(); }
