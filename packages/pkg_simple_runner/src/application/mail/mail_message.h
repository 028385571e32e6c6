#pragma once
// A mail to the maker as plain values: addresses, subject, the two bodies and
// an optional inline attachment. Composed here, sent by smtp_client.

#include "pkg_core/src/vo/qv_build_version.h"
#include "pkg_simple_runner/src/vo/feedback_data.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The mail addresses from the deployment's settings (FEEDBACK_SENDER,
// FEEDBACK_RECIPIENT, FEEDBACK_CC comma-separated); the defaults end in
// ".invalid" and reach nobody.
FeedbackData feedbackDataFromEnvironment();

// The mail server. Encryption by STARTTLS and certificate checks are not
// settings: they always apply.
struct SmtpServerSettings {
    QString host;
    int port = 25;
    // A PEM bundle of trusted authorities; empty: the system's.
    QString caBundle;
    // MAIL_PORT is given but no whole number from 1 to 65535: the mail fails
    // before any connection, naming the setting. The value is not kept: it
    // may be a password.
    bool invalidPort = false;

    // MAIL_HOST, MAIL_PORT and MAIL_CA_BUNDLE of the deployment's settings;
    // a missing, empty or blank MAIL_PORT means 25.
    static SmtpServerSettings fromEnvironment();
};

struct MailAttachment {
    QByteArray bytes;
    QString contentType;
    QString fileName;
    QString contentId; // without the angle brackets
};

struct MailMessage {
    QString fromName;
    QString from;
    QString to;
    QStringList cc;
    QString subject;
    QString text;
    QString html;
    std::optional<MailAttachment> attachment;
};

namespace MailCompose {

inline constexpr char kCrLf[] = "\r\n";

// "name/version/user@host (os)"; "--" stands for a missing user name.
QString logHeader(const QVBuildVersion& version);
QString logHeaderFor(const QVBuildVersion& version, const std::optional<QString>& user, const QString& host,
                     const QString& os);

// "[FEEDBACK] name version-number".
QString subject(const QVBuildVersion& version);

// Text made safe for an HTML body (& < > " ').
QString htmlEscaped(const QString& text);

// `header` is the log header; the remark and the error texts are escaped in
// the HTML body only.
MailMessage feedbackMail(const QString& header, const QString& remark, const QByteArray& png,
                         const QVBuildVersion& version, const FeedbackData& addresses);
MailMessage errorReportMail(const QString& header, const QString& error, const std::optional<QString>& stack,
                            const QVBuildVersion& version, const FeedbackData& addresses);

} // namespace MailCompose
