#include "pkg_local_services/src/services/process_runner.h"

#include "pkg_local_services/src/exceptions/process_exception.h"

#include <QProcess>
#include <cstdio>

namespace ProcessRunner {

ProcessResult run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(-1)) {
        throw ProcessException(program, arguments, process.errorString());
    }
    process.closeWriteChannel();
    process.waitForFinished(-1);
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
