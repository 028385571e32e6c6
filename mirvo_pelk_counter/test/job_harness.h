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

private:
    void record(const WorkerMessage& message);

    ReceivePort m_reply;
};

// A named pipe: whoever reads it waits until open() hands it its content.
class Gate {
public:
    explicit Gate(QString path);
    const QString& path() const { return m_path; }
    // Writes content and closes the pipe, from a thread of its own.
    void open(const QByteArray& content = {});
    ~Gate();

private:
    QString m_path;
    std::unique_ptr<std::thread> m_writer;
};
