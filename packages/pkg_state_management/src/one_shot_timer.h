#pragma once
// One-shot timers behind a factory, so code with delays can be driven by a
// manual clock in tests instead of real time.
//
// A TimerFactory starts a timer that calls callback once, delay from now, on
// the calling thread. Destroying the returned handle cancels the timer. What
// the callback throws is reported (uncaught_error.h).

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class OneShotTimer {
public:
    virtual ~OneShotTimer() = default;
};

using TimerFactory =
    std::function<std::unique_ptr<OneShotTimer>(std::chrono::milliseconds delay, std::function<void()> callback)>;

// Real timers (QTimer) on the calling thread's event loop.
TimerFactory qtTimerFactory();

// A clock that moves only when told to. advance() fires the timers that fall
// due, in time order (equal times in the order started), moving now() to
// each one's time and draining the microtasks after each, as the event loop
// would. Timers started by a callback fire too when they fall due in range.
class ManualTimers {
public:
    ManualTimers();

    TimerFactory factory() const;
    void advance(std::chrono::milliseconds by);
    std::chrono::milliseconds now() const;

private:
    struct Clock;
    std::shared_ptr<Clock> m_clock;
};
