/*
 * Animates a text's colour with one QVariantAnimation between the begin and end colours,
 * repainting on each value. onFinished flips the direction after each run and counts the forward
 * runs. Once the count reaches a positive times, it starts one last backward run and arms a
 * one-shot timer that stops the animation after one duration. The existing stop timer also keeps
 * the backward finish from starting another swing. Painting uses the style's font, bolded by a
 * process-wide flag, and elides the text to the width.
 */
#include "pkg_widgets/src/third_party/blinking_text/blink_text.h"

#include <QFontMetrics>
#include <QPainter>
#include <QVariantAnimation>

namespace {
// Process-wide: every BlinkText reads it at each size query and paint.
bool g_boldText = false;
} // namespace

void BlinkText::setPlatformBoldText(bool bold) { g_boldText = bold; }
bool BlinkText::platformBoldText() { return g_boldText; }

BlinkText::BlinkText(Options options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)), m_timers(qtTimerFactory()) {
    // Parented to the widget, so it is deleted with it.
    m_controller = new QVariantAnimation(this);
    m_controller->setStartValue(m_options.beginColor);
    m_controller->setEndValue(m_options.endColor);
    m_controller->setDuration(int(m_options.duration.count()));
    connect(m_controller, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(m_controller, &QVariantAnimation::finished, this, &BlinkText::onFinished);
    m_controller->setDirection(QAbstractAnimation::Forward);
    m_controller->start();
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

// Releases the stop timer, whose callback uses m_controller, before the QWidget base deletes the
// animation.
BlinkText::~BlinkText() { m_stop.reset(); }

void BlinkText::onFinished() {
    if (m_controller->direction() == QAbstractAnimation::Forward) {
        // At the end colour: swing back.
        ++m_count;
        m_controller->setDirection(QAbstractAnimation::Backward);
        m_controller->start();
        // With times 2, the second forward finish sets the count to 2, starts the backward run and
        // arms the stop. When that backward run finishes, m_stop is set, so no new forward run
        // starts.
        if (m_options.times > 0 && m_count >= m_options.times) {
            m_stop = m_timers(m_options.duration, [this] { m_controller->stop(); });
        }
    } else if (!m_stop) {
        // Back at the begin colour: swing again.
        m_controller->setDirection(QAbstractAnimation::Forward);
        m_controller->start();
    }
    update();
}

QColor BlinkText::currentColor() const { return m_controller->currentValue().value<QColor>(); }
bool BlinkText::isRunning() const { return m_controller->state() == QAbstractAnimation::Running; }

QFont BlinkText::effectiveFont() const {
    // The style is resolved against the widget's own font, so unset style fields keep the
    // inherited ones.
    QFont f = m_options.style.resolveFont(font());
    if (g_boldText) f.setWeight(QFont::Bold);
    return f;
}

QSize BlinkText::sizeHint() const { return QFontMetrics(effectiveFont()).size(Qt::TextSingleLine, m_options.text); }

QSize BlinkText::minimumSizeHint() const {
    const QFontMetrics metrics(effectiveFont());
    // At least one ellipsis wide, so a layout can shrink the text down to just "…".
    return {metrics.horizontalAdvance(QStringLiteral("\u2026")), sizeHint().height()};
}

QString BlinkText::shownText() const {
    // Elided to the current width, so at the minimum width only the ellipsis shows.
    return QFontMetrics(effectiveFont()).elidedText(m_options.text, Qt::ElideRight, width());
}

void BlinkText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(effectiveFont());
    p.setPen(currentColor());
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}
