/*
 * An application-wide event filter that turns left-button drags on scroll-area content into
 * scrolling. A press records the scroll area under it and the start point. Moves beyond the
 * platform's drag distance start a drag, and from then on each move scrolls by the pointer's
 * movement and is swallowed. A release ends the drag and is also swallowed when a drag happened,
 * so the content gets no click.
 */
#include "pkg_widgets/src/behaviors/qv_custom_scroll_behavior.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

#include "pkg_widgets/src/common/qv_scroll_container.h"

std::vector<QVCustomScrollBehavior::PointerDeviceKind> QVCustomScrollBehavior::dragDevices() {
    return {PointerDeviceKind::touch, PointerDeviceKind::mouse, PointerDeviceKind::trackpad};
}

QVCustomScrollBehavior* QVCustomScrollBehavior::install() {
    auto* app = QCoreApplication::instance();
    // Returns the behaviour already among the application's direct children, so a second install
    // never adds a second filter.
    if (auto* existing = app->findChild<QVCustomScrollBehavior*>(QString(), Qt::FindDirectChildrenOnly)) return existing;
    auto* behavior = new QVCustomScrollBehavior(app);
    app->installEventFilter(behavior);
    return behavior;
}

namespace {

// The scroll area whose content w is, unless w is part of a slider.
QAbstractScrollArea* scrollAreaOf(QObject* o) {
    auto* w = qobject_cast<QWidget*>(o);
    for (; w; w = w->parentWidget()) {
        if (qobject_cast<QAbstractSlider*>(w)) return nullptr;
        // Only the viewport itself counts, so a widget deep in the content climbs until it reaches
        // one. A slider met on the way, such as a scrollbar, means no drag at all.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w->parentWidget()); area && area->viewport() == w) return area;
        if (w->isWindow()) return nullptr;
    }
    return nullptr;
}

} // namespace

bool QVCustomScrollBehavior::eventFilter(QObject* watched, QEvent* e) {
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() != Qt::LeftButton || !watched->isWidgetType()) break;
        // The same press travels up to the parents; its first receiver decides.
        if (e == m_press && me->timestamp() == m_pressTime) break;
        m_press = e;
        m_pressTime = me->timestamp();
        m_area = scrollAreaOf(watched);
        m_start = m_last = me->globalPosition();
        m_dragging = false;
        break;
    }
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(e);
        if (!m_area || !(me->buttons() & Qt::LeftButton)) break;
        const QPointF pos = me->globalPosition();
        // The distance is a Manhattan length from the press point: with a drag distance of 10,
        // moving 6 right and 4 down starts the drag.
        if (!m_dragging && (pos - m_start).manhattanLength() >= QApplication::startDragDistance()) m_dragging = true;
        if (m_dragging) {
            const QPointF delta = pos - m_last;
            QScrollBar* v = m_area->verticalScrollBar();
            QScrollBar* h = m_area->horizontalScrollBar();
            // A container moves by its physics.
            if (auto* container = qobject_cast<QVScrollContainer*>(m_area.data()))
                container->dragBy(int(delta.y()));
            else
                v->setValue(v->value() - int(delta.y()));
            h->setValue(h->value() - int(delta.x()));
            // Only the whole pixels already scrolled are taken off, so fractions carry over to
            // later moves: a move of 2.6 scrolls by 2 and leaves 0.6 for the next one.
            m_last = QPointF(m_last.x() + int(delta.x()), m_last.y() + int(delta.y()));
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (m_dragging && m_area) {
            if (auto* container = qobject_cast<QVScrollContainer*>(m_area.data())) container->endDrag();
            m_area = nullptr;
            m_dragging = false;
            return true; // a drag is not a click
        }
        // A release without a drag forgets the area and passes on, so the click still reaches the
        // content.
        m_area = nullptr;
        break;
    default: break;
    }
    return QObject::eventFilter(watched, e);
}
