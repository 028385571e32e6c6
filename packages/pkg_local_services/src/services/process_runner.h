#pragma once
// Runs a command directly (never through a shell) to completion.

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>

struct ProcessResult {
    int exitCode = 0; // -1 when the command crashed or was killed
    QString standardOutput;
    QString standardError;
    // Killed because it ran past its time limit.
    bool timedOut = false;
    // Killed because a stop was requested.
    bool stopped = false;
};

struct ProcessOptions {
    // Takes the standard output piece by piece as it arrives, so a large
    // output is never held whole; standardOutput then stays empty. When it
    // throws, the command is killed and the error passed on.
    std::function<void(QByteArrayView)> onOutput;
    // The longest the command may run; it is killed after that.
    std::optional<std::chrono::milliseconds> timeLimit;
    // A stop request kills the command.
    std::stop_token stop;
};

namespace ProcessRunner {

// Standard error is kept up to this many bytes; the rest is dropped.
inline constexpr qsizetype kStandardErrorLimit = 64 * 1024;

// Output decoded in the system's text encoding. Throws ProcessException when
// the command cannot be started. The command gets no input, runs in a
// process group of its own, and a kill ends that whole group.
ProcessResult run(const QString& program, const QStringList& arguments, const ProcessOptions& options = {});

// For closing the program while a tool hangs (a file on an unresponsive
// share): kills the commands run() waits for, on every thread, and makes
// every later run() fail at once. Both throw ProcessException.
void terminateAll();

namespace detail {
// Lets run() start commands again (for tests).
void resetTerminated();
} // namespace detail

} // namespace ProcessRunner

namespace Console {

// One line on standard output / standard error, flushed at once.
void out(const QString& line);
void err(const QString& line);

} // namespace Console
