/*
 * Checks the debouncer and throttler against a manual clock. Each table case feeds timed source
 * events through a transformer and compares what the listener heard, each entry tagged with the
 * clock time. The separate tests cover cancelling the output, one throttler bound twice, a store's
 * change stream, real timers, dropped subscription handles and a store destroyed with a change
 * still held.
 */
#include "pkg_rate_limit/src/qv_throttler.h"
#include "pkg_state_management/test/captured_errors.h"
#include "pkg_ui_flux/src/qv_store.h"

#include <QTest>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace std::chrono_literals;

namespace {

using Transformer = std::unique_ptr<StreamTransformer<int, int>>;

// One source event at a time on the manual clock.
struct Step {
    // The clock time in milliseconds at which the step happens; the steps of a case are given in
    // time order.
    int at;
    enum { Data, Error, Done } kind = Data;
    int value = 0;
};

struct Case {
    const char* name;
    std::function<Transformer(TimerFactory)> make;
    std::vector<Step> steps;
    // Value entries hold the number that passed; each entry ends with the clock time of delivery.
    QStringList expected; // "value@ms", "error@ms", "done@ms"
    bool cancelOnError = false;
};

Transformer throttler(TimerFactory timers) { return std::make_unique<QVThrottler<int>>(std::move(timers)); }
Transformer plainDebounce(TimerFactory timers) {
    return std::make_unique<QVDebouncer<int>>(100ms, std::nullopt, false, true, std::move(timers));
}

// Builds the transformer on a fresh manual clock, listens to its output and records every delivery
// together with the current clock time.
QStringList run(const Case& c) {
    ManualTimers clock;
    StreamController<int> source(true);
    const Transformer transformer = c.make(clock.factory());
    QStringList seen;
    const auto at = [&] { return QStringLiteral("@%1").arg(clock.now().count()); };
    auto subscription = transformer->bind(source.stream()).listen({
        .onData = [&](const int& v) { seen << QString::number(v) + at(); },
        .onError = [&](std::exception_ptr) { seen << "error" + at(); },
        .onDone = [&] { seen << "done" + at(); },
        .cancelOnError = c.cancelOnError,
    });
    for (const Step& step : c.steps) {
        // Advances by the gap from the current time, so the timers of any window that ends before
        // this step fire first.
        clock.advance(std::chrono::milliseconds(step.at) - clock.now());
        switch (step.kind) {
        case Step::Data: source.add(step.value); break;
        case Step::Error: source.addError(std::make_exception_ptr(std::runtime_error("bad"))); break;
        case Step::Done: source.close(); break;
        }
    }
    // Lets any window still open end, so its trailing emission and any deferred done are recorded.
    clock.advance(1000ms);
    return seen;
}

} // namespace

TEST(QVDebouncer, WindowsOnTheClock) {
    // Worked trace for the case "trailing and next leading": event 1 leads at 0 and opens a window
    // ending at 100. Event 2 waits from 90 and passes at 100, which closes the window. Event 3 at
    // 110 finds no window, leads at once and opens one ending at 210, where the held event 4
    // passes.
    const Case cases[] = {
        {"single event passes once, at once", throttler, {{0, Step::Data, 1}}, {"1@0"}},
        {"newest of a window passes at its end",
         throttler,
         {{0, Step::Data, 1}, {50, Step::Data, 2}, {80, Step::Data, 3}},
         {"1@0", "3@100"}},
        {"window is not extended; next event after it leads",
         throttler,
         {{0, Step::Data, 1}, {50, Step::Data, 2}, {150, Step::Data, 3}},
         {"1@0", "2@100", "3@150"}},
        {"trailing and next leading may be closer than a window",
         throttler,
         {{0, Step::Data, 1}, {90, Step::Data, 2}, {110, Step::Data, 3}, {120, Step::Data, 4}},
         {"1@0", "2@100", "3@110", "4@210"}},
        {"done during a window waits for its end",
         throttler,
         {{0, Step::Data, 1}, {10, Step::Data, 2}, {20, Step::Done}},
         {"1@0", "2@100", "done@100"}},
        {"done with no window open closes at once",
         throttler,
         {{0, Step::Data, 1}, {150, Step::Done}},
         {"1@0", "done@150"}},
        {"error passes through and the window goes on",
         throttler,
         {{0, Step::Data, 1}, {10, Step::Data, 2}, {20, Step::Error}},
         {"1@0", "error@20", "2@100"}},
        {"error with cancel-on-error drops the pending event",
         throttler,
         {{0, Step::Data, 1}, {10, Step::Data, 2}, {20, Step::Error}, {30, Step::Data, 3}},
         {"1@0", "error@20"},
         true},
        {"plain debounce passes only the last of a burst, wait after it",
         plainDebounce,
         {{0, Step::Data, 1}, {50, Step::Data, 2}, {120, Step::Data, 3}, {400, Step::Data, 4}},
         {"3@220", "4@500"}},
    };
    // SCOPED_TRACE names the failing case in the output, since every case runs in this one test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c), c.expected);
    }
}

TEST(QVDebouncer, CancellingTheOutputCancelsTheSourceAndDropsThePending) {
    ManualTimers clock;
    StreamController<int> source(true);
    QList<int> seen;
    auto subscription =
        QVThrottler<int>(clock.factory()).bind(source.stream()).listen([&](const int& v) { seen << v; });
    // Event 1 leads at once and opens the window; event 2 is held for the window's end.
    source.add(1);
    source.add(2);
    // Cancelling drops the held event 2 and cancels the source, so nothing more arrives after the
    // clock passes the window's end.
    subscription.cancel();
    EXPECT_FALSE(source.hasListener());
    clock.advance(200ms);
    EXPECT_EQ(seen, QList<int>({1}));
}

TEST(QVThrottler, OneThrottlerBindsStreamsIndependently) {
    ManualTimers clock;
    const QVThrottler<int> throttle(clock.factory());
    StreamController<int> a(true), b(true);
    QList<int> seenA, seenB;
    // Each bind makes its own state: a's window, opened by event 1, holds event 2, while b's first
    // event finds no window of its own and passes at once.
    auto subA = throttle.bind(a.stream()).listen([&](const int& v) { seenA << v; });
    a.add(1);
    a.add(2);
    auto subB = throttle.bind(b.stream()).listen([&](const int& v) { seenB << v; });
    b.add(10);
    clock.advance(100ms);
    EXPECT_EQ(seenA, QList<int>({1, 2}));
    EXPECT_EQ(seenB, QList<int>({10}));
}

TEST(QVThrottler, StoreBurstYieldsAFirstAndALastChange) {
    ManualTimers clock;
    QVStore store{QVThrottler<QVStore*>(clock.factory())};
    QList<qint64> heardAt;
    auto subscription = store.changes().listen([&](QVStore* const&) { heardAt << clock.now().count(); });
    // Several changes in one burst and one more at 30 ms are expected to be heard only twice: once
    // at 0 and once at the window's end at 100.
    for (int i = 0; i < 5; ++i) store.trigger();
    drainMicrotasks();
    clock.advance(30ms);
    store.trigger();
    drainMicrotasks();
    clock.advance(200ms);
    EXPECT_EQ(heardAt, QList<qint64>({0, 100}));
}

TEST(QVThrottler, RunsOnRealTimersByDefault) {
    StreamController<int> source(true);
    QList<int> seen;
    auto subscription = QVThrottler<int>().bind(source.stream()).listen([&](const int& v) { seen << v; });
    source.add(1);
    source.add(2);
    // Only the leading event is there right away; the held one needs a real timer, so qWaitFor
    // runs the event loop for up to five seconds.
    EXPECT_EQ(seen, QList<int>({1}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return seen.size() == 2; }, 5000));
    EXPECT_EQ(seen, QList<int>({1, 2}));
}

TEST(StreamSubscription, DroppingTheHandleEndsDeliveryForEveryKindOfStream) {
    struct Kind {
        const char* name;
        std::function<Stream<int>(Stream<int>, TimerFactory)> make;
    };
    const std::vector<Kind> kinds = {
        {"plain", [](Stream<int> s, TimerFactory) { return s; }},
        {"debounced", [](Stream<int> s, TimerFactory t) { return plainDebounce(std::move(t))->bind(s); }},
        {"throttled", [](Stream<int> s, TimerFactory t) { return throttler(std::move(t))->bind(s); }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        ManualTimers clock;
        StreamController<int> kept(true), dropped(true);
        QList<int> seenKept, seenDropped;
        auto subscription = kind.make(kept.stream(), clock.factory()).listen([&](const int& v) { seenKept << v; });
        {
            auto shortLived =
                kind.make(dropped.stream(), clock.factory()).listen([&](const int& v) { seenDropped << v; });
        }
        kept.add(1);
        dropped.add(1);
        clock.advance(200ms);
        EXPECT_EQ(seenKept, QList<int>({1}));
        EXPECT_TRUE(seenDropped.isEmpty());
    }
}

TEST(QVThrottler, AStoreDestroyedWithATrailingChangePendingDeliversNothing) {
    ManualTimers clock;
    auto store = std::make_unique<QVStore>(QVThrottler<QVStore*>(clock.factory()));
    const Stream<QVStore*> changes = store->changes(); // a copy keeps the shared machinery alive
    QList<QVStore*> heard;
    auto subscription = changes.listen([&](QVStore* const& s) { heard << s; });
    store->trigger();
    drainMicrotasks();
    // The first trigger passed at once, so this change is the one held in the open window.
    store->trigger(); // held back for the end of the window
    drainMicrotasks();
    ASSERT_EQ(heard.size(), 1);
    // Destroying the store while the copied stream still lives must not let the held change reach
    // the listener when the window ends.
    store.reset();
    clock.advance(200ms);
    EXPECT_EQ(heard.size(), 1);
}
