#pragma once
// Runs counting jobs the way the runner does: the reply channel on this
// (the user-interface) thread, the job on another thread, every message
// recorded as one "kind: text" line. Abort requests go on the channel the
// job registered.

#include "mirvo_pelk_counter/src/vo/mirvo_pelk_counter_worker_parameters.h"

#include "pkg_simple_runner/src/events/worker_message.h"
#include "pkg_simple_runner/src/l10n/simple_runner_text.h"

#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <thread>

class JobHarness {
public:
    JobHarness();

    // Parameters with this harness's reply channel and the English or Dutch shell texts.
    std::shared_ptr<const MirvoPelkCounterWorkerParameters> parameters(const QString& file, const QStringList& tsv,
                                                                       const QStringList& impo,
                                                                       const QStringList& offset, bool dutch = false);

    // Parameters for a job that scans folder when it starts.
    std::shared_ptr<const MirvoPelkCounterWorkerParameters> folderParameters(const QString& file,
                                                                             const QString& folder);

    // Runs the job function on a fresh thread whose tool services see only
    // toolFolders, while this thread's event loop runs; returns what it threw.
    std::exception_ptr runOnFreshThread(const QStringList& toolFolders,
                                        std::shared_ptr<const WorkerParameters> parameters);
    // The same on the program's background worker (with the machine's tools).
    std::exception_ptr runOnBackgroundWorker(std::shared_ptr<const WorkerParameters> parameters);

    // Sends an abort request on the job's registered abort channel.
    void abort() const;

    QStringList messages;
    SendPort abortPort;
    // Called with each recorded line once it is recorded.
    std::function<void(const QString& line)> onMessage;
    // Called on the fresh thread before its job runs (to change the thread's identity, say).
    std::function<void()> onJobThread;

private:
    void record(const WorkerMessage& message);

    ReceivePort m_reply;
};

// A list the job waits at: the harness's jobs, about to read it, wait until
// open() gives it its content or release() lets them go on. A gate on a
// production folder holds its scan.
class Gate {
public:
    explicit Gate(QString path);
    const QString& path() const { return m_path; }
    // Writes content to the list and lets the job read it.
    void open(const QByteArray& content = {});
    // Lets the job go on, leaving the file as it is.
    void release();
    // Calls reached on this (the user-interface) thread once a job waits at the gate.
    void whenReached(std::function<void()> reached);
    ~Gate();

    // Called by the job before it reads file or while it scans a folder:
    // waits while a gate on it is shut.
    static void waitAt(const QString& file);

private:
    QString m_path;
};
