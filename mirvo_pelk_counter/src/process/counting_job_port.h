#pragma once
// What the counting job needs of the runner shell: posting log lines, step
// labels and progress to the user-interface thread, its abort channel, and
// the points where it waits (and so takes abort requests).

#include <QString>

#include <functional>

class CountingJobPort {
public:
    virtual ~CountingJobPort() = default;

    // A plain text: one log line per LF-separated line.
    virtual void send(const QString& text) = 0;
    virtual void sendBreadCrumb(const QString& label) = 0;
    virtual void sendProgress(int current, int total) = 0;
    virtual void sendOk(const QString& text) = 0;
    virtual void sendError(const QString& text, bool bold = false) = 0;
    virtual void sendWarning(const QString& text) = 0;

    // Opens the job's abort channel and tells the user-interface thread about
    // it; onAbort runs for every abort request handed over by waitPoint().
    virtual void openAbortChannel(std::function<void()> onAbort) = 0;
    // Idempotent; later abort requests are dropped.
    virtual void closeAbortChannel() = 0;
    // The job waits here: abort requests that have arrived are handed over.
    virtual void waitPoint() = 0;
};
