/*
 * Tests the microtask queue and its place in the Qt event loop. Tasks run first in, first out,
 * including tasks queued during a drain, and a throwing task is reported without stopping the
 * rest. The loop drains microtasks after each event: posted calls, timers that are due together,
 * messages from another thread, and events on a worker thread's loop. Events sent from inside a
 * task do not start a nested drain. The file also tests that a throwing uncaught-error handler is
 * contained, and the text errorText gives for each kind of error.
 */
#include "pkg_core/src/exceptions/qv_exception.h"
#include "pkg_state_management/src/qv_microtask.h"
#include "pkg_state_management/test/captured_errors.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <stdexcept>

TEST(Microtask, RunsInOrderIncludingTasksQueuedWhileDraining) {
    QStringList log;
    scheduleMicrotask([&] {
        log << "a";
        scheduleMicrotask([&] { log << "c"; });
    });
    scheduleMicrotask([&] { log << "b"; });
    EXPECT_TRUE(log.isEmpty());
    drainMicrotasks();
    // "c" is queued while "a" runs, so it goes behind "b" and still runs within the same drain.
    EXPECT_EQ(log, QStringList({"a", "b", "c"}));
}

TEST(Microtask, ThrowingTaskIsReportedAndTheRestStillRuns) {
    CapturedErrors errors;
    QStringList log;
    scheduleMicrotask([] { throw std::runtime_error("boom"); });
    scheduleMicrotask([&] { log << "after"; });
    drainMicrotasks();
    EXPECT_EQ(errors.texts, QStringList({"boom"}));
    EXPECT_EQ(log, QStringList({"after"}));
}

TEST(Microtask, EventLoopDrainsAheadOfEventsPostedEarlier) {
    QStringList log;
    QObject context;
    QMetaObject::invokeMethod(&context, [&] { log << "posted"; }, Qt::QueuedConnection);
    scheduleMicrotask([&] { log << "microtask"; });
    QCoreApplication::sendPostedEvents();
    // The microtask is queued after the posted call yet runs first, because delivery drains
    // microtasks before handing out posted events.
    EXPECT_EQ(log, QStringList({"microtask", "posted"}));
}

TEST(Microtask, TasksQueuedByAnEventHandlerRunBeforeEventsItPostsEarlier) {
    QStringList log;
    QObject context;
    QMetaObject::invokeMethod(
        &context,
        [&] {
            log << "handler";
            QMetaObject::invokeMethod(&context, [&] { log << "posted by handler"; }, Qt::QueuedConnection);
            scheduleMicrotask([&] { log << "handler's microtask"; });
        },
        Qt::QueuedConnection);
    // Three passes give the handler's nested post time to be delivered. The expected order puts
    // the handler's microtask ahead of the event the handler posted before queuing it.
    for (int pass = 0; pass < 3; ++pass) QCoreApplication::sendPostedEvents();
    EXPECT_EQ(log, QStringList({"handler", "handler's microtask", "posted by handler"}));
}

TEST(UncaughtError, HandlerThatThrowsDoesNotEscape) {
    const auto previous = setUncaughtErrorHandler([](std::exception_ptr) { throw std::logic_error("handler"); });
    // The handler throws a logic_error. reportUncaughtError catches it, writes both errors to
    // stderr, and returns normally.
    EXPECT_NO_THROW(reportUncaughtError(std::make_exception_ptr(std::runtime_error("x"))));
    // Restores the previous handler so later tests on this thread are unaffected.
    setUncaughtErrorHandler(previous);
}

TEST(UncaughtError, ErrorTextOfEachKind) {
    EXPECT_EQ(errorText(std::make_exception_ptr(QVException("qv text"))), "qv text");
    EXPECT_EQ(errorText(std::make_exception_ptr(std::runtime_error("std text"))), "std text");
    // An int matches neither QVException nor std::exception, so the fallback text is returned.
    EXPECT_EQ(errorText(std::make_exception_ptr(42)), "Unknown error");
}

namespace {

// Runs a real event loop (as the program does) until done() holds, at most 5 s.
void runLoopUntil(const std::function<bool()>& done) {
    // The timer polls done() every millisecond. The 5 s single-shot quits the loop regardless, so
    // a condition that never holds ends the test instead of hanging it, and the assertions that
    // follow then fail.
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    poll.start(1);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
}

// Each event logs itself and queues a microtask that logs "<name> task".
std::function<void()> eventWithTask(QStringList& log, const QString& name) {
    // log is captured by reference, so the event and its task must run while the caller's list
    // still exists. name is copied.
    return [&log, name] {
        log << name;
        scheduleMicrotask([&log, name] { log << name + " task"; });
    };
}

} // namespace

TEST(MicrotaskDrainAfterEachEvent, QueuedEventsOfOnePass) {
    QStringList log;
    QObject context;
    QMetaObject::invokeMethod(&context, eventWithTask(log, "A"), Qt::QueuedConnection);
    QMetaObject::invokeMethod(&context, eventWithTask(log, "B"), Qt::QueuedConnection);
    runLoopUntil([&] { return log.size() == 4; });
    // Both calls are queued before the loop starts, so they wait in the same pass. Each event's
    // task is expected before the next event.
    EXPECT_EQ(log, QStringList({"A", "A task", "B", "B task"}));
}

TEST(MicrotaskDrainAfterEachEvent, MessagesFromAnotherThread) {
    QStringList log;
    QObject receiver;
    QThread sender;
    QObject* inSender = new QObject;
    inSender->moveToThread(&sender);
    QObject::connect(&sender, &QThread::finished, inSender, &QObject::deleteLater);
    sender.start();
    QMetaObject::invokeMethod(inSender, [&] {
        for (const QString name : {"1", "2", "3"}) {
            QMetaObject::invokeMethod(&receiver, eventWithTask(log, name), Qt::QueuedConnection);
        }
    }, Qt::BlockingQueuedConnection);
    runLoopUntil([&] { return log.size() == 6; });
    sender.quit();
    sender.wait();
    EXPECT_EQ(log, QStringList({"1", "1 task", "2", "2 task", "3", "3 task"}));
}

TEST(MicrotaskDrainAfterEachEvent, TimersDueTogether) {
    QStringList log;
    QObject context;
    QTimer::singleShot(1, Qt::PreciseTimer, &context, eventWithTask(log, "T1"));
    QTimer::singleShot(1, Qt::PreciseTimer, &context, eventWithTask(log, "T2"));
    // The sleep makes both timers due before the loop first checks them, so they fire in one pass.
    QThread::msleep(5); // both are due before the loop looks at them
    runLoopUntil([&] { return log.size() == 4; });
    EXPECT_EQ(log, QStringList({"T1", "T1 task", "T2", "T2 task"}));
}

TEST(MicrotaskDrainAfterEachEvent, OnAWorkerThreadLoop) {
    QStringList log;
    QThread worker;
    QObject* inWorker = new QObject;
    inWorker->moveToThread(&worker);
    QObject::connect(&worker, &QThread::finished, inWorker, &QObject::deleteLater);
    // Queued before the worker's loop starts, so all three wait in its first pass.
    for (const QString name : {"1", "2", "3"}) {
        QMetaObject::invokeMethod(inWorker, eventWithTask(log, name), Qt::QueuedConnection);
    }
    // The quit is itself a microtask of the last event, so the worker stops only after the earlier
    // events and their tasks. wait(5000) bounds the test.
    QMetaObject::invokeMethod(inWorker, [&] { scheduleMicrotask([&] { worker.quit(); }); }, Qt::QueuedConnection);
    worker.start();
    ASSERT_TRUE(worker.wait(5000));
    EXPECT_EQ(log, QStringList({"1", "1 task", "2", "2 task", "3", "3 task"}));
}

TEST(MicrotaskDrainAfterEachEvent, EventsSentFromATaskDoNotStartASecondDrain) {
    QStringList log;
    QObject context;
    QMetaObject::invokeMethod(&context, [&] {
        scheduleMicrotask([&] {
            log << "first";
            QEvent dummy(QEvent::User);
            QCoreApplication::sendEvent(&context, &dummy);
            log << "first done";
        });
        scheduleMicrotask([&] { log << "second"; });
    }, Qt::QueuedConnection);
    runLoopUntil([&] { return log.size() == 3; });
    // sendEvent delivers at once, inside the first task. The expected log shows "second" did not
    // run during that delivery, so no second drain started there.
    EXPECT_EQ(log, QStringList({"first", "first done", "second"}));
}
