/*
 * Tests two timer factories. ManualTimers is a virtual clock moved by advance(): it fires due
 * timers in order of due time, reports now() as each timer's own due time while it runs, cancels a
 * timer when its handle is destroyed, and runs microtasks and timers started during the advance.
 * qtTimerFactory is checked on the real event loop. Errors from callbacks reach CapturedErrors.
 */
#include "pkg_state_management/src/one_shot_timer.h"
#include "pkg_state_management/src/qv_microtask.h"
#include "pkg_state_management/test/captured_errors.h"

#include <QTest>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace std::chrono_literals;

TEST(ManualTimers, FiresDueTimersInTimeOrderAtTheirOwnTime) {
    ManualTimers clock;
    const auto start = clock.factory();
    QStringList log;
    std::vector<std::unique_ptr<OneShotTimer>> timers;
    auto note = [&](QString name) { return [&, name] { log << QStringLiteral("%1@%2").arg(name).arg(clock.now().count()); }; };
    timers.push_back(start(30ms, note("b")));
    timers.push_back(start(10ms, note("a")));
    timers.push_back(start(30ms, note("c")));
    timers.push_back(start(50ms, note("late")));

    clock.advance(40ms);
    // b and c share 30 ms and fire in the order they were started. "late" is due at 50, beyond the
    // 40 ms advanced, so it does not fire. now() ends at the advanced time, 40.
    EXPECT_EQ(log, QStringList({"a@10", "b@30", "c@30"}));
    EXPECT_EQ(clock.now(), 40ms);
}

TEST(ManualTimers, DestroyingTheHandleCancels) {
    ManualTimers clock;
    bool fired = false;
    auto timer = clock.factory()(10ms, [&] { fired = true; });
    timer.reset();
    clock.advance(20ms);
    EXPECT_FALSE(fired);
}

TEST(ManualTimers, TimersStartedByACallbackAndTheirMicrotasksRunInRange) {
    ManualTimers clock;
    const auto start = clock.factory();
    QStringList log;
    std::unique_ptr<OneShotTimer> second;
    auto first = start(10ms, [&] {
        scheduleMicrotask([&] { log << "microtask"; });
        second = start(10ms, [&] { log << QStringLiteral("second@%1").arg(clock.now().count()); });
    });
    clock.advance(25ms);
    // The first timer fires at 10, queues a microtask, and starts the second timer due at 10 + 10
    // = 20. Since 20 is within 25, the second timer fires in the same advance, after the
    // microtask.
    EXPECT_EQ(log, QStringList({"microtask", "second@20"}));
}

TEST(ManualTimers, ThrowingCallbackIsReported) {
    CapturedErrors errors;
    ManualTimers clock;
    auto timer = clock.factory()(1ms, [] { throw std::runtime_error("timer failed"); });
    clock.advance(1ms);
    EXPECT_EQ(errors.texts, QStringList({"timer failed"}));
}

TEST(QtTimers, FireOnTheEventLoopAndCancelWithTheHandle) {
    const auto start = qtTimerFactory();
    bool fired = false, cancelledFired = false;
    auto timer = start(1ms, [&] { fired = true; });
    auto cancelled = start(1ms, [&] { cancelledFired = true; });
    cancelled.reset();
    // qWaitFor runs the event loop for up to 5 s until the kept timer fires. The cancelled timer
    // was due at the same time, so it is expected not to have fired by then.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fired; }, 5000));
    EXPECT_FALSE(cancelledFired);
}
