#include "pkg_widgets/src/common/kit_icon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace KitIcon {

QPixmap tinted(const QIcon& icon, int size, const QColor& color, qreal dpr) {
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
    const int size = int(std::ceil(std::max(rect.width(), rect.height())));
    painter.drawPixmap(rect, tinted(icon, size, color, painter.device()->devicePixelRatioF()),
                       QRectF(QPointF(0, 0), QSizeF(size, size) * painter.device()->devicePixelRatioF()));
}

namespace {

class GearEngine : public QIconEngine {
public:
    void paint(QPainter* p, const QRect& rect, QIcon::Mode, QIcon::State) override {
        const QPointF c = QRectF(rect).center();
        const double outer = rect.width() * 0.46, inner = rect.width() * 0.34, hole = rect.width() * 0.14;
        const int teeth = 8;
        QPainterPath path;
        for (int i = 0; i < teeth * 4; ++i) {
            // Each tooth: two points on the outer circle, two on the inner.
            const double a = (i / double(teeth * 4)) * 2 * M_PI;
            const double r = (i % 4 == 0 || i % 4 == 1) ? outer : inner;
            const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
            if (i == 0) path.moveTo(pt);
            else path.lineTo(pt);
        }
        path.closeSubpath();
        path.addEllipse(c, hole, hole);
        path.setFillRule(Qt::OddEvenFill);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->fillPath(path, Qt::black);
        p->restore();
    }
    QIconEngine* clone() const override { return new GearEngine; }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }
};

} // namespace

QIcon gear() { return QIcon(new GearEngine); }

} // namespace KitIcon
