#include "pkg_core/src/exceptions/qv_exception.h"
#include "pkg_state_management/src/qv_microtask.h"
#include "pkg_state_management/test/captured_errors.h"

#include <QCoreApplication>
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
    for (int pass = 0; pass < 3; ++pass) QCoreApplication::sendPostedEvents();
    EXPECT_EQ(log, QStringList({"handler", "handler's microtask", "posted by handler"}));
}

TEST(UncaughtError, HandlerThatThrowsDoesNotEscape) {
    const auto previous = setUncaughtErrorHandler([](std::exception_ptr) { throw std::logic_error("handler"); });
    EXPECT_NO_THROW(reportUncaughtError(std::make_exception_ptr(std::runtime_error("x"))));
    setUncaughtErrorHandler(previous);
}

TEST(UncaughtError, ErrorTextOfEachKind) {
    EXPECT_EQ(errorText(std::make_exception_ptr(QVException("qv text"))), "qv text");
    EXPECT_EQ(errorText(std::make_exception_ptr(std::runtime_error("std text"))), "std text");
    EXPECT_EQ(errorText(std::make_exception_ptr(42)), "Unknown error");
}
