/*
 * Sends mail through the real client to a loopback SMTP peer that each test starts in plain or
 * STARTTLS mode, using two certificates made once for the whole suite. A test composes a message
 * with MailCompose and sends it with SmtpClient::send, FeedbackMail or ErrorReportMailer. It then
 * waits on the event loop and checks the outcome text against what the peer recorded as JSON: the
 * envelope, the headers, and MIME parts with base64 payloads. The host and port tests write a
 * settings file into a temporary current directory and build the settings from it with
 * SmtpServerSettings::fromEnvironment. Each refused value must then give a fixed message, and no
 * connection must deliver anything.
 */
#include "pkg_simple_runner/src/application/mail/error_report_mailer.h"
#include "pkg_simple_runner/src/application/mail/smtp_client.h"
#include "pkg_simple_runner/src/application/mail/feedback_mail.h"
#include "pkg_simple_runner/src/widgets/snack_bar_messenger.h"
#include "smtp_peer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "mail_test_values.h"

namespace {

using namespace MailTestValues;

// A refused mail host or port is named without its value: it may hold a
// password.
const QString kColonInTheMailHost = QStringLiteral(
    "Invalid mail server: it holds a \":\" outside the brackets of an address (not shown: it may hold a password)");
// The tests compare these with EXPECT_EQ, so a refusal text passes only if it is exactly one of
// them, with nothing of the refused value added.
const QString kNoHostNameOrAddress = QStringLiteral("Invalid mail server: MAIL_HOST is not a host name or an address");
const QString kNoPort = QStringLiteral("Invalid mail server port: MAIL_PORT is not a whole number from 1 to 65535");

// Turns one recorded part's base64 "payload" member back into raw bytes, so bodies can be compared
// with what was composed.
QByteArray payload(const QJsonObject& part) {
    return QByteArray::fromBase64(part.value(QStringLiteral("payload")).toString().toLatin1());
}

// The peer records headers as [name, value] pairs. The name is matched without regard to case, and
// the first match wins. An absent header gives an empty string, so the equality check fails
// instead of the test crashing.
QString header(const QJsonObject& message, const QString& name) {
    for (const auto& pair : message.value(QStringLiteral("headers")).toArray())
        if (pair.toArray().at(0).toString().compare(name, Qt::CaseInsensitive) == 0) return pair.toArray().at(1).toString();
    return {};
}

// The certificates are static and shared by every test in the suite, while each test starts and
// owns its own SmtpPeer.
class SmtpLoopback : public ::testing::Test {
protected:
    // Runs once per suite. The peer is always started with "trusted", and "other" serves only as a
    // client CA that did not sign the peer's certificate. A certificate that could not be made
    // leaves its optional unset.
    static void SetUpTestSuite() {
        certs = std::make_unique<QTemporaryDir>();
        trusted = makeCertificate(certs->path(), QStringLiteral("trusted"));
        other = makeCertificate(certs->path(), QStringLiteral("other"));
    }
    // Removes the folder, and the certificate files in it, after the last test of the suite.
    static void TearDownTestSuite() { certs.reset(); }

    // Stops each test before its body when a certificate is missing, so no test reads an unset
    // optional.
    void SetUp() override { ASSERT_TRUE(trusted && other) << "openssl could not make the test certificates"; }

    // Builds the settings from the loopback address, the port the peer is listening on, and a CA
    // bundle path, in that order.
    static SmtpServerSettings server(const SmtpPeer& peer, const QString& ca) {
        return {QStringLiteral("127.0.0.1"), peer.port(), ca};
    }

    // The peer as the feedback button asks for it, at each submission.
    static std::function<SmtpServerSettings()> at(const SmtpPeer& peer) {
        // The settings are built once, when at() is called, and copied into the lambda, so every
        // later call returns that same copy.
        return [s = server(peer, trusted->cert)] { return s; };
    }

    // Sends through the asynchronous path and waits on the event loop.
    static MailOutcome sendAndWait(const MailMessage& m, const SmtpServerSettings& s) {
        // The outcome stays empty until the callback runs. The local context object bounds how
        // long that callback can be delivered.
        std::optional<MailOutcome> outcome;
        QObject context;
        SmtpClient::send(m, s, &context, [&](const MailOutcome& o) { outcome = o; });
        // Checked right after send. It shows that even an early refusal, such as an invalid host,
        // arrives through a queued callback and not inside the call.
        EXPECT_FALSE(outcome) << "the result arrives through the event loop, not at once";
        // Processes events for up to 60 s. On a timeout the function returns a failed outcome with
        // the text "timed out", so the callers' assertions report the failure instead of reading
        // an empty optional.
        EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 60000));
        return outcome.value_or(MailOutcome{false, QStringLiteral("timed out")});
    }

    static inline std::unique_ptr<QTemporaryDir> certs;
    static inline std::optional<TestCertificate> trusted;
    static inline std::optional<TestCertificate> other;
};

} // namespace

TEST_F(SmtpLoopback, FeedbackMailArrivesOverStartTls) {
    SmtpPeer peer(SmtpPeer::Mode::StartTls, trusted);
    ASSERT_TRUE(peer.started());
    QByteArray png;
    // 7 and 256 share no factor, so i = 0..255 produces each byte value exactly once; for example,
    // i = 37 gives 259 % 256 = 3. 5000 bytes also make base64 lines wrap many times.
    for (int i = 0; i < 5000; ++i) png.append(char(i * 7 % 256)); // every byte value, longer than a line
    const QString remark = QStringLiteral("Sch\u00f6n & <b>bold</b>\nsecond line ") + QString(300, QLatin1Char('x'));
    const MailMessage m = MailCompose::feedbackMail(kHeader, remark, png, version(), addresses());

    // The success outcome carries text too, not only the flag.
    const MailOutcome outcome = sendAndWait(m, server(peer, trusted->cert));
    ASSERT_TRUE(outcome.sent) << outcome.text.toStdString();
    EXPECT_FALSE(outcome.text.isEmpty());
    ASSERT_EQ(peer.messageCount(), 1);
    const QJsonObject got = peer.message(0);

    EXPECT_TRUE(got.value(QStringLiteral("tls")).toBool());
    EXPECT_EQ(got.value(QStringLiteral("mail_from")).toString(), QStringLiteral("from@example.invalid"));
    // Envelope recipients come in a fixed order: the To address first, then each Cc address as
    // listed.
    EXPECT_EQ(got.value(QStringLiteral("rcpt_tos")).toArray(),
              QJsonArray({QStringLiteral("to@example.invalid"), QStringLiteral("cc1@example.invalid"),
                          QStringLiteral("cc2@example.invalid")}));
    // From has a quoted display name. To and Cc are angle-bracketed, and the Cc addresses are
    // joined by ", ".
    EXPECT_EQ(header(got, QStringLiteral("From")), QStringLiteral("\"mirvo_pelk_counter\" <from@example.invalid>"));
    EXPECT_EQ(header(got, QStringLiteral("To")), QStringLiteral("<to@example.invalid>"));
    EXPECT_EQ(header(got, QStringLiteral("Cc")), QStringLiteral("<cc1@example.invalid>, <cc2@example.invalid>"));
    EXPECT_EQ(header(got, QStringLiteral("Subject")), QStringLiteral("[FEEDBACK] mirvo_pelk_counter 0.0.1"));
    EXPECT_TRUE(header(got, QStringLiteral("Content-Type")).startsWith(QStringLiteral("multipart/mixed")));

    const QJsonArray parts = got.value(QStringLiteral("parts")).toArray();
    // Parts come in depth-first order: 0 is the outer multipart/mixed, 1 the alternative, 2 the
    // text, 3 the HTML and 4 the image.
    ASSERT_EQ(parts.size(), 5); // mixed { alternative { text, html }, png }
    EXPECT_EQ(parts[1].toObject().value(QStringLiteral("type")).toString(), QStringLiteral("multipart/alternative"));
    const QJsonObject text = parts[2].toObject(), html = parts[3].toObject(), image = parts[4].toObject();
    EXPECT_EQ(text.value(QStringLiteral("type")).toString(), QStringLiteral("text/plain; charset=utf-8"));
    EXPECT_EQ(payload(text), m.text.toUtf8());
    EXPECT_EQ(html.value(QStringLiteral("type")).toString(), QStringLiteral("text/html; charset=utf-8"));
    EXPECT_EQ(payload(html), m.html.toUtf8());
    // The cid: reference in the HTML must match the image part's id without its angle brackets.
    EXPECT_TRUE(payload(html).contains("<p><img src=\"cid:screenshot@1.0\" alt=\"screenshot\"/></p>"));
    EXPECT_EQ(image.value(QStringLiteral("type")).toString(), QStringLiteral("image/png"));
    EXPECT_EQ(image.value(QStringLiteral("id")).toString(), QStringLiteral("<screenshot@1.0>"));
    EXPECT_EQ(image.value(QStringLiteral("disposition")).toString(),
              QStringLiteral("attachment; filename=\"screenshot.png\""));
    // A byte-for-byte match after base64 decoding, across all 256 byte values.
    EXPECT_EQ(payload(image), png);
    // Nothing in the raw message runs over the SMTP line limit.
    for (const QByteArray& line : peer.raw(0).split('\n')) EXPECT_LE(line.size(), 998);
}

TEST_F(SmtpLoopback, ErrorReportMailArrives) {
    SmtpPeer peer(SmtpPeer::Mode::StartTls, trusted);
    ASSERT_TRUE(peer.started());
    const MailMessage m = MailCompose::errorReportMail(kHeader, QStringLiteral("Bad\nworse"), std::nullopt, version(),
                                                       addresses());
    const MailOutcome outcome = sendAndWait(m, server(peer, trusted->cert));
    ASSERT_TRUE(outcome.sent) << outcome.text.toStdString();
    ASSERT_EQ(peer.messageCount(), 1);
    const QJsonArray parts = peer.message(0).value(QStringLiteral("parts")).toArray();
    ASSERT_EQ(parts.size(), 4); // no attachment
    // The third argument is absent, and it shows as the word null on its own line. The remark's
    // own "\n" stays as it is, while the lines the composer adds end in CRLF.
    EXPECT_EQ(payload(parts[2].toObject()), QByteArray(kHeader.toUtf8() + "\r\n\r\nBad\nworse\r\nnull\r\n"));
    // Each line of the remark becomes its own paragraph, joined by "\n", so "Bad\nworse" gives
    // "<p>Bad</p>\n<p>worse</p>". Empty paragraphs separate the blocks.
    EXPECT_EQ(payload(parts[3].toObject()),
              QByteArray("<p>" + kHeader.toUtf8() + "</p><p></p><p>Bad</p>\n<p>worse</p><p></p><p>null</p><p></p>"));
}

TEST_F(SmtpLoopback, NothingIsSentWithoutTrustedEncryption) {
    struct Case {
        const char* name;
        SmtpPeer::Mode mode;
        bool otherCa;
    };
    // With otherCa set, the client trusts only the second certificate while the peer still
    // presents the trusted one, so the TLS check must fail.
    const Case cases[] = {{"server without STARTTLS", SmtpPeer::Mode::Plain, false},
                          {"untrusted certificate", SmtpPeer::Mode::StartTls, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmtpPeer peer(c.mode, trusted);
        ASSERT_TRUE(peer.started());
        const MailMessage m = MailCompose::errorReportMail(kHeader, QStringLiteral("E"), std::nullopt, version(), addresses());
        const MailOutcome outcome = sendAndWait(m, server(peer, c.otherCa ? other->cert : trusted->cert));
        EXPECT_FALSE(outcome.sent);
        EXPECT_FALSE(outcome.text.isEmpty());
        EXPECT_EQ(peer.messageCount(), 0);
    }
}

TEST_F(SmtpLoopback, UnreachableServerFails) {
    // A port nobody listens on: bind one with the peer, then stop it.
    int port = 0;
    {
        // The peer stops listening at the closing brace, which leaves a loopback port that was
        // bound a moment ago and has no listener now.
        SmtpPeer peer(SmtpPeer::Mode::Plain, std::nullopt);
        port = peer.port();
    }
    const MailMessage m = MailCompose::errorReportMail(kHeader, QStringLiteral("E"), std::nullopt, version(), addresses());
    const MailOutcome outcome = sendAndWait(m, {QStringLiteral("127.0.0.1"), port, trusted->cert});
    EXPECT_FALSE(outcome.sent);
    // The failure text names the host it tried to reach.
    EXPECT_TRUE(outcome.text.contains(QStringLiteral("127.0.0.1")));
}

TEST_F(SmtpLoopback, NoResultAfterTheCallerIsGone) {
    SmtpPeer peer(SmtpPeer::Mode::StartTls, trusted);
    ASSERT_TRUE(peer.started());
    bool called = false;
    auto context = std::make_unique<QObject>();
    SmtpClient::send(MailCompose::errorReportMail(kHeader, QStringLiteral("E"), std::nullopt, version(), addresses()),
                     server(peer, trusted->cert), context.get(), [&](const MailOutcome&) { called = true; });
    // The context is destroyed before any event is processed, so the result has no receiver.
    context.reset();
    // The mail still goes out; only the result has nobody to go to.
    EXPECT_TRUE(QTest::qWaitFor([&] { return peer.messageCount() == 1; }, 60000));
    // One more pass lets any queued outcome be delivered. A callback that was still false after
    // this pass was dropped, not merely late.
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

TEST_F(SmtpLoopback, ErrorReportThroughTheMailer) {
    SmtpPeer peer(SmtpPeer::Mode::StartTls, trusted);
    ASSERT_TRUE(peer.started());
    // The last argument supplies the server settings each time a report is sent. report() answers
    // Handed at once, and inFlight() counts the sends that have not finished yet.
    ErrorReportMailer mailer(nullptr, {}, {}, [&] { return server(peer, trusted->cert); });
    EXPECT_EQ(mailer.report(QStringLiteral("Boom"), QStringLiteral("#0 x"), version(), addresses()),
              ErrorReportMailer::Outcome::Handed);
    EXPECT_TRUE(QTest::qWaitFor([&] { return mailer.inFlight() == 0; }, 60000));
    ASSERT_EQ(peer.messageCount(), 1);
    const QJsonArray parts = peer.message(0).value(QStringLiteral("parts")).toArray();
    // The text body ends with the message, then the trace, each on its own line.
    EXPECT_TRUE(payload(parts[2].toObject()).endsWith("\r\n\r\nBoom\r\n#0 x\r\n"));
}

TEST_F(SmtpLoopback, FeedbackOutcomeInASnackBar) {
    SmtpPeer good(SmtpPeer::Mode::StartTls, trusted);
    SmtpPeer plain(SmtpPeer::Mode::Plain, std::nullopt);
    ASSERT_TRUE(good.started() && plain.started());
    QWidget window;
    auto* context = new QWidget(&window);
    window.resize(500, 300);
    window.show();
    const QByteArray png("png");

    // An older snack bar is replaced by the outcome.
    SnackBarMessenger::of(context).show(QStringLiteral("old"), std::chrono::seconds(99));
    // The old bar has a 99 s duration. Seeing kThanks as the current bar shows it replaced the old
    // one rather than waiting behind it. An empty remark is still sent.
    FeedbackMail::send(context, QString(), png, version(), addresses(), at(good));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        auto* bar = SnackBarMessenger::of(context).current();
        return bar && bar->text() == FeedbackMail::kThanks;
    }, 60000));
    EXPECT_EQ(good.messageCount(), 1);

    // A failure shows the error's own text.
    FeedbackMail::send(context, QStringLiteral("r"), png, version(), addresses(), at(plain));
    // The plain peer offers no STARTTLS, so the send fails. The bar shows the client's own error
    // text without the "Message not sent: " prefix.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        auto* bar = SnackBarMessenger::of(context).current();
        return bar && bar->text() != FeedbackMail::kThanks;
    }, 60000));
    const QString failure = SnackBarMessenger::of(context).current()->text();
    EXPECT_FALSE(failure.isEmpty());
    EXPECT_FALSE(failure.startsWith(QStringLiteral("Message not sent: ")));
    EXPECT_EQ(plain.messageCount(), 0);

    // So does a mail that cannot be composed.
    FeedbackData bad = addresses();
    // A recipient holding CR LF fails while composing. The count at the good peer stays at 1, so
    // nothing was sent.
    bad.recipient = QStringLiteral("x@y\r\nDATA");
    FeedbackMail::send(context, QStringLiteral("r"), png, version(), bad, at(good));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        auto* bar = SnackBarMessenger::of(context).current();
        return bar && bar->text().startsWith(QStringLiteral("Invalid mail address"));
    }, 60000));
    EXPECT_EQ(good.messageCount(), 1);
}

// A user name and password in a refused mail host or port stay out of the
// snack bar, not even a part shown; a host with a ":" outside the brackets
// of an address, as a lone CR before the "@" leaves it in a file with old
// line ends, has a message of its own.
TEST_F(SmtpLoopback, APasswordInTheMailHostOrPortIsNotShown) {
    SmtpPeer peer(SmtpPeer::Mode::StartTls, trusted);
    ASSERT_TRUE(peer.started());
    // Each case is written to the settings file in the temporary folder made the current
    // directory, so fromEnvironment builds its host and port from that case.
    const QString previous = QDir::currentPath();
    QTemporaryDir folder;
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    // back is declared after folder, so it runs first when the test ends, including after a failed
    // ASSERT. The old directory is restored before the temporary folder is removed.
    const std::shared_ptr<void> back(nullptr, [&](void*) { QDir::setCurrent(previous); });
    QWidget window;
    auto* context = new QWidget(&window);
    window.show();
    const struct {
        QByteArray settings;
        QString shown;
    } cases[] = {
        {"MAIL_HOST=nobody@127.0.0.1\n", kNoHostNameOrAddress},
        {"MAIL_HOST=mailer:S3cretPw@127.0.0.1\n", kColonInTheMailHost},
        {"MAIL_HOST=mailer:S3c@retPw@127.0.0.1\n", kColonInTheMailHost},
        {"MAIL_HOST=mailer:S3cretPw\r@127.0.0.1\r", kColonInTheMailHost},
        {"{\"MAIL_HOST\": \"mailer:S3cretPw\"}", kColonInTheMailHost},
        {"MAIL_HOST=[::1]:S3cretPw\n", kColonInTheMailHost},
        {"MAIL_HOST=[mailer:S3cretPw]\n", kColonInTheMailHost},
        {"MAIL_HOST=mailer%3AS3cretPw\n", kNoHostNameOrAddress},
        {"MAIL_HOST=[::1]S3cretPw\n", kNoHostNameOrAddress},
        {"MAIL_HOST=127.0.0.1 S3cretPw\n", kNoHostNameOrAddress},
        {"{\"MAIL_HOST\": \"127.0.0.1\\tS3cretPw\"}", kNoHostNameOrAddress},
        {"MAIL_PORT=mailer:S3cretPw\n", kNoPort},
        {"MAIL_PORT=S3cretPw\rMAIL_HOST=127.0.0.1\r", kNoPort},
        {"{\"MAIL_PORT\": \"mailer:S3cretPw\"}", kNoPort},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings.toStdString());
        // WriteOnly truncates the file, so each case replaces the previous contents.
        QFile file(folder.filePath(QStringLiteral("torvak_qv.env")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.settings);
        file.close();
        // Clears the previous case's bar, so the wait below can only see this case's outcome.
        SnackBarMessenger::of(context).removeAll();
        // The port and CA bundle are overwritten with the peer's. The kNoPort cases still expect
        // their refusal, so a refused MAIL_PORT must keep failing after the port value is
        // replaced.
        FeedbackMail::send(context, QStringLiteral("r"), "png", version(), addresses(), [&] {
            SmtpServerSettings s = SmtpServerSettings::fromEnvironment();
            s.port = peer.port();
            s.caBundle = trusted->cert;
            return s;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return SnackBarMessenger::of(context).current() != nullptr; }, 60000));
        const QString shown = SnackBarMessenger::of(context).current()->text();
        EXPECT_EQ(shown, c.shown);
        // Neither the user part nor any fragment of the password may appear in the shown text.
        for (const char* secret : {"nobody", "S3cret"}) EXPECT_FALSE(shown.contains(QLatin1String(secret))) << secret;
    }
    // Not one case got as far as delivering a message.
    EXPECT_EQ(peer.messageCount(), 0);
}

// Texts that hold "%" come out as they are, on success and on failure.
TEST_F(SmtpLoopback, PercentSignsInTheOutcomeStayAsTheyAre) {
    SmtpPeer peer(SmtpPeer::Mode::StartTls, trusted);
    ASSERT_TRUE(peer.started());
    const QString port = QString::number(peer.port());
    FeedbackData odd = addresses();
    odd.cc = {QStringLiteral("per%2cent%1@example.invalid")};
    const MailMessage m = MailCompose::errorReportMail(kHeader, QStringLiteral("E"), std::nullopt, version(), odd);

    const MailOutcome sent = sendAndWait(m, server(peer, trusted->cert));
    ASSERT_TRUE(sent.sent) << sent.text.toStdString();
    // The success text lists the To then the Cc addresses, then host:port and the server's reply
    // code. The "%1" and "%2" in the Cc address must come out unchanged.
    EXPECT_EQ(sent.text, QStringLiteral("Message sent to to@example.invalid, per%2cent%1@example.invalid via 127.0.0.1:") +
                             port + QStringLiteral(" (250)"));

    // A certificate bundle that is not there: the client's error names its path.
    const QString bundle = certs->path() + QStringLiteral("/no%1such%2/ca%3.pem");
    // The bundle path holds "%1", "%2" and "%3". The failure must start with the host and port and
    // contain the path exactly as given.
    const MailOutcome failed = sendAndWait(m, server(peer, bundle));
    EXPECT_FALSE(failed.sent);
    EXPECT_TRUE(failed.text.startsWith(QStringLiteral("Message not accepted by 127.0.0.1:") + port + QStringLiteral(": ")))
        << failed.text.toStdString();
    EXPECT_TRUE(failed.text.contains(bundle)) << failed.text.toStdString();
    // Still one message, from the first send: the send with the missing bundle delivered nothing.
    EXPECT_EQ(peer.messageCount(), 1);
}

// A mail host is a host name or an address: nothing that adds a user, a
// port, a path or a greeting of its own. Such a host sends nothing at all.
TEST_F(SmtpLoopback, AMailHostThatIsNoHostNameOrAddressSendsNothing) {
    SmtpPeer peer(SmtpPeer::Mode::StartTls, trusted);
    ASSERT_TRUE(peer.started());
    const QString port = QString::number(peer.port());
    // Each of these adds a path, a user, a port, a query, a fragment, a second word, a line break,
    // percent-encoding, brackets around an IPv4 address, or a scheme. The list also includes a
    // leading hyphen and an empty host.
    const QString hosts[] = {QStringLiteral("127.0.0.1/evil.example"),
                             QStringLiteral("nobody@127.0.0.1"),
                             QStringLiteral("127.0.0.1:") + port,
                             QStringLiteral("127.0.0.1?x"),
                             QStringLiteral("127.0.0.1#x"),
                             QStringLiteral("127.0.0.1 evil.example"),
                             QStringLiteral("127.0.0.1\r\nRCPT TO:<x@evil.example>"),
                             QStringLiteral("%31%32%37.0.0.1"),
                             QStringLiteral("[127.0.0.1]"),
                             QStringLiteral("smtp://127.0.0.1"),
                             QStringLiteral("-x.example"),
                             QString()};
    const MailMessage m = MailCompose::errorReportMail(kHeader, QStringLiteral("E"), std::nullopt, version(), addresses());
    for (const QString& host : hosts) {
        SCOPED_TRACE(host.toStdString());
        const MailOutcome outcome = sendAndWait(m, {host, peer.port(), trusted->cert});
        EXPECT_FALSE(outcome.sent);
        EXPECT_EQ(outcome.text, host.contains(QLatin1Char(':')) ? kColonInTheMailHost : kNoHostNameOrAddress);
    }
    EXPECT_EQ(peer.messageCount(), 0);

    // Names and addresses themselves pass that check (port 1: nobody answers).
    for (const QString& host : {QStringLiteral("127.0.0.1"), QStringLiteral("::1"), QStringLiteral("[::1]"),
                                QStringLiteral("localhost"), QStringLiteral("localhost.")}) {
        SCOPED_TRACE(host.toStdString());
        // Port 1 is expected to have no listener, so these sends fail too. The check only requires
        // that the failure is not the host refusal. A bracketed IPv6 address and a trailing dot
        // are both accepted.
        const MailOutcome outcome = sendAndWait(m, {host, 1, trusted->cert});
        EXPECT_FALSE(outcome.text.startsWith(QStringLiteral("Invalid mail server"))) << outcome.text.toStdString();
    }
}

// The deployment's MAIL_PORT: a value that is no port fails the mail before
// any connection instead of falling back to port 25.
TEST_F(SmtpLoopback, AMailPortThatIsNoPortSendsNothing) {
    SmtpPeer peer(SmtpPeer::Mode::StartTls, trusted);
    ASSERT_TRUE(peer.started());
    const QByteArray port = QByteArray::number(peer.port());
    const QString previous = QDir::currentPath();
    QTemporaryDir folder;
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    const std::shared_ptr<void> back(nullptr, [&](void*) { QDir::setCurrent(previous); });
    // Writes either file form. In the JSON form, the caller's leading "{" is dropped and the rest
    // is appended after the host and CA members, so "{\"MAIL_PORT\": 2525.0}" becomes one object
    // with three members.
    const auto deploy = [&](const QByteArray& portLine) {
        QFile f(folder.filePath(QStringLiteral("torvak_qv.env")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray ca = trusted->cert.toUtf8();
        if (portLine.startsWith('{'))
            f.write("{\"MAIL_HOST\": \"127.0.0.1\", \"MAIL_CA_BUNDLE\": \"" + ca + "\", " + portLine.mid(1));
        else
            f.write("MAIL_HOST=127.0.0.1\nMAIL_CA_BUNDLE=" + ca + "\n" + portLine + "\n");
    };
    const MailMessage m = MailCompose::errorReportMail(kHeader, QStringLiteral("E"), std::nullopt, version(), addresses());

    // Each value is refused: one above 65535, one not a number, the peer's port plus 65536 (which
    // equals the peer's port if cut to 16 bits), zero, a negative, an explicit plus sign, and a
    // JSON number with a fraction.
    const QByteArray settings[] = {
        "MAIL_PORT=70000",
        "MAIL_PORT=abc",
        "MAIL_PORT=" + QByteArray::number(peer.port() + 65536), // the peer's port, 16 bits cut off
        "MAIL_PORT=0",
        "MAIL_PORT=-25",
        "MAIL_PORT=+" + port,
        "{\"MAIL_PORT\": 2525.0}",
    };
    for (const QByteArray& setting : settings) {
        SCOPED_TRACE(setting.toStdString());
        deploy(setting);
        const MailOutcome outcome = sendAndWait(m, SmtpServerSettings::fromEnvironment());
        EXPECT_FALSE(outcome.sent);
        EXPECT_EQ(outcome.text, kNoPort);
    }
    // No refused port reached the peer, not even the one that would wrap to its port.
    EXPECT_EQ(peer.messageCount(), 0);

    // The same file with the peer's port delivers; without MAIL_PORT the port is 25.
    deploy("MAIL_PORT= " + port + " ");
    // The port is surrounded by spaces, which are accepted, and the mail is delivered.
    const MailOutcome sent = sendAndWait(m, SmtpServerSettings::fromEnvironment());
    EXPECT_TRUE(sent.sent) << sent.text.toStdString();
    EXPECT_EQ(peer.messageCount(), 1);
    deploy("{\"MAIL_PORT\": " + port + "}");
    // A plain JSON number is accepted as the port.
    EXPECT_EQ(SmtpServerSettings::fromEnvironment().port, peer.port());
    // An empty port is the standard one, in either form.
    for (const QByteArray& setting : {QByteArray("# no port"), QByteArray("MAIL_PORT="), QByteArray("MAIL_PORT= "),
                                      QByteArray("{\"MAIL_PORT\": \"\"}"), QByteArray("{\"MAIL_PORT\": \" \"}")}) {
        SCOPED_TRACE(setting.toStdString());
        deploy(setting);
        // A missing key, an empty value or a value of spaces gives port 25, and invalidPort stays
        // unset.
        const SmtpServerSettings standard = SmtpServerSettings::fromEnvironment();
        EXPECT_EQ(standard.port, 25);
        EXPECT_FALSE(standard.invalidPort);
    }
}
