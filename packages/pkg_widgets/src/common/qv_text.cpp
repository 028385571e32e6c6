/*
 * Draws text with QTextLayout. layout() is the single place where lines are built; sizeHint,
 * heightForWidth, linesForWidth, isFaded and paintEvent each build a fresh layout through it, so
 * measuring and painting agree. Setters go through changed(), which updates the size policy and
 * asks for new geometry and a repaint. A faded text is laid out as one unwrapped line and painted
 * into an offscreen image whose right end is masked by a gradient.
 */
#include "pkg_widgets/src/common/qv_text.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

QVText::QVText(QString text, QVTextStyle style, QWidget* parent)
    : QWidget(parent), m_text(std::move(text)), m_style(std::move(style)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void QVText::setText(const QString& text) {
    // Equal values skip the relayout. The flag setters below always relayout.
    if (m_text == text) return;
    m_text = text;
    changed();
}

void QVText::setStyle(const QVTextStyle& style) {
    if (m_style == style) return;
    m_style = style;
    changed();
}

void QVText::setFadeOverflow(bool fade) {
    m_fadeOverflow = fade;
    changed();
}

void QVText::setSoftWrap(std::optional<bool> wrap) {
    m_softWrap = wrap;
    changed();
}

void QVText::setMaxLines(std::optional<int> lines) {
    m_maxLines = lines;
    changed();
}

void QVText::changed() {
    QSizePolicy p = sizePolicy();
    // Layouts ask heightForWidth only while the text wraps.
    p.setHeightForWidth(wraps());
    // A faded line gives way to its neighbours; it is cut, not wrapped.
    p.setHorizontalPolicy(m_fadeOverflow ? QSizePolicy::Ignored : QSizePolicy::Preferred);
    setSizePolicy(p);
    updateGeometry();
    update();
}

QFont QVText::effectiveFont() const { return m_style.resolveFont(font()); }
QColor QVText::effectiveColor() const { return m_style.resolveColor(palette().color(foregroundRole())); }

QString QVText::shownText() const {
    QString t = m_text;
    // A line separator replaces each line feed one for one, so positions in the layout match
    // positions in m_text.
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return t;
}

// Fading overrides softWrap, and an unset softWrap means the text wraps.
bool QVText::wraps() const { return !m_fadeOverflow && m_softWrap.value_or(true); }

int QVText::layout(QTextLayout& tl, qreal width) const {
    QTextOption option;
    option.setWrapMode(wraps() ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    tl.setTextOption(option);
    tl.setFont(effectiveFont());
    tl.setCacheEnabled(true);
    // The limit is 1 when fading, otherwise maxLines or unlimited. A maxLines of 0 keeps no lines.
    const int limit = m_fadeOverflow ? 1 : m_maxLines.value_or(std::numeric_limits<int>::max());
    const qreal leading = QFontMetricsF(tl.font()).leading();
    qreal y = 0;
    int kept = 0;
    tl.beginLayout();
    for (;;) {
        QTextLine line = tl.createLine();
        if (!line.isValid()) break;
        // Excess lines get a width but no position and are not counted in kept.
        if (kept >= limit) {
            // Lines past the limit are laid out (Qt needs it) but not drawn.
            line.setLineWidth(width);
            continue;
        }
        // A non-wrapping line gets a width of 1e7 px, so it breaks only at separators.
        line.setLineWidth(wraps() ? width : 1e7);
        line.setPosition(QPointF(0, y));
        y += line.height() + leading;
        ++kept;
    }
    tl.endLayout();
    return kept;
}

QStringList QVText::linesForWidth(int width) const {
    QTextLayout tl(shownText());
    const int kept = layout(tl, width);
    QStringList out;
    for (int i = 0; i < kept; ++i) {
        const QTextLine line = tl.lineAt(i);
        // m_text works here because shownText keeps every index.
        QString part = m_text.mid(line.textStart(), line.textLength());
        // broken is true whenever the layout has a later line, including lines past the limit. So
        // with maxLines 1, a first line ending in a soft hyphen shows a "-".
        const bool broken = i + 1 < tl.lineCount();
        // A soft hyphen shows as "-" only at the end of a broken line.
        const bool hyphen = broken && part.endsWith(QChar::SoftHyphen);
        part.remove(QChar::SoftHyphen);
        if (hyphen) part += QLatin1Char('-');
        out << part;
    }
    return out;
}

bool QVText::isFaded() const {
    if (!m_fadeOverflow) return false;
    QTextLayout tl(shownText());
    layout(tl, width());
    return tl.lineCount() > 0 && tl.lineAt(0).naturalTextWidth() > width();
}

QSize QVText::sizeHint() const {
    QTextLayout tl(shownText());
    // Laid out at a width of 1e7, the hint width is the widest unwrapped line. Empty text still
    // reports one font line of height.
    const int kept = layout(tl, 1e7);
    qreal w = 0;
    qreal h = 0;
    for (int i = 0; i < kept; ++i) {
        w = std::max(w, tl.lineAt(i).naturalTextWidth());
        h = tl.lineAt(i).y() + tl.lineAt(i).height();
    }
    if (kept == 0) h = QFontMetricsF(effectiveFont()).height();
    return QSize(int(std::ceil(w)), int(std::ceil(h)));
}

QSize QVText::minimumSizeHint() const {
    // A faded text may shrink to zero width. A non-wrapping text needs its full size. A wrapping
    // text needs no width, but its height at the current width, or at its natural width before it
    // has one.
    if (m_fadeOverflow) return QSize(0, sizeHint().height());
    if (!wraps()) return sizeHint();
    return QSize(0, heightForWidth(width() > 0 ? width() : sizeHint().width()));
}

int QVText::heightForWidth(int width) const {
    QTextLayout tl(shownText());
    // The width is kept at least 1 px.
    const int kept = layout(tl, std::max(1, width));
    if (kept == 0) return int(std::ceil(QFontMetricsF(effectiveFont()).height()));
    const QTextLine last = tl.lineAt(kept - 1);
    return int(std::ceil(last.y() + last.height()));
}

void QVText::paintEvent(QPaintEvent*) {
    QTextLayout tl(shownText());
    const int kept = layout(tl, width());
    const QColor color = effectiveColor();
    // This is the same test as isFaded: the single line is wider than the widget.
    const bool fade = m_fadeOverflow && kept > 0 && tl.lineAt(0).naturalTextWidth() > width();

    auto drawLines = [&](QPainter& p) {
        p.setPen(color);
        for (int i = 0; i < kept; ++i) tl.lineAt(i).draw(&p, QPointF(0, 0));
    };
    if (!fade) {
        QPainter p(this);
        drawLines(p);
        return;
    }
    // Draw into a layer, then let its last part run out to transparent.
    QImage layer(size() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(devicePixelRatioF());
    layer.fill(Qt::transparent);
    {
        QPainter lp(&layer);
        lp.setRenderHint(QPainter::TextAntialiasing);
        drawLines(lp);
        // The fade is twice the font height, capped at the widget width. Example: a font height of
        // 16 gives a 32 px fade at the right end.
        const qreal fadeWidth = std::min<qreal>(width(), QFontMetricsF(effectiveFont()).height() * 2);
        QLinearGradient g(width() - fadeWidth, 0, width(), 0);
        g.setColorAt(0, Qt::black);
        g.setColorAt(1, Qt::transparent);
        // DestinationIn keeps the layer's alpha scaled by the gradient, from opaque down to zero
        // at the right edge.
        lp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        lp.fillRect(QRectF(width() - fadeWidth, 0, fadeWidth, height()), g);
    }
    QPainter p(this);
    p.drawImage(0, 0, layer);
}

void QVText::changeEvent(QEvent* e) {
    // Inherited font and palette changes alter the effective font and colour, so the size and the
    // drawing are refreshed.
    if (e->type() == QEvent::FontChange || e->type() == QEvent::PaletteChange) {
        updateGeometry();
        update();
    }
    QWidget::changeEvent(e);
}
