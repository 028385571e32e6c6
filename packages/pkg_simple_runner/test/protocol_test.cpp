// Channels, the background worker, the event bus and the send operations.
#include "pkg_core/src/exceptions/qv_exception.h"
#include "pkg_simple_runner/src/events/background_worker.h"
#include "pkg_simple_runner/src/events/event_bus.h"
#include "pkg_simple_runner/src/events/message_port.h"
#include "pkg_simple_runner/src/events/worker_message.h"
#include "pkg_simple_runner/src/extensions/send_port_extension.h"
#include "pkg_state_management/src/qv_microtask.h"
#include "spin.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <optional>
#include <stdexcept>

using namespace SendPortExtension;

namespace {

// Delivers everything queued on the port at once, without running the event loop. The result
// therefore holds all that was sent before the call.
std::vector<WorkerMessage> collect(ReceivePort& port) {
    std::vector<WorkerMessage> seen;
    port.listen([&](const WorkerMessage& m) { seen.push_back(m); });
    port.deliverPending();
    return seen;
}

} // namespace

TEST(SendPortExtension, RecordsCarryTheirSeverityAndBoldFlag) {
    ReceivePort port;
    const SendPort s = port.sendPort();
    sendError(s, QStringLiteral("x"));
    // The optional third argument sets the bold flag for an error.
    sendError(s, QStringLiteral("y"), true);
    sendWarning(s, QStringLiteral("w"));
    sendOk(s, QStringLiteral("o"));
    sendProgress(s, 2, 4);
    sendBreadCrumb(s, QStringLiteral("Step"));
    const auto seen = collect(port);
    ASSERT_EQ(seen.size(), 6u);
    struct Want {
        QString text;
        bool bold;
        ErrorSeverity severity;
    };
    // sendWarning gives a bold line although no flag is passed; sendOk and a plain sendError do
    // not.
    const Want wants[] = {{"x", false, ErrorSeverity::error},
                          {"y", true, ErrorSeverity::error},
                          {"w", true, ErrorSeverity::warning},
                          {"o", false, ErrorSeverity::ok}};
    for (int i = 0; i < 4; ++i) {
        const auto* info = seen[i].get<QVLogInfo>();
        ASSERT_NE(info, nullptr) << i;
        EXPECT_EQ(info->text(), wants[i].text);
        EXPECT_EQ(info->bold(), wants[i].bold) << i;
        EXPECT_EQ(info->severity(), wants[i].severity) << i;
    }
    ASSERT_NE(seen[4].get<ProgressEvent>(), nullptr);
    EXPECT_EQ(*seen[4].get<ProgressEvent>(), (ProgressEvent{2, 4, false}));
    ASSERT_NE(seen[5].get<StepLabel>(), nullptr);
    EXPECT_EQ(seen[5].get<StepLabel>()->label, QStringLiteral("Step"));
}

// A string is split at its line breaks into plain error lines, and so is a standard exception with
// no stack. Only the QVException, which carries a stack, becomes an ExceptionEvent. That gives 2 +
// 2 + 1 = 5 messages.
TEST(SendPortExtension, SendExceptionSendsAnEventOnlyForAnExceptionWithAStack) {
    ReceivePort port;
    const SendPort s = port.sendPort();
    sendException(s, QStringLiteral("line 1\nline 2"));
    sendException(s, std::make_exception_ptr(std::runtime_error("no stack\nsecond")));
    sendException(s, std::make_exception_ptr(QVException(QStringLiteral("with stack"))));
    const auto seen = collect(port);
    ASSERT_EQ(seen.size(), 5u);
    const QString texts[] = {"line 1", "line 2", "no stack", "second"};
    for (int i = 0; i < 4; ++i) {
        const auto* info = seen[i].get<QVLogInfo>();
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->text(), texts[i]);
        EXPECT_EQ(info->severity(), ErrorSeverity::error);
        EXPECT_FALSE(info->bold());
    }
    const auto* event = seen[4].get<ExceptionEvent>();
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->message, QStringLiteral("with stack"));
    ASSERT_TRUE(event->stackTrace.has_value());
    EXPECT_FALSE(event->stackTrace->isEmpty());
}

TEST(MessagePort, DeliversInOrderOnTheEventLoopAndDropsAfterClose) {
    auto port = std::make_unique<ReceivePort>();
    const SendPort s = port->sendPort();
    // A message sent before anyone listens is kept and handed over first once listen is called.
    s.send(QStringLiteral("before listen"));
    std::vector<QString> seen;
    port->listen([&](const WorkerMessage& m) { seen.push_back(*m.get<QString>()); });
    for (int i = 0; i < 2000; ++i) s.send(QString::number(i)); // spans several batches
    EXPECT_TRUE(seen.empty()); // nothing synchronous
    ASSERT_TRUE(spinUntil([&] { return seen.size() == 2001; }));
    EXPECT_EQ(seen.front(), QStringLiteral("before listen"));
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(seen[size_t(i) + 1], QString::number(i));

    // After close the send side reports closed and further sends are dropped; the count stays at
    // 2001.
    port->close();
    EXPECT_FALSE(s.isOpen());
    s.send(QStringLiteral("late"));
    port.reset();
    s.send(QStringLiteral("later")); // the receiving side is gone: dropped, no crash
    QCoreApplication::processEvents();
    EXPECT_EQ(seen.size(), 2001u);
    // A default-made SendPort has no receiver, so its send is dropped as well.
    SendPort().send(QStringLiteral("unset")); // dropped too
}

// deliverPending drains the microtasks queued by each handler before it hands over the next
// message.
TEST(MessagePort, MicrotasksOfAMessageRunBeforeTheNextMessage) {
    ReceivePort port;
    std::vector<QString> order;
    port.listen([&](const WorkerMessage& m) {
        const QString text = *m.get<QString>();
        order.push_back(text);
        scheduleMicrotask([&order, text] { order.push_back(text + QStringLiteral(" task")); });
    });
    port.sendPort().send(QStringLiteral("a"));
    port.sendPort().send(QStringLiteral("b"));
    port.deliverPending();
    EXPECT_EQ(order, (std::vector<QString>{"a", "a task", "b", "b task"}));
}

// A flood that takes longer than one turn of the event loop lets events
// posted after it through before it is all handed over, and keeps its order;
// when every message is slow (a busy machine), a turn still ends after a few
// of them rather than after a whole batch.
TEST(MessagePort, AFloodLetsOtherEventsThroughAndKeepsItsOrder) {
    // firstTakes is how long the first message keeps the handler busy, eachTakes how long every
    // one does. atMostBeforeOthers caps how many messages may be handled before the marker queued
    // after them runs.
    struct Case {
        const char* name;
        int count;
        std::chrono::microseconds firstTakes;
        std::chrono::microseconds eachTakes;
        size_t atMostBeforeOthers;
    };
    const Case cases[] = {
        {"the first message outlasts a turn", 4000, std::chrono::milliseconds(10), {}, 3999},
        {"every message is slow", 1000, {}, std::chrono::microseconds(100), 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReceivePort port;
        std::vector<int> seen;
        port.listen([&](const WorkerMessage& m) {
            const auto takes = seen.empty() ? std::max(c.firstTakes, c.eachTakes) : c.eachTakes;
            const auto until = std::chrono::steady_clock::now() + takes;
            // A busy wait instead of a sleep, so the thread stays occupied like real slow work.
            while (std::chrono::steady_clock::now() < until) {
            }
            seen.push_back(m.get<QString>()->toInt());
        });
        const SendPort s = port.sendPort();
        for (int i = 0; i < c.count; ++i) s.send(QString::number(i));
        QObject marker;
        std::optional<size_t> seenAtMarker;
        // Queued after all the sends. When it runs it records how many messages had been handled
        // by then.
        QMetaObject::invokeMethod(&marker, [&] { seenAtMarker = seen.size(); }, Qt::QueuedConnection);
        ASSERT_TRUE(spinUntil([&] { return seen.size() == size_t(c.count) && seenAtMarker; }));
        // At least one message must come before the marker, since all of them were posted earlier.
        EXPECT_GT(*seenAtMarker, 0u);
        EXPECT_LE(*seenAtMarker, c.atMostBeforeOthers);
        for (int i = 0; i < c.count; ++i) ASSERT_EQ(seen[size_t(i)], i);
    }
}

// A handler that spins an event loop must not let a newer message overtake
// the rest of the messages that had already arrived, from either thread.
TEST(MessagePort, AHandlerThatSpinsALoopKeepsTheOrder) {
    for (const bool fromOtherThread : {false, true}) {
        SCOPED_TRACE(fromOtherThread ? "newer message from another thread" : "newer message from this thread");
        ReceivePort port;
        const SendPort s = port.sendPort();
        std::vector<int> seen;
        port.listen([&](const WorkerMessage& m) {
            const int n = m.get<QString>()->toInt();
            seen.push_back(n);
            // Only message 0 sends 99 and then spins a nested loop. Messages 1 and 2 were queued
            // before 99, so they must still come first.
            if (n != 0) return;
            if (fromOtherThread) {
                std::unique_ptr<QThread> sender(QThread::create([s] { s.send(QStringLiteral("99")); }));
                sender->start();
                // The sending thread is joined before the nested loop, so 99 is already queued
                // when the loop runs.
                sender->wait();
            } else {
                s.send(QStringLiteral("99"));
            }
            QEventLoop loop;
            QTimer::singleShot(20, &loop, &QEventLoop::quit);
            loop.exec();
            port.deliverPending(); // a wait point inside the handler, too
        });
        s.send(QStringLiteral("0"));
        s.send(QStringLiteral("1"));
        s.send(QStringLiteral("2"));
        ASSERT_TRUE(spinUntil([&] { return seen.size() == 4; }));
        EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 99}));
    }
}

// Two jobs run one after the other; the second must land on the same thread as the first, and that
// thread must not be the test thread. A job that ends normally reports a null exception_ptr.
TEST(BackgroundWorker, RunsJobsOnOneLastingThreadAndReportsTheirEnd) {
    QThread* first = nullptr;
    QThread* second = nullptr;
    std::optional<std::exception_ptr> end1, end2;
    auto job1 = BackgroundWorker::run([&] { first = QThread::currentThread(); },
                                      [&](std::exception_ptr e) { end1 = e; });
    ASSERT_TRUE(spinUntil([&] { return end1.has_value(); }));
    auto job2 = BackgroundWorker::run([&] { second = QThread::currentThread(); },
                                      [&](std::exception_ptr e) { end2 = e; });
    ASSERT_TRUE(spinUntil([&] { return end2.has_value(); }));
    EXPECT_EQ(*end1, nullptr);
    EXPECT_NE(first, QThread::currentThread());
    EXPECT_EQ(first, second);
    EXPECT_TRUE(job1->hasEnded());
}

// The worker is stopped (the program ends) while a job runs; the job asks
// whether it runs on the worker. The stop waits for the job, and the job
// gets its answer: neither waits for the other.
TEST(BackgroundWorker, AJobAskingWhereItRunsWhileTheWorkerStopsGetsItsAnswer) {
    std::atomic<bool> started{false};
    std::atomic<bool> stopping{false};
    std::atomic<bool> onWorker{false};
    auto job = BackgroundWorker::run(
        [&] {
            started = true;
            while (!stopping) std::this_thread::yield();
            // Let the stop begin its wait for this job.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            // Asked only after the stop has begun its wait for this job.
            onWorker = BackgroundWorker::isWorkerThread();
        },
        {});
    ASSERT_TRUE(spinUntil([&] { return started.load(); }));
    EXPECT_FALSE(BackgroundWorker::isWorkerThread());
    stopping = true;
    // The stop runs on its own thread so the test can bound it. Twenty seconds without finishing
    // means the stop and the job are each waiting for the other.
    auto stopped = std::async(std::launch::async, [] { BackgroundWorker::stop(); });
    ASSERT_EQ(stopped.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "the stop and the job wait for each other";
    EXPECT_TRUE(onWorker);
    // After the stop nothing runs, so a zero-length wait for idle succeeds at once.
    EXPECT_TRUE(BackgroundWorker::waitUntilIdle(std::chrono::milliseconds(0)));

    // A later job starts a new worker.
    std::optional<std::exception_ptr> end;
    bool askedThere = false;
    // A job started after the stop gets a new worker, and isWorkerThread is true inside it.
    auto next = BackgroundWorker::run([&] { askedThere = BackgroundWorker::isWorkerThread(); },
                                      [&](std::exception_ptr e) { end = e; });
    ASSERT_TRUE(spinUntil([&] { return end.has_value(); }));
    EXPECT_TRUE(askedThere);
}

TEST(BackgroundWorker, AThrownExceptionBecomesTheJobsFailureWithItsStack) {
    std::optional<std::exception_ptr> end;
    auto job = BackgroundWorker::run([] { throw QVException(QStringLiteral("boom")); },
                                     [&](std::exception_ptr e) { end = e; });
    ASSERT_TRUE(spinUntil([&] { return end.has_value(); }));
    // The failure reaches the end callback as an exception_ptr, and ExceptionEvent::from recovers
    // both the message and the stack.
    const ExceptionEvent event = ExceptionEvent::from(*end);
    EXPECT_EQ(event.message, QStringLiteral("boom"));
    EXPECT_TRUE(event.stackTrace.has_value());
}

TEST(BackgroundWorker, JobMessagesArriveBeforeItsEndAndADroppedHandleHearsNothing) {
    ReceivePort reply;
    std::vector<QString> seen;
    bool endSeenAfterMessages = false;
    reply.listen([&](const WorkerMessage& m) { seen.push_back(*m.get<QString>()); });
    const SendPort s = reply.sendPort();
    bool ended = false;
    auto job = BackgroundWorker::run(
        [s] {
            // Sent from the worker thread, so these cross threads before they reach the reply
            // port.
            for (int i = 0; i < 3000; ++i) s.send(QString::number(i));
        },
        [&](std::exception_ptr) {
            // The runner flushes its reply channel first; everything is there.
            reply.deliverPending();
            endSeenAfterMessages = seen.size() == 3000;
            ended = true;
        });
    ASSERT_TRUE(spinUntil([&] { return ended; }));
    EXPECT_TRUE(endSeenAfterMessages);

    std::atomic<bool> ran = false;
    bool called = false;
    auto dropped = BackgroundWorker::run([&] { ran = true; }, [&](std::exception_ptr) { called = true; });
    // Dropping the handle does not stop the job. It still runs, but its end callback is never
    // called.
    dropped.reset();
    ASSERT_TRUE(spinUntil([&] { return ran.load(); }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

// The job's abort listener runs only when the job reaches a wait point, not while it spins.
TEST(BackgroundWorker, AnAbortReachesTheJobOnlyAtItsWaitPoints) {
    // The job registers its abort channel, then checks the flag before and
    // after one wait point; the test sends the abort in between.
    std::atomic<int> stage = 0;
    std::atomic<bool> beforeWait = false, afterWait = false;
    ReceivePort reply;
    std::optional<SendPort> abortPort;
    reply.listen([&](const WorkerMessage& m) {
        if (const auto* r = m.get<RegisterEvent>()) abortPort = r->sendPort;
    });
    const SendPort s = reply.sendPort();
    bool ended = false;
    auto job = BackgroundWorker::run(
        [s, &stage, &beforeWait, &afterWait] {
            ReceivePort abort;
            bool aborted = false;
            abort.listen([&](const WorkerMessage& m) { aborted = aborted || m.get<AbortEvent>(); });
            // Hands the job's abort port to the test through the reply channel.
            s.send(RegisterEvent{abort.sendPort()});
            while (stage.load() == 0) QThread::yieldCurrentThread(); // the abort is sent meanwhile
            // The abort has been sent by now but not yet delivered, so this reads false.
            beforeWait = aborted;
            // Delivers the queued abort, which sets the flag.
            BackgroundWorker::waitPoint();
            afterWait = aborted;
        },
        [&](std::exception_ptr) { ended = true; });
    ASSERT_TRUE(spinUntil([&] { return abortPort.has_value(); }));
    // The abort is sent before stage becomes 1, so it is already queued when the job reads the
    // flag and reaches its wait point.
    abortPort->send(AbortEvent{});
    stage = 1;
    ASSERT_TRUE(spinUntil([&] { return ended; }));
    EXPECT_FALSE(beforeWait.load());
    EXPECT_TRUE(afterWait.load());
    // The job's abort port is closed when the job ends, so its send side reports closed.
    EXPECT_FALSE(abortPort->isOpen()); // closed with the job
}

// Delivery goes by exact type and never happens at once; it waits for the microtask drain. A type
// with no listener is dropped without error.
TEST(EventBus, DeliversByExactTypeInALaterMicrotaskUntilCancelled) {
    EventBus bus;
    std::vector<QString> seen;
    auto sub = bus.on<ProgressEvent>().listen(
        [&](const ProgressEvent& e) { seen.push_back(QStringLiteral("progress %1").arg(e.current)); });
    auto other = bus.on<ClearEvent>().listen([&](const ClearEvent&) { seen.push_back(QStringLiteral("clear")); });
    bus.fire(ProgressEvent{1, 4});
    bus.fire(ClearEvent{});
    bus.fire(QStringLiteral("nobody listens"));
    EXPECT_TRUE(seen.empty());
    drainMicrotasks();
    EXPECT_EQ(seen, (std::vector<QString>{"progress 1", "clear"}));

    bus.fire(ProgressEvent{2, 4});
    // Cancelling between fire and drain drops the already queued event.
    sub.cancel(); // before delivery: not delivered
    drainMicrotasks();
    EXPECT_EQ(seen.size(), 2u);

    auto owner = std::make_unique<QObject>();
    // Tied to an owner object: once the owner is gone, the pending event is not delivered and the
    // last entry stays clear.
    auto owned = bus.listen<ClearEvent>(owner.get(), [&](const ClearEvent&) { seen.push_back("owned"); });
    bus.fire(ClearEvent{});
    owner.reset();
    drainMicrotasks();
    EXPECT_EQ(seen.back(), QStringLiteral("clear"));
}
