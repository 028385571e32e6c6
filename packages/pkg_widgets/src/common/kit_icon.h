#pragma once
// Kit icons are drawn in one colour: the icon's shape filled with the colour
// (source-in), so any monochrome or coloured icon takes the theme's colour.

#include <QColor>
#include <QIcon>
#include <QPixmap>

class QPainter;

namespace KitIcon {

// The icon's shape at size (logical pixels) in color.
QPixmap tinted(const QIcon& icon, int size, const QColor& color, qreal devicePixelRatio = 1.0);
void paint(QPainter& painter, const QRectF& rect, const QIcon& icon, const QColor& color);

} // namespace KitIcon
