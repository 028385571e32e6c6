/*
 * Schedules delayed jumps to the end of a scroll area, one per request. request() skips an area
 * that has no content, then asks the timer factory for a one-shot timer and keeps it in m_jumps,
 * so the timers are released with this object. Each firing bumps the shared m_fired counter, and
 * pending() subtracts that counter from the list size.
 */
#include "pkg_widgets/src/common/scroll_to_bottom.h"

#include <QAbstractItemView>
#include <QScrollArea>
#include <QScrollBar>

ScrollToBottom::ScrollToBottom(QAbstractScrollArea* area, TimerFactory timers)
    : m_area(area), m_timers(timers ? std::move(timers) : qtTimerFactory()) {}

int ScrollToBottom::pending() const { return int(m_jumps.size()) - *m_fired; }

void ScrollToBottom::request() {
    if (!m_area) return;
    if (auto* sa = qobject_cast<QScrollArea*>(m_area.data()); sa && !sa->widget()) return;
    if (auto* view = qobject_cast<QAbstractItemView*>(m_area.data()); view && !view->model()) return;
    // Fired timers stay in the list until the next request that finds all done.
    if (pending() == 0) {
        m_jumps.clear();
        *m_fired = 0;
    }
    // The callback captures only the QPointer and the shared counter, never this object. It
    // rechecks the area when it fires, so an area deleted during the delay is skipped.
    m_jumps.push_back(m_timers(delay, [area = m_area, fired = m_fired] {
        ++*fired;
        if (!area) return;
        // Lays out the view's items first, so the bar's maximum already includes rows added since
        // the last layout.
        if (auto* view = qobject_cast<QAbstractItemView*>(area.data())) view->doItemsLayout();
        QScrollBar* bar = area->verticalScrollBar();
        bar->setValue(bar->maximum());
    }));
}
