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

} // namespace ProcessRunner

namespace Console {

// One line on standard output / standard error, flushed at once.
void out(const QString& line);
void err(const QString& line);

} // namespace Console
