/*
 * Implements the harness that runs counting jobs off the test thread, and the gates that hold a
 * job at a chosen path. Each message from a job arrives on m_reply and is turned into one line by
 * record. That line can trigger onMessage, where a test sends an abort or opens a gate. All gates
 * share one mutex, one set of shut paths and one table of reached callbacks. The job reaches
 * Gate::waitAt through the worker's detail hooks, and open, release or the destructor lets it
 * pass.
 */
#include "job_harness.h"

#include "fake_pdfinfo.h"

#include "mirvo_pelk_counter/src/callbacks/mirvo_pelk_counter_worker_callback.h"
#include "mirvo_pelk_counter/src/process/mirvo_pelk_counter_worker.h"
#include "pkg_simple_runner/src/events/background_worker.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QTest>

#include <gtest/gtest.h>

#include <QSet>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

JobHarness::JobHarness() {
    // The harness listens before any job runs, so even the first register message is recorded.
    m_reply.listen([this](const WorkerMessage& message) { record(message); });
}

std::shared_ptr<const MirvoPelkCounterWorkerParameters> JobHarness::parameters(const QString& file,
                                                                               const QStringList& tsv,
                                                                               const QStringList& impo,
                                                                               const QStringList& offset, bool dutch) {
    std::shared_ptr<const SimpleRunnerText> text;
    if (dutch) {
        text = std::make_shared<SimpleRunnerTextNl>();
    } else {
        text = std::make_shared<SimpleRunnerTextEn>();
    }
    return std::make_shared<const MirvoPelkCounterWorkerParameters>(WorkerParameters(m_reply.sendPort(), text), file,
                                                                    tsv, impo, offset);
}

std::shared_ptr<const MirvoPelkCounterWorkerParameters> JobHarness::folderParameters(const QString& file,
                                                                                     const QString& folder) {
    return std::make_shared<const MirvoPelkCounterWorkerParameters>(
        WorkerParameters(m_reply.sendPort(), std::make_shared<SimpleRunnerTextEn>()), file, folder);
}

// error and done live on this stack and are captured by reference, so the thread is joined before
// this function returns.
std::exception_ptr JobHarness::runOnFreshThread(const QStringList& toolFolders,
                                                std::shared_ptr<const WorkerParameters> parameters) {
    std::exception_ptr error;
    std::atomic<bool> done{false};
    std::thread job([&] {
        try {
            // onJobThread runs on the job's own thread before the tool lookup is set, so a change
            // of identity made there stays on that thread.
            if (onJobThread) onJobThread();
            onFreshThread(toolFolders, [&] {
                // The worker calls Gate::waitAt before it reads each list and while it scans a
                // folder, so a shut gate on either path holds the job there.
                detail::setBeforeListRead(&Gate::waitAt);
                detail::setWhileScanning(&Gate::waitAt);
                mirvo_pelk_counterWorkerCallback(parameters);
            });
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
    });
    // This thread waits for up to 120 s while its event loop keeps running. Messages and
    // whenReached calls are therefore handled during the job, and a callback can abort the job or
    // open a gate from here.
    const bool ended = QTest::qWaitFor([&] { return done.load(); }, 120000);
    job.join();
    EXPECT_TRUE(ended);
    // Messages still queued when the job ended are delivered now, so messages is complete when
    // this returns.
    m_reply.deliverPending();
    return error;
}

std::exception_ptr JobHarness::runOnBackgroundWorker(std::shared_ptr<const WorkerParameters> parameters) {
    std::exception_ptr error;
    bool done = false;
    const auto handle = BackgroundWorker::run(
        [parameters] {
            // The worker outlives the job: its hook goes with the job.
            detail::setBeforeListRead(&Gate::waitAt);
            detail::setWhileScanning(&Gate::waitAt);
            // The empty shared_ptr with a deleter clears both hooks when the job function leaves,
            // whether it returns or throws.
            const std::shared_ptr<void> unhook(nullptr, [](void*) {
                detail::setBeforeListRead({});
                detail::setWhileScanning({});
            });
            mirvo_pelk_counterWorkerCallback(parameters);
        },
                                              [&](std::exception_ptr e) {
                                                  error = e;
                                                  done = true;
                                              });
    // The completion callback stores what the job threw, or null, and sets done; the event loop
    // runs while this waits for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 120000));
    m_reply.deliverPending();
    return error;
}

void JobHarness::abort() const { abortPort.send(AbortEvent{}); }

// Each message becomes one prefixed line. Log entries are told apart by severity and boldness: a
// bold error reads "ERROR: " and a plain one "error: ", a bold warning "warning: " and a plain one
// "plain warning: ". Any other severity reads "info: ".
void JobHarness::record(const WorkerMessage& message) {
    QString line;
    if (const auto* text = message.get<QString>()) {
        line = QStringLiteral("text: ") + *text;
    } else if (const auto* info = message.get<QVLogInfo>()) {
        switch (info->severity()) {
        case ErrorSeverity::error: line = QString::fromLatin1(info->bold() ? "ERROR: " : "error: "); break;
        case ErrorSeverity::warning: line = QString::fromLatin1(info->bold() ? "warning: " : "plain warning: "); break;
        case ErrorSeverity::ok: line = QString::fromLatin1(info->bold() ? "bold ok: " : "ok: "); break;
        default: line = QStringLiteral("info: "); break;
        }
        line += info->text();
    } else if (const auto* label = message.get<StepLabel>()) {
        line = QStringLiteral("crumb: ") + label->label;
    } else if (const auto* progress = message.get<ProgressEvent>()) {
        line = QStringLiteral("progress: %1/%2").arg(progress->current).arg(progress->total);
    } else if (const auto* reg = message.get<RegisterEvent>()) {
        // The abort port is kept so that abort() reaches this job; a later job's register message
        // replaces it.
        abortPort = reg->sendPort;
        line = QStringLiteral("register");
    } else {
        line = QStringLiteral("other");
    }
    // The line is recorded before onMessage runs, so a callback already finds it in messages.
    messages << line;
    if (onMessage) onMessage(line);
}

namespace {

// Gate state is global so that the static waitAt, called on the job thread, sees gates made on the
// test thread. Every access to it holds gatesMutex.
std::mutex gatesMutex;
std::condition_variable gatesOpened;
QSet<QString> shutGates;
QHash<QString, std::function<void()>> reachedCalls;

} // namespace

// A gate is shut from the moment it is built, before any job can reach its path.
Gate::Gate(QString path) : m_path(std::move(path)) {
    const std::lock_guard lock(gatesMutex);
    shutGates.insert(m_path);
}

// The content is written and closed before release, so a job woken at this gate reads the whole
// file.
void Gate::open(const QByteArray& content) {
    QFile f(m_path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << m_path.toStdString();
    f.write(content);
    f.close();
    release();
}

// Releasing also drops a whenReached callback that has not fired yet. It then wakes every waiter,
// and each one checks its own path again.
void Gate::release() {
    const std::lock_guard lock(gatesMutex);
    shutGates.remove(m_path);
    reachedCalls.remove(m_path);
    gatesOpened.notify_all();
}

void Gate::whenReached(std::function<void()> reached) {
    const std::lock_guard lock(gatesMutex);
    reachedCalls.insert(m_path, std::move(reached));
}

Gate::~Gate() {
    // A job still waiting at it must not wait forever.
    release();
}

// A reached callback is taken out at most once per gate and only while that gate is shut. It is
// queued to the application object rather than called here, so it runs on the test thread and not
// on the job thread holding the lock. The wait's predicate covers spurious wakeups and returns at
// once when no gate is shut on file.
void Gate::waitAt(const QString& file) {
    std::unique_lock lock(gatesMutex);
    if (shutGates.contains(file)) {
        if (auto reached = reachedCalls.take(file)) {
            QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(reached), Qt::QueuedConnection);
        }
    }
    gatesOpened.wait(lock, [&] { return !shutGates.contains(file); });
}
