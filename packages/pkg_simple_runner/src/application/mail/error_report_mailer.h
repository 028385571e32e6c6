#pragma once
// Mails error reports to the maker without asking the user. A report that
// repeats (same text and stack) goes out at most once a minute and only a
// few mails are on their way at once, so an error raised on every repaint
// cannot flood the mail server or the event loop.

#include "pkg_simple_runner/src/application/mail/smtp_client.h"

#include <QHash>
#include <QObject>
#include <chrono>
#include <functional>
#include <optional>

class ErrorReportMailer : public QObject {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using Sender = std::function<void(const MailMessage&, const SmtpServerSettings&, QObject*, MailCallback)>;

    enum class Outcome { Handed, Repeated, Busy };

    static constexpr std::chrono::seconds kRepeatWindow{60};
    static constexpr int kMaxInFlight = 3;

    explicit ErrorReportMailer(QObject* parent = nullptr, Clock clock = {}, Sender sender = {},
                               std::function<SmtpServerSettings()> server = {});

    // Composes the mail and hands it over without waiting; Repeated and Busy
    // mean it was not sent (the caller's standard-error line stays the record).
    // Throws when the mail cannot be composed (e.g. an unusable address).
    Outcome report(const QString& error, const std::optional<QString>& stack, const QVBuildVersion& version,
                   const FeedbackData& addresses);

    int inFlight() const { return m_inFlight; }

    // The program's instance, owned by the application object; throws
    // before there is one.
    static ErrorReportMailer& instance();

private:
    Clock m_clock;
    Sender m_sender;
    std::function<SmtpServerSettings()> m_server;
    QHash<QString, std::chrono::steady_clock::time_point> m_lastSent;
    int m_inFlight = 0;
};

// The error hook's entry: mails one error report to the addresses of the
// deployment (or those given).
ErrorReportMailer::Outcome sendErrorReport(const QString& error, const std::optional<QString>& stack,
                                           const QVBuildVersion& version);
ErrorReportMailer::Outcome sendErrorReport(const QString& error, const std::optional<QString>& stack,
                                           const QVBuildVersion& version, const FeedbackData& addresses);
