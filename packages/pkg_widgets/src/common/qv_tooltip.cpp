/*
 * Shows a hover hint for a child. Enter starts a one-shot timer from the factory; when it fires,
 * showHint builds a fresh hint window from the current message, centred below the widget and kept
 * on the screen. Leave, a press or Hide on this widget, and presses or wheel events on the child
 * caught by the event filter, drop the pending timer and hide the hint. m_wait owns the pending
 * wait, and resetting it is how each path cancels.
 */
#include "pkg_widgets/src/common/qv_tooltip.h"

#include "pkg_core_ui/src/extensions/color_extension.h"
#include "pkg_widgets/src/common/kit_theme.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

class QVTooltipHint : public QWidget {
public:
    QVTooltipHint(const QString& text, QWidget* parent)
        : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint), m_text(text) {
        // The background is translucent for the rounded corners; the window opens without taking
        // focus and lets the mouse pass through it.
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        const QFontMetrics fm(font());
        // The size is measured for the text, lines included, and padded by 12 and 8 px on each
        // side, the same margins drawText uses.
        const QSize textSize = fm.size(0, m_text);
        resize(textSize + QSize(24, 16));
    }
    const QString& text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor bg = KitTheme::onSurfaceVariant(parentWidget());
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 5, 5);
        p.fillPath(path, bg);
        // The text is drawn in black or white, whichever contrasts more with the background.
        p.setPen(ColorExtension::mostContrastingBlackOrWhite(bg));
        p.drawText(rect().adjusted(12, 8, -12, -8), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
};

QVTooltip::QVTooltip(TextFunction message, QWidget* child, QWidget* parent)
    : QWidget(parent), m_message(std::move(message)), m_child(child), m_timers(qtTimerFactory()) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child) {
        layout->addWidget(child);
        child->installEventFilter(this);
    }
    setAttribute(Qt::WA_Hover);
}

QVTooltip::~QVTooltip() {
    // The pending wait is dropped first, as hideHint does, before the hint is deleted.
    m_wait.reset();
    delete m_hint;
}

void QVTooltip::setMessage(TextFunction message) {
    m_message = std::move(message);
    updateCursor();
}

// The message function runs on every check, so the result follows the current text.
bool QVTooltip::hasHint() const { return m_message && !m_message().isEmpty(); }
bool QVTooltip::isHintVisible() const { return m_hint && m_hint->isVisible(); }
QString QVTooltip::hintText() const { return m_hint ? m_hint->text() : QString(); }

void QVTooltip::updateCursor() {
    if (hasHint()) setCursor(Qt::WhatsThisCursor);
    else unsetCursor();
}

void QVTooltip::pointerEntered() {
    updateCursor();
    m_wait.reset();
    if (!hasHint()) return;
    m_wait = m_timers(waitDuration, [this] { showHint(); });
}

void QVTooltip::showHint() {
    m_wait.reset();
    if (!hasHint()) return;
    const QString text = m_message();
    // Each show replaces the previous hint with the text as it is now.
    delete m_hint;
    m_hint = new QVTooltipHint(text, this);
    // The hint is centred under the widget with a 4 px gap.
    QPoint at = mapToGlobal(QPoint((width() - m_hint->width()) / 2, height() + 4));
    if (const QScreen* s = screen()) {
        const QRect avail = s->availableGeometry();
        // The x position is kept within the available area. The std::max pins a hint wider than
        // the screen to the left edge.
        at.setX(qBound(avail.left(), at.x(), std::max(avail.left(), avail.right() - m_hint->width())));
        // If the hint would pass the bottom of the screen, it is placed 4 px above the widget
        // instead.
        if (at.y() + m_hint->height() > avail.bottom()) at.setY(mapToGlobal(QPoint(0, 0)).y() - m_hint->height() - 4);
    }
    m_hint->move(at);
    m_hint->show();
}

void QVTooltip::hideHint() {
    m_wait.reset();
    if (m_hint) m_hint->hide();
}

bool QVTooltip::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::Enter: pointerEntered(); break;
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::Hide: hideHint(); break;
    // Qt's own tooltip event is swallowed.
    case QEvent::ToolTip: return true; // the hint is ours; no Qt tooltip
    default: break;
    }
    return QWidget::event(e);
}

bool QVTooltip::eventFilter(QObject* watched, QEvent* e) {
    // Presses and wheel events go to the child rather than to this widget, so the filter catches
    // them here.
    if (watched == m_child && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::Wheel)) hideHint();
    return QWidget::eventFilter(watched, e);
}
