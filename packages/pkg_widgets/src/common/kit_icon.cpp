/*
 * Makes single-colour icons: the shape is drawn, then filled with the colour where it has alpha,
 * at the device's pixel ratio.
 */
#include "pkg_widgets/src/common/kit_icon.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace KitIcon {

QPixmap tinted(const QIcon& icon, int size, const QColor& color, qreal dpr) {
    // The size is in device pixels and is at least one: size 24 at ratio 1.5 gives 36.
    const int px = std::max(1, int(std::ceil(size * dpr)));
    QPixmap shape = icon.pixmap(QSize(px, px));
    QPixmap out(px, px);
    out.fill(Qt::transparent);
    {
        QPainter p(&out);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(QRect(0, 0, px, px), shape);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(out.rect(), color);
    }
    out.setDevicePixelRatio(dpr);
    return out;
}

void paint(QPainter& painter, const QRectF& rect, const QIcon& icon, const QColor& color) {
    // The larger side sets the size, and the source rect is in device pixels. A 24-pixel rect at
    // ratio 2 draws all of a 48-pixel image into it.
    const int size = int(std::ceil(std::max(rect.width(), rect.height())));
    painter.drawPixmap(rect, tinted(icon, size, color, painter.device()->devicePixelRatioF()),
                       QRectF(QPointF(0, 0), QSizeF(size, size) * painter.device()->devicePixelRatioF()));
}

} // namespace KitIcon
