/*
 * Rate-limits unrequested error reports. report drops a repeat of the same error and stack seen
 * within kRepeatWindow, and refuses new mail while kMaxInFlight mails are still out. Otherwise it
 * composes the mail, records the key and hands the mail to the sender, whose callback lowers the
 * count. The free sendErrorReport functions reach the one instance parented to the application.
 */
#include "pkg_simple_runner/src/application/mail/error_report_mailer.h"

#include <QCoreApplication>
#include <QPointer>

ErrorReportMailer::ErrorReportMailer(QObject* parent, Clock clock, Sender sender,
                                     std::function<SmtpServerSettings()> server)
    : QObject(parent),
      m_clock(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); })),
      m_sender(sender ? std::move(sender) : Sender(&SmtpClient::send)),
      m_server(server ? std::move(server) : std::function<SmtpServerSettings()>(&SmtpServerSettings::fromEnvironment)) {}

ErrorReportMailer::Outcome ErrorReportMailer::report(const QString& error, const std::optional<QString>& stack,
                                                     const QVBuildVersion& version, const FeedbackData& addresses) {
    const auto now = m_clock();
    // Expired entries are pruned first, so the hash only holds keys that were sent within the last
    // window, and a key sent 60 s ago or earlier may go out again.
    for (auto it = m_lastSent.begin(); it != m_lastSent.end();)
        it = now - it.value() >= kRepeatWindow ? m_lastSent.erase(it) : std::next(it);

    // The NUL separator and the "1" or "0" mark keep distinct reports apart: "a" with no stack
    // gives "a", NUL, "0", while "a" with an empty stack gives "a", NUL, "1".
    const QString key = error + QChar(0) + (stack ? QStringLiteral("1") + *stack : QStringLiteral("0"));
    if (m_lastSent.contains(key)) return Outcome::Repeated;
    if (m_inFlight >= kMaxInFlight) return Outcome::Busy;

    const MailMessage mail =
        MailCompose::errorReportMail(MailCompose::logHeader(version), error, stack, version, addresses);
    SmtpClient::headerLines(mail); // an unusable address fails here, with the caller
    // Recorded only after headerLines succeeded, so a mail that throws leaves neither the hash nor
    // the count changed.
    m_lastSent.insert(key, now);
    ++m_inFlight;
    // The outcome is not shown: the report is unrequested.
    m_sender(mail, m_server(), this, [this](const MailOutcome&) { --m_inFlight; });
    return Outcome::Handed;
}

ErrorReportMailer& ErrorReportMailer::instance() {
    // QPointer turns null once the application deletes the mailer, so a later call with a new
    // application object creates a new one.
    static QPointer<ErrorReportMailer> mailer;
    auto* app = QCoreApplication::instance();
    if (!app) throw MailException(QStringLiteral("No application to send an error report from"));
    if (!mailer) mailer = new ErrorReportMailer(app);
    return *mailer;
}

ErrorReportMailer::Outcome sendErrorReport(const QString& error, const std::optional<QString>& stack,
                                           const QVBuildVersion& version) {
    return sendErrorReport(error, stack, version, feedbackDataFromEnvironment());
}

ErrorReportMailer::Outcome sendErrorReport(const QString& error, const std::optional<QString>& stack,
                                           const QVBuildVersion& version, const FeedbackData& addresses) {
    return ErrorReportMailer::instance().report(error, stack, version, addresses);
}
