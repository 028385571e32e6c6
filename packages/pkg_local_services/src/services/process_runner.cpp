#include "pkg_local_services/src/services/process_runner.h"

#include "pkg_local_services/src/exceptions/process_exception.h"

#include <QProcess>

#include <atomic>
#include <cstdio>

namespace ProcessRunner {

namespace {

std::atomic<bool> terminated{false};

// How long a wait lasts before it looks at the flag again.
constexpr int kTerminatePollMs = 50;

const QString& closingReason() {
    static const QString reason = QStringLiteral("Ended because the program is closing");
    return reason;
}

} // namespace

void terminateAll() { terminated.store(true); }

void detail::resetTerminated() { terminated.store(false); }

ProcessResult run(const QString& program, const QStringList& arguments) {
    if (terminated.load()) throw ProcessException(program, arguments, closingReason());
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(-1)) {
        throw ProcessException(program, arguments, process.errorString());
    }
    process.closeWriteChannel();
    // The child is killed by the thread that owns it, so the flag is polled.
    while (!process.waitForFinished(kTerminatePollMs)) {
        if (process.state() == QProcess::NotRunning) break;
        if (terminated.load()) {
            process.kill();
            process.waitForFinished(-1);
            throw ProcessException(program, arguments, closingReason());
        }
    }
    ProcessResult result;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.standardOutput = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.standardError = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

} // namespace ProcessRunner

namespace Console {

namespace {

void writeLine(FILE* stream, const QString& line) {
    const QByteArray bytes = (line + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

void out(const QString& line) { writeLine(stdout, line); }
void err(const QString& line) { writeLine(stderr, line); }

} // namespace Console
