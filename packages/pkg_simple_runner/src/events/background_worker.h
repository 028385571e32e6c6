#pragma once
// The program's background worker: one thread with its own event loop,
// started with the first job and kept until the application object goes.
// Jobs run one after another. Nothing is shared with the caller but the
// job's own captures; results travel back as messages.

#include "pkg_simple_runner/src/events/message_port.h"

#include <chrono>
#include <exception>
#include <functional>
#include <memory>

// One started job, as seen from the thread that started it.
class WorkerJob {
public:
    using OnEnd = std::function<void(std::exception_ptr error)>;

    explicit WorkerJob(OnEnd onEnd);
    // Dropping the handle drops the onEnd call that has not happened yet.
    ~WorkerJob();
    WorkerJob(const WorkerJob&) = delete;
    WorkerJob& operator=(const WorkerJob&) = delete;

    bool hasEnded() const { return m_ended; }

private:
    friend struct BackgroundWorker;
    ReceivePort m_outcome;
    bool m_ended = false;
};

struct BackgroundWorker {
    // Runs job on the worker thread. Afterwards onEnd runs on the calling
    // thread's event loop with nullptr when job returned, or with what it
    // threw: an exception never crosses a thread or an event loop unhandled.
    static std::unique_ptr<WorkerJob> run(std::function<void()> job, WorkerJob::OnEnd onEnd);

    // For a job, at the places where it waits: hands over the messages that
    // have arrived for the ports of this thread (an abort request) and runs
    // their microtasks. Nothing is delivered to a running job anywhere else.
    static void waitPoint();

    // True on the worker thread. Takes no lock: a job may ask while the
    // worker is being stopped.
    static bool isWorkerThread();

    // For the program's end: waits at most `timeout` until no job runs or
    // waits to run; true when none does.
    static bool waitUntilIdle(std::chrono::milliseconds timeout);

    // Ends the worker thread once its jobs have returned (also at the
    // application object's end); the next run() starts a new one.
    static void stop();
};
