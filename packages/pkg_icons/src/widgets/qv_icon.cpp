/*
 * Draws an icon from its outline SVG, with thinned strokes, or else as a font glyph. The widget,
 * the QIcon engine and any caller that holds a painter all share the static QVIcon::paint to do
 * this. The widget works out its size and colour at paint time, from its own optional values or
 * from the nearest icon theme. It asks for a new layout when its size or its parent changes,
 * because the theme's size feeds sizeHint. QVIconEngine wraps the same paint, so buttons and
 * actions get icons drawn fresh at each requested size and mode.
 */
#include "pkg_icons/src/widgets/qv_icon.h"

#include "pkg_icons/src/assets/qv_lucide_icons_svg.h"
#include "pkg_icons/src/widgets/qv_icon_theme.h"
#include "pkg_icons/src/widgets/qv_svg_icon.h"

#include <QEvent>
#include <QFont>
#include <QIconEngine>
#include <QPainter>

#include <array>
#include <cmath>

namespace {

// Thinned outline texts, made once per icon.
const QString& thinnedOutline(QVIcons icon, const QVLucideIconsSvg& svg) {
    // One slot per icon value, filled the first time that icon is drawn and reused afterwards, so
    // the stroke replacement runs once per icon, not once per paint.
    static std::array<std::optional<QString>, kQVIconsCount> cache;
    auto& text = cache.at(static_cast<size_t>(icon));
    if (!text) text = QVSvgIcon::thinned(svg.svg);
    return *text;
}

void paintGlyph(QPainter* painter, const QRectF& rect, const QVIconData& glyph, const QColor& color,
                Qt::LayoutDirection direction) {
    QFont font(iconFontFamily(glyph.font));
    // The pixel size follows the rect's height, rounded and at least 1: a height of 23.6 gives 24
    // px, and a height of 0.2 gives 1 px.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(rect.height()))));
    font.setHintingPreference(QFont::PreferNoHinting);
    // A missing glyph must not be filled in from another font.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferAntialias));
    // The font, pen and mirroring are set between save and restore, so none of them leak into the
    // caller's painter.
    painter->save();
    painter->setFont(font);
    painter->setPen(color);
    // Translating to the centre, flipping horizontally, then translating back mirrors the glyph in
    // place, so it stays centred in rect.
    if (glyph.matchTextDirection && direction == Qt::RightToLeft) {
        painter->translate(rect.center());
        painter->scale(-1, 1);
        painter->translate(-rect.center());
    }
    painter->drawText(rect, Qt::AlignCenter, glyph.text());
    painter->restore();
}

class QVIconEngine final : public QIconEngine {
public:
    QVIconEngine(QVIcons icon, QColor color) : m_icon(icon), m_color(color) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        QColor color = m_color;
        // Halves whatever alpha the colour has: an opaque colour draws at 0.5 and a colour already
        // at 0.5 draws at 0.25.
        if (mode == QIcon::Disabled) color.setAlphaF(color.alphaF() * 0.5f);
        const qreal side = std::min(rect.width(), rect.height());
        // Centres the largest square that fits: a 40×24 rect gives a 24×24 square starting 8
        // pixels in from the left.
        const QRectF square(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2, side, side);
        QVIcon::paint(painter, square, m_icon, color);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }
    // size is in device pixels already (QIcon::pixmap multiplies it by scale).
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        pixmap.setDevicePixelRatio(scale);
        QPainter p(&pixmap);
        // Paints in logical units. A 48×48 request at scale 2 paints into a 24×24 rect, and the
        // pixmap's device pixel ratio maps that back onto all 48 pixels.
        paint(&p, QRect(QPoint(0, 0), (QSizeF(size) / scale).toSize()), mode, state);
        return pixmap;
    }
    // The engine's only state is the icon and colour, so a copy is a new engine built from the
    // same two values.
    QIconEngine* clone() const override { return new QVIconEngine(m_icon, m_color); }
    QString key() const override { return QStringLiteral("QVIconEngine"); }

private:
    QVIcons m_icon;
    QColor m_color;
};

} // namespace

QVIcon::QVIcon(QVIcons icon, std::optional<QColor> color, std::optional<double> size, QWidget* parent)
    : QWidget(parent), m_icon(icon), m_color(color), m_size(size) {
    // A fixed policy makes layouts give the widget exactly its sizeHint square.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
}

void QVIcon::setIcon(QVIcons icon) {
    m_icon = icon;
    update();
}

void QVIcon::setColor(std::optional<QColor> color) {
    m_color = color;
    update();
}

void QVIcon::setIconSize(std::optional<double> size) {
    m_size = size;
    // The size feeds sizeHint, so the layout must be asked again; setColor only needs a repaint.
    updateGeometry();
    update();
}

double QVIcon::effectiveSize() const {
    return m_size ? *m_size : ambientIconSize(this);
}

QColor QVIcon::effectiveColor() const {
    return m_color ? *m_color : ambientIconColor(this);
}

QSize QVIcon::sizeHint() const {
    // Rounds up so a fractional size still fits: 20.5 gives a 21-pixel box.
    const int side = static_cast<int>(std::ceil(effectiveSize()));
    return {side, side};
}

QVIconData QVIcon::iconData(QVIcons icon) {
    return qvIconGlyph(icon);
}

void QVIcon::paint(QPainter* painter, const QRectF& rect, QVIcons icon, const QColor& color,
                   Qt::LayoutDirection direction) {
    // Icons with an outline drawing always use it; the glyph table is only read for the rest.
    if (const QVLucideIconsSvg* svg = qvLucideOutline(icon)) {
        QVSvgIcon::paint(painter, rect, thinnedOutline(icon, *svg), color);
    } else {
        paintGlyph(painter, rect, iconData(icon), color, direction);
    }
}

QIcon QVIcon::toQIcon(QVIcons icon, const QColor& color) {
    return QIcon(new QVIconEngine(icon, color));
}

void QVIcon::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double side = effectiveSize();
    paint(&p, QRectF((width() - side) / 2, (height() - side) / 2, side, side), m_icon, effectiveColor(),
          layoutDirection());
}

void QVIcon::changeEvent(QEvent* event) {
    // The default colour is read from the palette's highlight, so a palette change must repaint
    // the widget.
    if (event->type() == QEvent::PaletteChange) update();
    QWidget::changeEvent(event);
}

bool QVIcon::event(QEvent* event) {
    // A new parent can place the widget under a different icon theme, and that theme's size
    // changes sizeHint.
    if (event->type() == QEvent::ParentChange) updateGeometry();
    return QWidget::event(event);
}
