/*
 * Composes mails and reads mail settings. setting reads a deployment setting, trimmed, with a
 * fallback used only when the setting is absent. feedbackDataFromEnvironment and
 * SmtpServerSettings::fromEnvironment build addresses and server settings from it. The MailCompose
 * functions build the log header, the subject and both bodies; addressed fills in the parts that
 * every mail shares.
 */
#include "pkg_simple_runner/src/application/mail/mail_message.h"

#include "pkg_core/src/utils/environment.h"
#include "pkg_core_ui/src/utils/platform_util.h"

#include <QSysInfo>

#include <algorithm>

namespace {

QString setting(const char* key, const QString& fallback) {
    return deploymentSetting(QString::fromLatin1(key)).value_or(fallback).trimmed();
}

// Each line as its own paragraph, joined by line feeds.
QString paragraphs(const QString& text) {
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n')))
        lines << QStringLiteral("<p>") + MailCompose::htmlEscaped(line) + QStringLiteral("</p>");
    return lines.join(QLatin1Char('\n'));
}

MailMessage addressed(const QVBuildVersion& version, const FeedbackData& addresses) {
    MailMessage m;
    m.fromName = version.name;
    m.from = addresses.sender;
    m.to = addresses.recipient;
    m.cc = addresses.cc;
    m.subject = MailCompose::subject(version);
    return m;
}

} // namespace

FeedbackData feedbackDataFromEnvironment() {
    FeedbackData a;
    a.sender = setting("FEEDBACK_SENDER", QStringLiteral("feedback@torvak.invalid"));
    a.recipient = setting("FEEDBACK_RECIPIENT", QStringLiteral("support@torvak.invalid"));
    const QString cc = setting("FEEDBACK_CC", QStringLiteral("development@torvak.invalid,office@torvak.invalid"));
    // Empty and blank parts are skipped: "a@x, ,b@y," gives the two addresses a@x and b@y.
    for (const QString& one : cc.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!one.trimmed().isEmpty()) a.cc << one.trimmed();
    return a;
}

SmtpServerSettings SmtpServerSettings::fromEnvironment() {
    SmtpServerSettings s;
    s.host = setting("MAIL_HOST", QStringLiteral("smtp.torvak.invalid"));
    // An empty port is the standard one, in either form ("MAIL_PORT=", "MAIL_PORT": "").
    const QString port = setting("MAIL_PORT", QString());
    // A blank MAIL_PORT trims to empty and keeps the default port 25.
    if (!port.isEmpty()) {
        // Digits only, at most five, are checked before toInt, so "+25", "0x19" or a long number
        // are refused instead of parsed: "587" gives 587 and "00025" gives 25.
        const bool digits = port.size() <= 5 &&
                            std::all_of(port.begin(), port.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        const int number = digits ? port.toInt() : 0;
        // Five digits can still be out of range: "65536" ends here as invalid.
        if (number >= 1 && number <= 65535) {
            s.port = number;
        } else {
            // Port 0 also fails sendBlocking's range check, even where invalidPort is not
            // consulted.
            s.port = 0;
            s.invalidPort = true;
        }
    }
    s.caBundle = setting("MAIL_CA_BUNDLE", QString());
    return s;
}

namespace MailCompose {

QString logHeaderFor(const QVBuildVersion& version, const std::optional<QString>& user, const QString& host,
                     const QString& os) {
    // For example, name "App", version number "1.2", no user, host "pc" and os "Linux" give
    // "App/1.2/--@pc (Linux)".
    return version.name + QLatin1Char('/') + version.versionNumber() + QLatin1Char('/') +
           user.value_or(QStringLiteral("--")) + QLatin1Char('@') + host + QStringLiteral(" (") + os +
           QLatin1Char(')');
}

QString logHeader(const QVBuildVersion& version) {
    return logHeaderFor(version, PlatformUtil::username(), QSysInfo::machineHostName(), PlatformUtil::operatingSystemName());
}

QString subject(const QVBuildVersion& version) {
    return QStringLiteral("[FEEDBACK] ") + version.name + QLatin1Char(' ') + version.versionNumber();
}

QString htmlEscaped(const QString& text) {
    // toHtmlEscaped leaves the apostrophe as it is, so it is replaced by its numeric reference
    // here.
    QString out = text.toHtmlEscaped(); // & < > "
    out.replace(QLatin1Char('\''), QStringLiteral("&#39;"));
    return out;
}

MailMessage feedbackMail(const QString& header, const QString& remark, const QByteArray& png,
                         const QVBuildVersion& version, const FeedbackData& addresses) {
    MailMessage m = addressed(version, addresses);
    // The plain text body is the header, a blank line, then the remark, with CRLF line ends.
    m.text = header + kCrLf + kCrLf + remark + kCrLf;
    m.html = QStringLiteral("<p>") + htmlEscaped(header) + QStringLiteral("</p><p></p><p>") + htmlEscaped(remark) +
             QStringLiteral("</p><p></p>") +
             QStringLiteral(R"(<p><img src="cid:screenshot@1.0" alt="screenshot"/></p>)");
    m.attachment = MailAttachment{png, QStringLiteral("image/png"), QStringLiteral("screenshot.png"),
                                  QStringLiteral("screenshot@1.0")};
    return m;
}

MailMessage errorReportMail(const QString& header, const QString& error, const std::optional<QString>& stack,
                            const QVBuildVersion& version, const FeedbackData& addresses) {
    // A missing stack is written as "null" in both bodies.
    const QString stackText = stack.value_or(QStringLiteral("null"));
    MailMessage m = addressed(version, addresses);
    m.text = header + kCrLf + kCrLf + error + kCrLf + stackText + kCrLf;
    m.html = QStringLiteral("<p>") + htmlEscaped(header) + QStringLiteral("</p><p></p>") + paragraphs(error) +
             QStringLiteral("<p></p>") + paragraphs(stackText) + QStringLiteral("<p></p>");
    return m;
}

} // namespace MailCompose
