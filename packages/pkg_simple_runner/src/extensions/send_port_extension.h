#pragma once
// The send operations of a job (and of the runner itself) on a reply channel.
// Each posts without blocking and may be called from either thread.

#include "pkg_simple_runner/src/events/message_port.h"

#include <QString>
#include <QtGlobal>
#include <exception>

namespace SendPortExtension {

// ProgressEvent(current, total, false).
void sendProgress(const SendPort& port, qint64 current, qint64 total);
// One step of the step trail.
void sendBreadCrumb(const SendPort& port, const QString& label);
// A record of severity ok, never bold.
void sendOk(const SendPort& port, const QString& text);
// A record of severity error, bold as asked.
void sendError(const SendPort& port, const QString& text, bool bold = false);
// A record of severity warning, always bold.
void sendWarning(const SendPort& port, const QString& text);

// An exception that carries a stack goes as one ExceptionEvent; anything
// else (an exception without a stack, a thrown text, an unknown object) as
// its text lines, each an error record.
void sendException(const SendPort& port, const std::exception_ptr& error);
// A plain text treated like a thrown one: its lines as error records.
void sendException(const SendPort& port, const QString& text);

} // namespace SendPortExtension
