/*
 * Tests how MailCompose builds the subject, the log header and the bodies of feedback and
 * error-report mails, how SmtpClient turns a MailMessage into header lines and refuses unusable
 * addresses, and how the mail settings come from a deployment file. The compose tests feed the
 * fixed build version, addresses and header from MailTestValues into the builders and compare
 * exact strings. The header tests take a composed message, change single fields, and then call
 * headerLines or sendBlocking. The settings tests switch the working directory to an empty
 * temporary one, write torvak_qv.env there, read the settings, and restore the directory.
 */
#include "pkg_simple_runner/src/application/mail/mail_message.h"
#include "pkg_simple_runner/src/application/mail/smtp_client.h"

#include "mail_test_values.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace MailTestValues;

TEST(MailCompose, SubjectAndLogHeader) {
    // The version's text carries a leading word before the number, yet the subject and the header
    // show only the number, so the builders keep just the version part.
    EXPECT_EQ(MailCompose::subject(version()), QStringLiteral("[FEEDBACK] mirvo_pelk_counter 0.0.1"));
    EXPECT_EQ(MailCompose::logHeaderFor(version(), QStringLiteral("anna"), QStringLiteral("desk"), QStringLiteral("macos")),
              kHeader);
    // With no user name the slot before the at sign becomes two dashes.
    EXPECT_EQ(MailCompose::logHeaderFor(version(), std::nullopt, QStringLiteral("desk"), QStringLiteral("macos")),
              QStringLiteral("mirvo_pelk_counter/0.0.1/--@desk (macos)"));
    // logHeader fills user, host and system from the running machine, so only the fixed name and
    // version prefix can be checked.
    EXPECT_TRUE(MailCompose::logHeader(version()).startsWith(QStringLiteral("mirvo_pelk_counter/0.0.1/")));
}

TEST(MailCompose, FeedbackMail) {
    // Only the eight PNG signature bytes. The mail passes the bytes through unchanged, so real
    // image data is not needed.
    const QByteArray png("\x89PNG\r\n\x1a\n", 8);
    const MailMessage m = MailCompose::feedbackMail(kHeader, QStringLiteral("Looks off"), png, version(), addresses());
    EXPECT_EQ(m.fromName, QStringLiteral("mirvo_pelk_counter"));
    EXPECT_EQ(m.from, QStringLiteral("from@example.invalid"));
    EXPECT_EQ(m.to, QStringLiteral("to@example.invalid"));
    EXPECT_EQ(m.cc, addresses().cc);
    EXPECT_EQ(m.subject, QStringLiteral("[FEEDBACK] mirvo_pelk_counter 0.0.1"));
    // Plain text layout: header, an empty line, the remark, each ended with CRLF.
    EXPECT_EQ(m.text, kHeader + QStringLiteral("\r\n\r\nLooks off\r\n"));
    // The HTML mirrors the text, one paragraph per part with an empty paragraph between them. The
    // image refers to the attachment through the same content id that is checked below.
    EXPECT_EQ(m.html, QStringLiteral("<p>") + kHeader +
                          QStringLiteral("</p><p></p><p>Looks off</p><p></p>"
                                         "<p><img src=\"cid:screenshot@1.0\" alt=\"screenshot\"/></p>"));
    ASSERT_TRUE(m.attachment);
    EXPECT_EQ(m.attachment->bytes, png);
    EXPECT_EQ(m.attachment->contentType, QStringLiteral("image/png"));
    EXPECT_EQ(m.attachment->fileName, QStringLiteral("screenshot.png"));
    EXPECT_EQ(m.attachment->contentId, QStringLiteral("screenshot@1.0"));

    // An empty remark leaves its places empty and still carries the screenshot.
    const MailMessage empty = MailCompose::feedbackMail(kHeader, QString(), png, version(), addresses());
    // Each place stays, now empty, so the text ends in three CRLFs after the header: one after the
    // header, one for the empty line, one after the empty remark.
    EXPECT_EQ(empty.text, kHeader + QStringLiteral("\r\n\r\n\r\n"));
    EXPECT_TRUE(empty.html.contains(QStringLiteral("</p><p></p><p></p><p></p><p><img")));
    EXPECT_TRUE(empty.attachment);
}

TEST(MailCompose, ErrorReportMail) {
    const MailMessage m = MailCompose::errorReportMail(kHeader, QStringLiteral("Bad state\nsecond line"),
                                                       QStringLiteral("#0 a\n#1 b"), version(), addresses());
    // Inside the message and the stack, the lines keep their own \n in the text. In the HTML each
    // such line becomes its own paragraph, joined by \n.
    EXPECT_EQ(m.text, kHeader + QStringLiteral("\r\n\r\nBad state\nsecond line\r\n#0 a\n#1 b\r\n"));
    EXPECT_EQ(m.html, QStringLiteral("<p>") + kHeader +
                          QStringLiteral("</p><p></p><p>Bad state</p>\n<p>second line</p><p></p>"
                                         "<p>#0 a</p>\n<p>#1 b</p><p></p>"));
    EXPECT_FALSE(m.attachment);

    const MailMessage noStack = MailCompose::errorReportMail(kHeader, QStringLiteral("E"), std::nullopt, version(), addresses());
    // A missing stack is written as the word null in both bodies, not left out.
    EXPECT_EQ(noStack.text, kHeader + QStringLiteral("\r\n\r\nE\r\nnull\r\n"));
    EXPECT_TRUE(noStack.html.endsWith(QStringLiteral("<p>E</p><p></p><p>null</p><p></p>")));
}

TEST(MailCompose, OutsideTextIsEscapedInHtmlOnly) {
    const QString hostile = QStringLiteral("<img src=x onerror='a()'> & \"b\"");
    const QString escaped = QStringLiteral("&lt;img src=x onerror=&#39;a()&#39;&gt; &amp; &quot;b&quot;");
    // An empty screenshot is passed here; only the remark's escaping is under test.
    const MailMessage feedback = MailCompose::feedbackMail(kHeader, hostile, {}, version(), addresses());
    EXPECT_TRUE(feedback.text.contains(hostile));
    EXPECT_TRUE(feedback.html.contains(QStringLiteral("<p>") + escaped + QStringLiteral("</p>")));
    EXPECT_FALSE(feedback.html.contains(hostile));

    const MailMessage error = MailCompose::errorReportMail(kHeader, hostile, hostile, version(), addresses());
    // The text appears twice, once as the message and once as the stack, both raw in the text and
    // both escaped in the HTML.
    EXPECT_EQ(error.text.count(hostile), 2);
    EXPECT_EQ(error.html.count(escaped), 2);
    EXPECT_FALSE(error.html.contains(QStringLiteral("<img")));
}

// Each CR and LF in a header value becomes one space. The name's CRLF therefore turns into the two
// spaces seen below, and the subject's LF into one, so nothing can start a new header line.
TEST(MailHeaders, NoLineBreakReachesAHeader) {
    MailMessage m = MailCompose::feedbackMail(kHeader, {}, {}, version(), addresses());
    m.fromName = QStringLiteral("name\r\nBcc: victim@example.invalid");
    m.subject = QStringLiteral("subject\nX-Injected: 1");
    const QStringList lines = SmtpClient::headerLines(m);
    for (const QString& line : lines) {
        EXPECT_FALSE(line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n'))) << line.toStdString();
        EXPECT_FALSE(line.startsWith(QStringLiteral("Bcc")) || line.startsWith(QStringLiteral("X-Injected")));
    }
    EXPECT_TRUE(lines.contains(QStringLiteral("From: \"name  Bcc: victim@example.invalid\" <from@example.invalid>")));
    EXPECT_TRUE(lines.contains(QStringLiteral("To: <to@example.invalid>")));
    // Copies are joined by a comma and a space, each in angle brackets.
    EXPECT_TRUE(lines.contains(QStringLiteral("Cc: <cc1@example.invalid>, <cc2@example.invalid>")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Subject: subject X-Injected: 1")));
}

TEST(MailHeaders, UnusableAddressesAreRefused) {
    // The set covers a line break, a stray bracket, an empty string, no at sign, a space, and two
    // addresses in one field.
    const QString bad[] = {QStringLiteral("a@b\r\nRCPT TO:<x@y>"), QStringLiteral("a@b>"), QStringLiteral(""),
                           QStringLiteral("no-at-sign"), QStringLiteral("a b@c"), QStringLiteral("a@b,c@d")};
    for (const QString& address : bad) {
        for (int field = 0; field < 3; ++field) {
            MailMessage m = MailCompose::errorReportMail(kHeader, {}, {}, version(), addresses());
            (field == 0 ? m.from : field == 1 ? m.to : m.cc[1]) = address;
            EXPECT_THROW(SmtpClient::headerLines(m), MailException) << address.toStdString();
            // sendBlocking, given a loopback server on port 9, must throw MailException for each
            // of these too.
            EXPECT_THROW(SmtpClient::sendBlocking(m, {QStringLiteral("127.0.0.1"), 9, {}}), MailException) << address.toStdString();
        }
    }
}

TEST(MailHeaders, NonAsciiNamesAreEncodedWords) {
    MailMessage m = MailCompose::errorReportMail(kHeader, {}, {}, version(), addresses());
    m.fromName = QStringLiteral("t\u00e9st");
    // A name outside ASCII is written as a base64 encoded word with the UTF-8 charset.
    EXPECT_TRUE(SmtpClient::headerLines(m).contains(QStringLiteral("From: =?UTF-8?B?dMOpc3Q=?= <from@example.invalid>")));
}

TEST(MailSettings, FromTheDeploymentFile) {
    const QString before = QDir::currentPath();
    QTemporaryDir dir;
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    // Without a file: harmless defaults on the standard port.
    const SmtpServerSettings none = SmtpServerSettings::fromEnvironment();
    const FeedbackData noAddresses = feedbackDataFromEnvironment();
    // With no file in the directory every default ends in .invalid, and the defaults still hold
    // two copy addresses.
    EXPECT_TRUE(none.host.endsWith(QStringLiteral(".invalid")));
    EXPECT_EQ(none.port, 25);
    EXPECT_TRUE(none.caBundle.isEmpty());
    EXPECT_TRUE(noAddresses.sender.endsWith(QStringLiteral(".invalid")));
    EXPECT_TRUE(noAddresses.recipient.endsWith(QStringLiteral(".invalid")));
    EXPECT_EQ(noAddresses.cc.size(), 2);

    QFile file(dir.filePath(QStringLiteral("torvak_qv.env")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Copy entries are trimmed of spaces, and the empty entry between the two commas is dropped,
    // giving three addresses.
    file.write("MAIL_HOST=mail.example.com\nMAIL_PORT=2525\nMAIL_CA_BUNDLE=/etc/ca.pem\n"
               "FEEDBACK_SENDER=app@example.com\nFEEDBACK_RECIPIENT=dev@example.com\n"
               "FEEDBACK_CC= a@example.com , b@example.com,,c@example.com\n");
    file.close();
    const SmtpServerSettings s = SmtpServerSettings::fromEnvironment();
    const FeedbackData a = feedbackDataFromEnvironment();
    // The working directory is restored right after reading, ahead of the checks.
    QDir::setCurrent(before);
    EXPECT_EQ(s.host, QStringLiteral("mail.example.com"));
    EXPECT_EQ(s.port, 2525);
    EXPECT_EQ(s.caBundle, QStringLiteral("/etc/ca.pem"));
    EXPECT_EQ(a.sender, QStringLiteral("app@example.com"));
    EXPECT_EQ(a.recipient, QStringLiteral("dev@example.com"));
    EXPECT_EQ(a.cc, QStringList({QStringLiteral("a@example.com"), QStringLiteral("b@example.com"), QStringLiteral("c@example.com")}));
}

// The copies as the deployment wrote them: an empty text in JSON is no copy at
// all, not the built-in ones; an empty value in key=value lines counts as missing.
TEST(MailSettings, AnEmptyJsonTextIsNoCopy) {
    const QString before = QDir::currentPath();
    QTemporaryDir dir;
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    // Rewrites the same file on each call, so each read sees only the content given.
    const auto copiesFrom = [&](const QByteArray& content) {
        QFile file(dir.filePath(QStringLiteral("torvak_qv.env")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        return feedbackDataFromEnvironment().cc;
    };
    const QStringList none = copiesFrom(R"({"FEEDBACK_CC": ""})");
    const QStringList builtIn = copiesFrom("FEEDBACK_CC=\n");
    QDir::setCurrent(before);
    // In the JSON form an empty string means no copies at all.
    EXPECT_EQ(none, QStringList());
    // An empty key=value entry counts as missing, so the two built-in copies come back.
    EXPECT_EQ(builtIn.size(), 2);
}
