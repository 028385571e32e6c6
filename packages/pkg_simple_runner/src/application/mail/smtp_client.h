#pragma once
// Sends one mail through one SMTP server with libcurl: plain connection on
// the server's port, upgraded by STARTTLS (sending is refused without it),
// the server's certificate verified, no login.

#include "pkg_simple_runner/src/application/mail/mail_message.h"

#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <stdexcept>

class MailException : public std::runtime_error {
public:
    explicit MailException(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

// What came of one sending: the send report on success, the error's text on failure.
struct MailOutcome {
    bool sent = false;
    QString text;
};

using MailCallback = std::function<void(const MailOutcome&)>;

namespace SmtpClient {

// Blocks until the server accepted or refused the mail: call off the UI
// thread. Returns the send report; throws MailException.
QString sendBlocking(const MailMessage& message, const SmtpServerSettings& server);

// Sends on a worker thread and calls `done` on the thread of `context`, only
// while `context` lives. Never blocks the caller.
void send(const MailMessage& message, const SmtpServerSettings& server, QObject* context, MailCallback done);

// For the program's end: waits at most `timeout` for the mails being sent;
// true when none is.
bool waitUntilSent(std::chrono::milliseconds timeout);

// The message's header lines as they go out (no CR or LF inside a line).
// Throws MailException for an unusable address.
QStringList headerLines(const MailMessage& message);

} // namespace SmtpClient
