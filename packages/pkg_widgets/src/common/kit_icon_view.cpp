/*
 * A widget that paints one tinted icon from its top-left corner and repaints when its colour
 * changes.
 */
#include "pkg_widgets/src/common/kit_icon_view.h"

#include "pkg_widgets/src/common/kit_icon.h"

#include <QPainter>
#include <cmath>

KitIconView::KitIconView(QIcon icon, double size, QColor color, QWidget* parent)
    : QWidget(parent), m_icon(std::move(icon)), m_size(size), m_color(color) {
    // Rounded up so a fractional icon fits: 20.5 gives a 21-pixel square.
    const int px = int(std::ceil(size));
    setFixedSize(px, px);
}

void KitIconView::setColor(const QColor& color) {
    m_color = color;
    update();
}

void KitIconView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    KitIcon::paint(p, QRectF(0, 0, m_size, m_size), m_icon, m_color);
}
