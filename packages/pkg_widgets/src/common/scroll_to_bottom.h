#pragma once
// Jumps a scroll area to its end 50 ms after each request, to the end as it
// is at that moment, so lines added in the meantime are included. Each
// request has its own jump; pending jumps are dropped with this object.

#include "pkg_state_management/src/one_shot_timer.h"

#include <QPointer>
#include <chrono>
#include <memory>
#include <vector>

class QAbstractScrollArea;

class ScrollToBottom {
public:
    static constexpr std::chrono::milliseconds delay{50};

    explicit ScrollToBottom(QAbstractScrollArea* area, TimerFactory timers = {});

    void setTimerFactory(TimerFactory timers) { m_timers = std::move(timers); }
    // Nothing is scheduled while the area has no content.
    void request();
    int pending() const;

private:
    QPointer<QAbstractScrollArea> m_area;
    TimerFactory m_timers;
    std::vector<std::unique_ptr<OneShotTimer>> m_jumps;
    std::shared_ptr<int> m_fired = std::make_shared<int>(0);
};
