#include "pkg_simple_runner/src/events/background_worker.h"

#include "pkg_simple_runner/src/events/worker_message.h"
#include "pkg_state_management/src/qv_microtask.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QThread>

namespace {

struct JobOutcome {
    std::exception_ptr error;
};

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
        wait();
    }
    QObject* inbox() { return &m_inbox; }

protected:
    void run() override { exec(); }

private:
    QObject m_inbox;
};

QMutex workerMutex;
WorkerThread* worker = nullptr;

void stopWorker() {
    QMutexLocker lock(&workerMutex);
    delete worker;
    worker = nullptr;
}

WorkerThread& theWorker() {
    QMutexLocker lock(&workerMutex);
    if (!worker) {
        worker = new WorkerThread;
        qAddPostRoutine(stopWorker);
    }
    return *worker;
}

} // namespace

WorkerJob::WorkerJob(OnEnd onEnd) {
    m_outcome.listen([this, onEnd = std::move(onEnd)](const WorkerMessage& message) {
        const auto* any = message.get<std::any>();
        const auto* outcome = any ? std::any_cast<JobOutcome>(any) : nullptr;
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
    QMetaObject::invokeMethod(
        theWorker().inbox(),
        [job = std::move(job), reply] {
            JobOutcome outcome;
            try {
                job();
            } catch (...) {
                outcome.error = std::current_exception();
            }
            reply.send(WorkerMessage(std::any(outcome)));
        },
        Qt::QueuedConnection);
    return handle;
}

void BackgroundWorker::waitPoint() {
    ReceivePort::deliverPendingOnThisThread();
    drainMicrotasks();
}

bool BackgroundWorker::isWorkerThread() {
    QMutexLocker lock(&workerMutex);
    return worker && QThread::currentThread() == worker;
}
