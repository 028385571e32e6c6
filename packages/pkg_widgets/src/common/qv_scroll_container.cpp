/*
 * Wraps one child in a scroll area that has the kit's always-on vertical bar, a round
 * scroll-to-top button and an optional bouncing drag. Every change of the vertical bar's value
 * goes to onScrolled. That method tracks the scroll direction and the value where it last turned,
 * and from these decides whether the prompt shows. A tap on the prompt runs a 500 ms animation
 * that drives the bar to 0 and hides the prompt when it ends. With bouncing physics, dragBy keeps
 * an unclamped target in m_pulled, clamps the bar and moves the child by half the excess; endDrag
 * animates that overshoot back to zero through setOvershoot.
 */
#include "pkg_widgets/src/common/qv_scroll_container.h"

#include "pkg_widgets/src/common/kit_theme.h"
#include "pkg_widgets/src/common/qv_scrollbar.h"

#include <QEasingCurve>
#include <QPainter>
#include <QPainterPath>
#include <QCoreApplication>
#include <QScrollBar>
#include <algorithm>
#include <QToolButton>
#include <QVariantAnimation>

namespace {

// The turning point must lie more than this many pixels below the top before the prompt can show.
constexpr int kShowOffset = 500;
// How far the bar must travel after a turn to show or hide the prompt. Within this distance of the
// top the prompt always hides.
constexpr int kToggleDistance = 200;

class TopPrompt : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(KitTheme::appBarBackground(this));
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        // Up arrow.
        const QPointF c = QRectF(rect()).center();
        // Half the arrow's size is 22% of the width. At 40 px that is 8.8 px, so the arrowhead
        // spans 17.6 px.
        const double s = width() * 0.22;
        QPainterPath arrow;
        arrow.moveTo(c.x() - s, c.y());
        arrow.lineTo(c.x(), c.y() - s);
        arrow.lineTo(c.x() + s, c.y());
        arrow.moveTo(c.x(), c.y() - s);
        arrow.lineTo(c.x(), c.y() + s);
        p.setPen(QPen(KitTheme::appBarForeground(this), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(arrow);
    }
};

} // namespace

QVScrollContainer::QVScrollContainer(QWidget* child, QWidget* parent) : QScrollArea(parent), m_toBottom(this) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // This replaces the area's vertical bar, so the valueChanged connection further down must come
    // after it. Otherwise it would be tied to the bar that was replaced.
    QVScrollbar::attach(this);
    if (child) setWidget(child);

    // The prompt is a child of the area itself, not of the viewport, so it does not scroll with
    // the content. placePrompt positions it in the area's coordinates.
    m_prompt = new TopPrompt(this);
    m_prompt->setFixedSize(40, 40);
    m_prompt->setCursor(Qt::PointingHandCursor);
    m_prompt->hide();
    connect(m_prompt, &QToolButton::clicked, this, &QVScrollContainer::scrollToTop);

    m_toTop = new QVariantAnimation(this);
    m_toTop->setDuration(500);
    // Fast out, slow in.
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.4, 0.0), QPointF(0.2, 1.0), QPointF(1.0, 1.0));
    m_toTop->setEasingCurve(curve);
    // Each frame sets the bar, which emits valueChanged. While the animation runs, onScrolled only
    // records the value, so the show and hide rules are frozen for the whole scroll.
    connect(m_toTop, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { verticalScrollBar()->setValue(v.toInt()); });
    // onScrolled skipped its rules during the run, so the prompt is hidden here instead.
    connect(m_toTop, &QVariantAnimation::finished, this, [this] {
        m_promptShown = false;
        m_prompt->hide();
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &QVScrollContainer::onScrolled);

    m_springBack = new QVariantAnimation(this);
    m_springBack->setDuration(300);
    m_springBack->setEasingCurve(QEasingCurve::OutCubic);
    // Each frame moves the child from its pulled place back toward where the bar puts it.
    connect(m_springBack, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { setOvershoot(v.toInt()); });
}

void QVScrollContainer::setChild(QWidget* child) {
    // takeWidget gives up ownership of the old child, so it is deleted here; with no child this
    // deletes null, which does nothing.
    delete takeWidget();
    if (child) setWidget(child);
}

void QVScrollContainer::setPhysics(std::optional<QVScrollPhysics> physics) {
    if (physics == m_physics) return;
    m_physics = physics;
    // Turning the physics off in mid-spring stops the animation and puts the content back where
    // the bar places it.
    if (!physics) {
        m_springBack->stop();
        setOvershoot(0);
    }
}

void QVScrollContainer::dragBy(int dy) {
    QScrollBar* bar = verticalScrollBar();
    // Without physics the content simply follows the pointer: a drag down (dy > 0) lowers the bar
    // value.
    if (!m_physics) {
        bar->setValue(bar->value() - dy);
        return;
    }
    if (!m_dragging) {
        m_dragging = true;
        m_springBack->stop();
        // The overshoot is half of the excess, so the target starts at twice the overshoot past
        // the bar. Example: bar 0 and overshoot 30 give m_pulled = -60, so a drag that begins
        // during a spring-back continues from where the content visibly is.
        m_pulled = bar->value() - 2 * m_overshoot;
    }
    // Past an end the content moves half as far as the pointer.
    m_pulled -= dy;
    // Example: the bar is at its minimum 0 and dy = 40. Then m_pulled becomes -40, the bar stays
    // at 0 and the overshoot is (0 - (-40)) / 2 = 20, so the content sits 20 px low. The integer
    // division truncates toward zero.
    bar->setValue(std::clamp(m_pulled, bar->minimum(), bar->maximum()));
    setOvershoot((bar->value() - m_pulled) / 2);
}

void QVScrollContainer::endDrag() {
    // Clearing the flag makes the next dragBy seed m_pulled again. Content at rest needs no
    // spring.
    m_dragging = false;
    if (m_overshoot == 0) return;
    m_springBack->stop();
    m_springBack->setStartValue(m_overshoot);
    m_springBack->setEndValue(0);
    m_springBack->start();
}

void QVScrollContainer::setOvershoot(int overshoot) {
    m_overshoot = overshoot;
    // The child's top normally sits at -value; the overshoot shifts it past that. This call
    // follows each bar change, so it sets the final position.
    if (QWidget* content = widget()) content->move(content->x(), -verticalScrollBar()->value() + overshoot);
}

void QVScrollContainer::relayoutNow() {
    // The event is sent synchronously, so the area takes in the child's new height and scroll
    // range before this returns.
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(this, &request);
}

void QVScrollContainer::doScrollToBottom() { m_toBottom.request(); }

bool QVScrollContainer::isScrollToTopShown() const { return m_promptShown; }

QWidget* QVScrollContainer::scrollToTopPrompt() const { return m_prompt; }

void QVScrollContainer::scrollToTop() {
    // The animation restarts from the current value, so a second tap during a run does not jump.
    m_toTop->stop();
    m_toTop->setStartValue(verticalScrollBar()->value());
    m_toTop->setEndValue(0);
    m_toTop->start();
}

void QVScrollContainer::onScrolled(int value) {
    if (m_toTop->state() == QAbstractAnimation::Running) {
        m_lastValue = value;
        return;
    }
    // An unchanged value keeps the previous direction. A change of direction stores the last value
    // as the turning point.
    const int direction = value > m_lastValue ? 1 : (value < m_lastValue ? -1 : m_direction);
    if (direction != m_direction) {
        m_turnValue = m_lastValue;
        m_direction = direction;
    }
    m_lastValue = value;
    // Example: scrolling down to 900 and then up sets the turn at 900. The prompt shows once the
    // value is below 700, because 900 - value > 200 and 900 > 500. Scrolling down again from 650
    // turns at 650 and hides it past 850.
    if (value <= kToggleDistance) {
        m_promptShown = false;
    } else if (!m_promptShown && direction < 0 && m_turnValue > kShowOffset && m_turnValue - value > kToggleDistance) {
        m_promptShown = true;
    } else if (m_promptShown && direction > 0 && value - m_turnValue > kToggleDistance) {
        m_promptShown = false;
    }
    m_prompt->setVisible(m_promptShown);
    if (m_promptShown) {
        // The prompt is raised so it stays above the viewport, which could otherwise cover it.
        placePrompt();
        m_prompt->raise();
    }
}

void QVScrollContainer::placePrompt() {
    // The prompt sits 8 px in from the viewport's top-right corner. The viewport's geometry
    // excludes the scrollbar, so the prompt stays left of the bar.
    m_prompt->move(viewport()->geometry().right() - m_prompt->width() - 8, viewport()->geometry().top() + 8);
}

void QVScrollContainer::resizeEvent(QResizeEvent* e) {
    QScrollArea::resizeEvent(e);
    // The viewport moves with a resize, so the prompt is placed again.
    placePrompt();
}
