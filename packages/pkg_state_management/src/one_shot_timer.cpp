/*
 * Supplies one-shot timers through TimerFactory, either backed by a real QTimer or by
 * ManualTimers, whose virtual clock moves only when advance is called. Destroying a returned
 * handle cancels its pending callback. Manual timers live in a shared Clock that factories and
 * handles reach through weak pointers, so both may outlive the ManualTimers object. advance fires
 * due callbacks by due time, ties by creation order, draining microtasks after each.
 */
#include "pkg_state_management/src/one_shot_timer.h"

#include "pkg_state_management/src/qv_microtask.h"

#include <QTimer>

#include <algorithm>

namespace {

class QtOneShotTimer final : public OneShotTimer {
public:
    QtOneShotTimer(std::chrono::milliseconds delay, std::function<void()> callback) : m_timer(new QTimer) {
        m_timer->setSingleShot(true);
        m_timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(m_timer, &QTimer::timeout, m_timer, [callback = std::move(callback)] { runGuarded(callback); });
        m_timer->start(delay);
    }
    // Deleted later: the handle is often dropped from inside the callback.
    ~QtOneShotTimer() override {
        m_timer->stop();
        m_timer->deleteLater();
    }

private:
    QTimer* m_timer;
};

} // namespace

TimerFactory qtTimerFactory() {
    return [](std::chrono::milliseconds delay, std::function<void()> callback) -> std::unique_ptr<OneShotTimer> {
        return std::make_unique<QtOneShotTimer>(delay, std::move(callback));
    };
}

struct ManualTimers::Clock {
    struct Pending {
        std::chrono::milliseconds due;
        quint64 order;
        std::function<void()> callback;
    };
    std::chrono::milliseconds now{0};
    quint64 nextOrder = 0;
    std::vector<std::shared_ptr<Pending>> pending;
};

namespace {

class ManualOneShotTimer final : public OneShotTimer {
public:
    explicit ManualOneShotTimer(std::function<void()> cancel) : m_cancel(std::move(cancel)) {}
    ~ManualOneShotTimer() override { m_cancel(); }

private:
    std::function<void()> m_cancel;
};

} // namespace

ManualTimers::ManualTimers() : m_clock(std::make_shared<Clock>()) {}

TimerFactory ManualTimers::factory() const {
    std::weak_ptr<Clock> weak = m_clock;
    return [weak](std::chrono::milliseconds delay, std::function<void()> callback) -> std::unique_ptr<OneShotTimer> {
        const auto clock = weak.lock();
        // With the ManualTimers gone, a plain handle comes back and its callback never fires.
        if (!clock) return std::make_unique<OneShotTimer>();
        // Negative delays clamp to zero, making the callback due at the current time; the order
        // counter keeps creation order for equal due times.
        auto entry = std::make_shared<Clock::Pending>(
            Clock::Pending{clock->now + std::max(delay, std::chrono::milliseconds(0)), clock->nextOrder++,
                           std::move(callback)});
        clock->pending.push_back(entry);
        std::weak_ptr<Clock::Pending> weakEntry = entry;
        // Cancelling locks both pointers again, so an entry that already fired or a clock already
        // destroyed is skipped.
        return std::make_unique<ManualOneShotTimer>([weak, weakEntry] {
            const auto c = weak.lock();
            const auto e = weakEntry.lock();
            if (c && e) std::erase(c->pending, e);
        });
    };
}

void ManualTimers::advance(std::chrono::milliseconds by) {
    const auto target = m_clock->now + by;
    for (;;) {
        auto& pending = m_clock->pending;
        // The search reruns each round, so timers a callback adds or cancels count: from now 0,
        // advance(100) with a timer due at 50 that sets one for 30 fires that one at 80 too.
        const auto next = std::min_element(pending.begin(), pending.end(), [](const auto& a, const auto& b) {
            return a->due != b->due ? a->due < b->due : a->order < b->order;
        });
        if (next == pending.end() || (*next)->due > target) break;
        const auto entry = *next;
        pending.erase(next);
        // Set before the callback, so timers it creates are due relative to the fire time.
        m_clock->now = entry->due;
        runGuarded(entry->callback);
        drainMicrotasks();
    }
    m_clock->now = target;
}

std::chrono::milliseconds ManualTimers::now() const { return m_clock->now; }
