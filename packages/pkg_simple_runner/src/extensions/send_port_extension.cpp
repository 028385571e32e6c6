/*
 * Wraps each kind of job report into a WorkerMessage and posts it on the given port. The log
 * helpers differ only in severity and boldness, and the exception helpers fall back to one error
 * record per text line.
 */
#include "pkg_simple_runner/src/extensions/send_port_extension.h"

#include "pkg_simple_runner/src/events/worker_message.h"

#include <QStringList>

namespace SendPortExtension {

void sendProgress(const SendPort& port, qint64 current, qint64 total) {
    port.send(ProgressEvent{current, total, false});
}

void sendBreadCrumb(const SendPort& port, const QString& label) { port.send(StepLabel{label}); }

void sendOk(const SendPort& port, const QString& text) { port.send(QVLogInfo(text, false, ErrorSeverity::ok)); }

void sendError(const SendPort& port, const QString& text, bool bold) {
    port.send(QVLogInfo(text, bold, ErrorSeverity::error));
}

void sendWarning(const SendPort& port, const QString& text) {
    port.send(QVLogInfo(text, true, ErrorSeverity::warning));
}

void sendException(const SendPort& port, const std::exception_ptr& error) {
    const ExceptionEvent event = ExceptionEvent::from(error);
    // Only an exception with a stack goes whole; anything else is reduced to its message text.
    if (event.isException && event.stackTrace) {
        port.send(event);
        return;
    }
    sendException(port, event.message);
}

void sendException(const SendPort& port, const QString& text) {
    // Splits on LF, so "a\nb" gives two error records, and an empty text still sends one empty
    // record.
    for (const QString& line : text.split(QLatin1Char('\n'))) sendError(port, line);
}

} // namespace SendPortExtension
