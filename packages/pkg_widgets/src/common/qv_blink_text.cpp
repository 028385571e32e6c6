/*
 * Sets the label's font and first colour, then flips between the two colours on each timer tick.
 * It reports left clicks released inside the label.
 */
#include "pkg_widgets/src/common/qv_blink_text.h"

#include <QMouseEvent>

QVBlinkText::QVBlinkText(const QString& text, QColor color, QColor blinkColor, int pixelSize, QWidget* parent,
                         std::chrono::milliseconds period)
    : QLabel(text, parent), m_color(color), m_blinkColor(blinkColor) {
    setTextFormat(Qt::PlainText);
    QFont f = font();
    f.setPixelSize(pixelSize);
    setFont(f);
    // Applied before the timer starts, so the first colour shows without waiting a period.
    applyColor();
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_blinkOn = !m_blinkOn;
        applyColor();
    });
    m_timer.start(period);
}

void QVBlinkText::applyColor() {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, currentColor());
    setPalette(p);
}

void QVBlinkText::mouseReleaseEvent(QMouseEvent* event) {
    // Only a left release inside the label emits clicked, so pressing and then dragging off
    // cancels it. The event still reaches QLabel.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
    QLabel::mouseReleaseEvent(event);
}
