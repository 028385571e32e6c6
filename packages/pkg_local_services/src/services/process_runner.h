#pragma once
// Runs a command directly (never through a shell) to completion.

#include <QString>
#include <QStringList>

struct ProcessResult {
    int exitCode = 0; // -1 when the command crashed or was killed
    QString standardOutput;
    QString standardError;
};

namespace ProcessRunner {

// Output decoded in the system's text encoding. Throws ProcessException when
// the command cannot be started.
ProcessResult run(const QString& program, const QStringList& arguments);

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
