/*
 * Runs jobs on one lazily started QThread with its own event loop. run() counts the job as in
 * flight and queues a lambda on the worker's inbox object. That lambda runs the job, catches what
 * it throws and sends a JobOutcome back through the handle's ReceivePort, so onEnd runs on the
 * caller's thread. theWorker creates the thread under workerMutex, and stopWorker removes it, also
 * as a post routine. waitUntilIdle waits on jobsInFlight.
 */
#include "pkg_simple_runner/src/events/background_worker.h"

#include "pkg_simple_runner/src/events/worker_message.h"
#include "pkg_state_management/src/qv_microtask.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QThread>

#include <condition_variable>
#include <mutex>
#include <utility>

namespace {

struct JobOutcome {
    std::exception_ptr error;
};

// Set only inside run(), so it reads true only on the worker thread.
thread_local bool onWorker = false;

class WorkerThread final : public QThread {
public:
    WorkerThread() {
        setObjectName(QStringLiteral("BackgroundWorker"));
        start();
        // Made here, moved over: it receives the jobs on the worker's loop.
        m_inbox.moveToThread(this);
    }
    ~WorkerThread() override {
        quit();
        // wait blocks until exec has returned, which happens after any running job finishes.
        wait();
    }
    QObject* inbox() { return &m_inbox; }

protected:
    void run() override {
        onWorker = true;
        exec();
    }

private:
    QObject m_inbox;
};

QMutex workerMutex;
WorkerThread* worker = nullptr;

// Jobs handed over and not yet returned.
std::mutex jobsMutex;
std::condition_variable jobsDone;
int jobsInFlight = 0;

void stopWorker() {
    WorkerThread* stopping = nullptr;
    {
        QMutexLocker lock(&workerMutex);
        // worker is cleared under the lock, so a later theWorker call starts a fresh thread.
        stopping = std::exchange(worker, nullptr);
    }
    // Waits for the running job without the lock, which a job may need.
    delete stopping;
}

WorkerThread& theWorker() {
    // The worker can be recreated after stop, but stopWorker is registered as a post routine only
    // once.
    static bool routineAdded = false;
    QMutexLocker lock(&workerMutex);
    if (!worker) {
        worker = new WorkerThread;
        if (!std::exchange(routineAdded, true)) qAddPostRoutine(stopWorker);
    }
    return *worker;
}

} // namespace

WorkerJob::WorkerJob(OnEnd onEnd) {
    m_outcome.listen([this, onEnd = std::move(onEnd)](const WorkerMessage& message) {
        // Any message that is not a std::any holding a JobOutcome is ignored.
        const auto* any = message.get<std::any>();
        const auto* outcome = any ? std::any_cast<JobOutcome>(any) : nullptr;
        // m_ended makes onEnd fire at most once per job.
        if (!outcome || m_ended) return;
        m_ended = true;
        m_outcome.close();
        if (onEnd) onEnd(outcome->error);
    });
}

WorkerJob::~WorkerJob() = default;

std::unique_ptr<WorkerJob> BackgroundWorker::run(std::function<void()> job, WorkerJob::OnEnd onEnd) {
    auto handle = std::make_unique<WorkerJob>(std::move(onEnd));
    const SendPort reply = handle->m_outcome.sendPort();
    {
        const std::lock_guard lock(jobsMutex);
        // The job is counted before it is queued, so waitUntilIdle sees it immediately.
        ++jobsInFlight;
    }
    QMetaObject::invokeMethod(
        theWorker().inbox(),
        [job = std::move(job), reply] {
            JobOutcome outcome;
            try {
                job();
            } catch (...) {
                outcome.error = std::current_exception();
            }
            // The outcome is sent before the count drops, so idle never comes before the reply has
            // been sent.
            reply.send(WorkerMessage(std::any(outcome)));
            const std::lock_guard lock(jobsMutex);
            if (--jobsInFlight == 0) jobsDone.notify_all();
        },
        Qt::QueuedConnection);
    return handle;
}

void BackgroundWorker::waitPoint() {
    ReceivePort::deliverPendingOnThisThread();
    drainMicrotasks();
}

bool BackgroundWorker::isWorkerThread() { return onWorker; }

bool BackgroundWorker::waitUntilIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(jobsMutex);
    // The predicate guards against spurious wakeups. The result is false when jobs remain at the
    // timeout.
    return jobsDone.wait_for(lock, timeout, [] { return jobsInFlight == 0; });
}

void BackgroundWorker::stop() { stopWorker(); }
