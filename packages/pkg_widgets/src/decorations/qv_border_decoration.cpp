/*
 * Builds and paints box decorations. all and allRound fill a QVBoxDecoration with colours,
 * per-corner radii and an optional grey shadow. outline turns the four radii into a path clamped
 * to the rect. paint draws each shadow as a stack of faint grown outlines, then the fill, then the
 * border stroked inside the rect. QVDecoratedBox paints its decoration over its whole rect, behind
 * the laid-out child.
 */
#include "pkg_widgets/src/decorations/qv_border_decoration.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
// Grey 500 of the Material Design palette.
const QColor kShadowGrey(0x9E, 0x9E, 0x9E);
} // namespace

QVBoxDecoration QVBorderDecoration::all(const QColor& color, const QColor& borderColor, double radius,
                                        AllOptions o) {
    QVBoxDecoration d;
    d.color = color;
    d.borderColor = borderColor;
    d.borderWidth = o.borderWidth;
    // A zero radius leaves every corner at 0, whatever the corner flags say.
    if (radius != 0) {
        d.topLeft = o.topLeft ? radius : 0;
        d.topRight = o.topRight ? radius : 0;
        d.bottomLeft = o.bottomLeft ? radius : 0;
        d.bottomRight = o.bottomRight ? radius : 0;
    }
    if (o.shadow) {
        QColor c = kShadowGrey;
        c.setAlphaF(0.8f);
        // The shadow is shifted 3 px down only when all four corners are round; otherwise it has
        // no offset.
        const bool allCorners = o.topLeft && o.topRight && o.bottomLeft && o.bottomRight;
        d.shadows = std::vector<QVBoxShadow>{{c, 13, 5, allCorners ? QPointF(0, 3) : QPointF(0, 0)}};
    }
    return d;
}

QVBoxDecoration QVBorderDecoration::allRound(const QColor& borderColor, AllRoundOptions o) {
    // All four corners take borderRadius, with no shadow.
    return all(o.backgroundColor, borderColor, o.borderRadius,
               {.borderWidth = o.borderWidth, .bottomLeft = true, .bottomRight = true, .topLeft = true, .topRight = true});
}

QPainterPath QVBoxDecoration::outline(const QRectF& r) const {
    // Each radius is floored at 0 and capped at half the width and half the height: in a 40×20
    // rect a radius of 15 becomes 10.
    auto clampR = [&](double v) { return std::max(0.0, std::min({v, r.width() / 2, r.height() / 2})); };
    const double tl = clampR(topLeft), tr = clampR(topRight), bl = clampR(bottomLeft), br = clampR(bottomRight);
    QPainterPath p;
    p.moveTo(r.left() + tl, r.top());
    p.lineTo(r.right() - tr, r.top());
    // Qt angles count counter-clockwise from three o'clock. The negative sweep here turns from the
    // top (90) to the right side (0), following the path around.
    if (tr > 0) p.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 90, -90);
    p.lineTo(r.right(), r.bottom() - br);
    if (br > 0) p.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    p.lineTo(r.left() + bl, r.bottom());
    if (bl > 0) p.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    p.lineTo(r.left(), r.top() + tl);
    if (tl > 0) p.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 180, -90);
    p.closeSubpath();
    return p;
}

void QVBoxDecoration::paint(QPainter& painter, const QRectF& rect) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (shadows) {
        for (const QVBoxShadow& s : *shadows) {
            // A blur drawn as rings that fade out over the blur radius.
            const int steps = std::max(1, int(s.blurRadius));
            for (int i = steps; i >= 1; --i) {
                // Rings go from largest to smallest. With spread 5 and blur 13, i = 13 grows by 5
                // + 13 − 6.5 = 11.5 and i = 1 by −0.5, so the overlaps build alpha toward the
                // centre.
                const double grow = s.spreadRadius + s.blurRadius * i / steps - s.blurRadius / 2;
                QColor c = s.color;
                // Each ring gets the colour's alpha divided by the ring count, times 0.6: alpha
                // 0.8 over 13 rings gives about 0.037 per ring.
                c.setAlphaF(float(s.color.alphaF() / steps * 0.6));
                painter.setPen(Qt::NoPen);
                painter.setBrush(c);
                painter.drawPath(outline(rect.translated(s.offset).adjusted(-grow, -grow, grow, grow)));
            }
        }
    }
    const double half = borderWidth / 2;
    const QRectF inner = rect.adjusted(half, half, -half, -half);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // The fill covers the full rect, under the border.
    painter.drawPath(outline(rect));
    if (borderWidth > 0) {
        QPen pen(borderColor, borderWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        QVBoxDecoration shrunk = *this;
        // Radii shrink by half the pen width, matching the inset rect, so the stroke's outer edge
        // follows the fill's corners. For example, radius 10 with width 2 becomes 9.
        for (double* r : {&shrunk.topLeft, &shrunk.topRight, &shrunk.bottomLeft, &shrunk.bottomRight}) {
            *r = std::max(0.0, *r - half);
        }
        painter.drawPath(shrunk.outline(inner));
    }
    painter.restore();
}

QVDecoratedBox::QVDecoratedBox(QVBoxDecoration decoration, QWidget* child, QMargins padding, QWidget* parent)
    : QWidget(parent), m_decoration(std::move(decoration)), m_child(child) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding);
    if (child) layout->addWidget(child);
}

void QVDecoratedBox::setDecoration(const QVBoxDecoration& decoration) {
    m_decoration = decoration;
    update();
}

void QVDecoratedBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Painted over the whole widget; the child is a separate widget drawn on top.
    m_decoration.paint(p, QRectF(rect()));
}
