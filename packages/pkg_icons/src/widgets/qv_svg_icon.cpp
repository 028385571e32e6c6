/*
 * Draws SVG outlines in a single colour. The drawing is rendered at the device pixel ratio into an
 * offscreen image, and a fill of the wanted colour then keeps only the drawing's coverage. The
 * widget thins the strokes once, when it is built, and paints its fixed-size square centred. Its
 * colour is its own value, else the nearest icon theme's, else black.
 */
#include "pkg_icons/src/widgets/qv_svg_icon.h"

#include "pkg_icons/src/widgets/qv_icon_theme.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

QVSvgIcon::QVSvgIcon(QVLucideIconsSvg svg, std::optional<QColor> color, double size, QWidget* parent)
    : QWidget(parent), m_svg(std::move(svg)), m_thinned(thinned(m_svg.svg)), m_color(color), m_size(size) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
}

QColor QVSvgIcon::effectiveColor() const {
    if (m_color) return *m_color;
    (void)QVSvgIconTheme::maybeOf(this); // looked for, content not used
    return QVIconTheme::of(this).color.value_or(QColor(Qt::black));
}

QSize QVSvgIcon::sizeHint() const {
    const int side = static_cast<int>(std::ceil(m_size));
    return {side, side};
}

QString QVSvgIcon::thinned(const QString& svg) {
    static const QString from = QStringLiteral("stroke-width=\"2\"");
    QString out = svg;
    // Only the first match is replaced; text that has no match is returned unchanged.
    const qsizetype at = out.indexOf(from);
    if (at >= 0) out.replace(at, from.size(), QStringLiteral("stroke-width=\"1.6\""));
    return out;
}

void QVSvgIcon::paint(QPainter* painter, const QRectF& rect, const QString& svg, const QColor& color) {
    // An empty rect draws nothing, which also avoids building an image with zero size.
    if (rect.isEmpty()) return;
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // Rounds up in device pixels: a rect 24 wide gives 36 pixels at ratio 1.5 and 30 pixels at
    // ratio 1.25.
    const QSize pixels(std::max(1, static_cast<int>(std::ceil(rect.width() * dpr))),
                       std::max(1, static_cast<int>(std::ceil(rect.height() * dpr))));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The image painter lives in its own block, so it finishes with the image before the image
        // is drawn below.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QSvgRenderer renderer(svg.toUtf8());
        renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(pixels)));
        // SourceIn keeps the rendered alpha and replaces every colour with color, so the stroke
        // colour written in the SVG has no effect.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(image.rect(), color);
    }
    // With this ratio set, drawImage maps the image's device pixels back onto rect's logical size,
    // keeping it sharp on high-density screens.
    image.setDevicePixelRatio(dpr);
    painter->drawImage(rect, image);
}

void QVSvgIcon::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QSizeF side(m_size, m_size);
    paint(&p, QRectF(QPointF((width() - m_size) / 2, (height() - m_size) / 2), side), m_thinned, effectiveColor());
}
