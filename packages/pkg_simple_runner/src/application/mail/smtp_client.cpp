/*
 * Sends a MailMessage over SMTP through libcurl's calls in CurlLibrary. headerLines checks the
 * addresses and builds the header lines. sendBlocking also checks the host and port, builds the
 * recipient list and the MIME tree, demands TLS with certificate checks and returns a summary, or
 * throws MailException. send runs sendBlocking on a private thread pool and gives the MailOutcome
 * to done on the context's thread; waitUntilSent waits for that pool.
 */
#include "pkg_simple_runner/src/application/mail/smtp_client.h"

#include "pkg_state_management/src/uncaught_error.h"

#include <QDateTime>
#include <QFutureWatcher>
#include <QRegularExpression>
#include <QLocale>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include "pkg_core/src/utils/curl_library.h"
#include <arpa/inet.h>

#include <algorithm>
#include <memory>
#include <mutex>

MailException::MailException(const QString& message) : std::runtime_error(message.toStdString()) {}

namespace {

struct CurlDeleter {
    // One overload for each curl type, so each owned object is freed with its own function on
    // every way out, a throw included.
    void operator()(CURL* c) const { CurlLibrary::easy_cleanup(c); }
    void operator()(curl_slist* l) const { CurlLibrary::slist_free_all(l); }
    void operator()(curl_mime* m) const { CurlLibrary::mime_free(m); }
};
template <class T> using CurlPtr = std::unique_ptr<T, CurlDeleter>;

void globalInit() {
    static std::once_flag once;
    // call_once makes the global init run once, even when pool threads send mails at the same
    // time.
    std::call_once(once, [] { CurlLibrary::global_init(CURL_GLOBAL_DEFAULT); });
}

// Mail addresses travel into SMTP commands and headers: nothing that could
// end a line or a bracketed address gets through.
QString checkedAddress(const QString& address) {
    const QString a = address.trimmed();
    const bool bad = a.isEmpty() || !a.contains(QLatin1Char('@')) ||
                     std::any_of(a.begin(), a.end(), [](QChar c) {
                         // Below 0x21 covers the space and all control characters, so "a b@x" and
                         // "a@x\r\n" are refused while "a@x" passes.
                         return c.unicode() < 0x21 || c.unicode() == 0x7F || c == QLatin1Char('<') ||
                                c == QLatin1Char('>') || c == QLatin1Char(',') || c == QLatin1Char('"');
                     });
    // simplified puts the refused address on one line in the message.
    if (bad) throw MailException(QStringLiteral("Invalid mail address: \"%1\"").arg(address.simplified()));
    return a;
}

// One header value on one line: control characters become blanks; text
// outside ASCII as an RFC 2047 encoded word.
QString headerText(const QString& text, bool quoted) {
    QString flat;
    // "a\r\nBcc: x" becomes "a  Bcc: x" and stays in this one header line.
    for (QChar c : text) flat += (c.unicode() < 0x20 || c.unicode() == 0x7F) ? QLatin1Char(' ') : c;
    bool ascii = true;
    for (QChar c : flat) ascii = ascii && c.unicode() < 0x80;
    // The whole value becomes one base64 encoded word of its UTF-8, which needs no quoting.
    if (!ascii) return QStringLiteral("=?UTF-8?B?") + QString::fromLatin1(flat.toUtf8().toBase64()) + QStringLiteral("?=");
    if (!quoted) return flat;
    // Backslashes are escaped first, so the backslashes added for quotes are not doubled.
    flat.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    flat.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + flat + QLatin1Char('"');
}

void check(CURLcode code, const char* what) {
    if (code != CURLE_OK)
        throw MailException(QStringLiteral("%1: %2").arg(QString::fromLatin1(what), QString::fromUtf8(CurlLibrary::easy_strerror(code))));
}

curl_slist* append(curl_slist* list, const QString& line) {
    curl_slist* next = CurlLibrary::slist_append(list, line.toUtf8().constData());
    if (!next) throw MailException(QStringLiteral("Out of memory"));
    return next;
}

// Whether text is an address of the family (AF_INET, AF_INET6) as the
// system reads one.
bool isAddress(const QString& text, int family) {
    const QByteArray bytes = text.toLatin1();
    unsigned char address[16];
    // The round trip refuses text outside Latin-1, which toLatin1 would have changed before
    // inet_pton read it.
    return text == QString::fromLatin1(bytes) && inet_pton(family, bytes.constData(), address) == 1;
}

// The host goes into the server's address: a user, port, path or anything
// else in it would change where the mail goes and how the client greets.
bool isHostNameOrAddress(const QString& host) {
    QString bare = host;
    if (bare.startsWith(QLatin1Char('[')) && bare.endsWith(QLatin1Char(']'))) {
        bare = bare.mid(1, bare.size() - 2);
        if (!bare.contains(QLatin1Char(':'))) return false;
    }
    if (isAddress(bare, AF_INET) || isAddress(bare, AF_INET6)) return true;
    // Bracketed text that is no address is refused here; everything else must be a host name.
    if (bare != host) return false;
    static const QRegularExpression name(QStringLiteral(
        "^(?=.{1,253}\\.?$)[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*\\.?$"));
    return name.match(host).hasMatch();
}

// A ":" outside the brackets of an address ("[::1]") may part a user name
// from a password even where no "@" follows ("mailer:S3cret", a lone CR
// having ended the line before the "@").
bool colonOutsideAnAddress(const QString& host) {
    for (qsizetype i = 0; i < host.size(); ++i) {
        if (host[i] == u'[') {
            const qsizetype close = host.indexOf(u']', i + 1);
            // For "[::1]:25", i jumps to the "]" at index 4, the loop moves on to index 5 and
            // finds the ":" there.
            if (close > i && isAddress(host.mid(i + 1, close - i - 1), AF_INET6)) {
                i = close;
                continue;
            }
        }
        if (host[i] == u':') return true;
    }
    return false;
}

// A refused host is not shown, not even in part: a user name and password
// may stand anywhere in it ("mailer%3AS3cret", "[::1]S3cret").
MailException invalidHost(const QString& host) {
    if (colonOutsideAnAddress(host)) {
        return MailException(QStringLiteral(
            "Invalid mail server: it holds a \":\" outside the brackets of an address (not shown: it may hold a password)"));
    }
    // Neither message quotes any part of the host.
    return MailException(QStringLiteral("Invalid mail server: MAIL_HOST is not a host name or an address"));
}

QThreadPool& pool() {
    // A pool of its own, so waitUntilSent waits for mails only and not for other work.
    static QThreadPool p;
    return p;
}

} // namespace

namespace SmtpClient {

QStringList headerLines(const MailMessage& message) {
    QStringList lines;
    // The C locale keeps day and month names in English whatever the user's locale; the time is
    // UTC, hence +0000.
    lines << QStringLiteral("Date: ") +
                 QLocale::c().toString(QDateTime::currentDateTimeUtc(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss +0000"));
    lines << QStringLiteral("From: ") + headerText(message.fromName, true) + QStringLiteral(" <") +
                 checkedAddress(message.from) + QLatin1Char('>');
    lines << QStringLiteral("To: <") + checkedAddress(message.to) + QLatin1Char('>');
    if (!message.cc.isEmpty()) {
        QStringList cc;
        for (const QString& one : message.cc) cc << QLatin1Char('<') + checkedAddress(one) + QLatin1Char('>');
        lines << QStringLiteral("Cc: ") + cc.join(QStringLiteral(", "));
    }
    lines << QStringLiteral("Subject: ") + headerText(message.subject, false);
    return lines;
}

QString sendBlocking(const MailMessage& message, const SmtpServerSettings& server) {
    globalInit();
    // Headers are built first, so a bad address is reported before the host and port are checked.
    const QStringList headers = headerLines(message);
    if (!isHostNameOrAddress(server.host.trimmed())) throw invalidHost(server.host);
    // Named, not quoted: the value may be a user name and password ("mailer:S3cret").
    if (server.invalidPort)
        throw MailException(QStringLiteral("Invalid mail server port: MAIL_PORT is not a whole number from 1 to 65535"));
    if (server.port <= 0 || server.port > 65535)
        throw MailException(QStringLiteral("Invalid mail server port: %1").arg(server.port));

    CurlPtr<CURL> curl(CurlLibrary::easy_init());
    if (!curl) throw MailException(QStringLiteral("Cannot start the mail client"));
    CURL* c = curl.get();

    QString host = server.host.trimmed();
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        host = QLatin1Char('[') + host + QLatin1Char(']'); // IPv6 literal
    const QByteArray url = QStringLiteral("smtp://%1:%2").arg(host, QString::number(server.port)).toUtf8();
    const QByteArray from = QByteArray("<") + checkedAddress(message.from).toUtf8() + ">";
    const QByteArray caBundle = server.caBundle.toUtf8();

    // The envelope recipients are the To address and each Cc address, all in angle brackets.
    CurlPtr<curl_slist> recipients(append(nullptr, QLatin1Char('<') + checkedAddress(message.to) + QLatin1Char('>')));
    for (const QString& one : message.cc)
        recipients.reset(append(recipients.release(), QLatin1Char('<') + checkedAddress(one) + QLatin1Char('>')));
    CurlPtr<curl_slist> headerList;
    for (const QString& line : headers) headerList.reset(append(headerList.release(), line));

    // multipart/mixed { multipart/alternative { text, html }, attachment }
    CurlPtr<curl_mime> mime(CurlLibrary::mime_init(c));
    curl_mime* alternative = CurlLibrary::mime_init(c);
    const QByteArray text = message.text.toUtf8();
    const QByteArray html = message.html.toUtf8();
    curl_mimepart* part = CurlLibrary::mime_addpart(alternative);
    CurlLibrary::mime_data(part, text.constData(), size_t(text.size()));
    CurlLibrary::mime_type(part, "text/plain; charset=utf-8");
    CurlLibrary::mime_encoder(part, "quoted-printable");
    part = CurlLibrary::mime_addpart(alternative);
    CurlLibrary::mime_data(part, html.constData(), size_t(html.size()));
    CurlLibrary::mime_type(part, "text/html; charset=utf-8");
    CurlLibrary::mime_encoder(part, "quoted-printable");
    part = CurlLibrary::mime_addpart(mime.get());
    CurlLibrary::mime_subparts(part, alternative); // owned by the outer mime from here
    CurlLibrary::mime_type(part, "multipart/alternative");

    CurlPtr<curl_slist> attachmentHeaders;
    if (message.attachment) {
        const MailAttachment& a = *message.attachment;
        // The stored contentId has no brackets; they are added here to form the header.
        attachmentHeaders.reset(append(nullptr, QStringLiteral("Content-ID: <") + headerText(a.contentId, false) + QLatin1Char('>')));
        part = CurlLibrary::mime_addpart(mime.get());
        CurlLibrary::mime_data(part, a.bytes.constData(), size_t(a.bytes.size()));
        CurlLibrary::mime_type(part, headerText(a.contentType, false).toUtf8().constData());
        CurlLibrary::mime_filename(part, headerText(a.fileName, false).toUtf8().constData());
        CurlLibrary::mime_encoder(part, "base64");
        // The last argument 0 leaves the header list with attachmentHeaders, which frees it.
        CurlLibrary::mime_headers(part, attachmentHeaders.get(), 0);
    }

    // libcurl writes its detailed error text here; zeroed so it reads as empty when nothing was
    // written.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    check(CurlLibrary::easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer), "Mail client");
    check(CurlLibrary::easy_setopt(c, CURLOPT_URL, url.constData()), "Mail server address");
    // Only the smtp scheme is allowed for this transfer.
    check(CurlLibrary::easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp"), "Mail client");
    // CURLUSESSL_ALL makes the transfer fail unless TLS starts; together with peer check 1 and
    // host check 2, the certificate and its name must match.
    check(CurlLibrary::easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL)), "Mail client");
    check(CurlLibrary::easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L), "Mail client");
    check(CurlLibrary::easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L), "Mail client");
    if (!caBundle.isEmpty()) check(CurlLibrary::easy_setopt(c, CURLOPT_CAINFO, caBundle.constData()), "Mail client");
    // No signals on pool threads; a connection gets 30 seconds and the whole transfer 120.
    check(CurlLibrary::easy_setopt(c, CURLOPT_NOSIGNAL, 1L), "Mail client");
    check(CurlLibrary::easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L), "Mail client");
    check(CurlLibrary::easy_setopt(c, CURLOPT_TIMEOUT, 120L), "Mail client");
    check(CurlLibrary::easy_setopt(c, CURLOPT_MAIL_FROM, from.constData()), "Mail client");
    check(CurlLibrary::easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get()), "Mail client");
    // For SMTP, libcurl takes this header list as the mail's headers.
    check(CurlLibrary::easy_setopt(c, CURLOPT_HTTPHEADER, headerList.get()), "Mail client");
    check(CurlLibrary::easy_setopt(c, CURLOPT_MIMEPOST, mime.get()), "Mail client");

    const CURLcode result = CurlLibrary::easy_perform(c);
    if (result != CURLE_OK) {
        // The detailed text from the error buffer is preferred; the generic text for the code is
        // used only when the buffer is empty.
        const QString detail = QString::fromUtf8(errorBuffer).trimmed();
        throw MailException(QStringLiteral("Message not accepted by %1:%2: %3")
                                .arg(server.host, QString::number(server.port),
                                     detail.isEmpty() ? QString::fromUtf8(CurlLibrary::easy_strerror(result)) : detail));
    }
    long response = 0;
    // The last server reply code goes into the summary, e.g. 250.
    CurlLibrary::easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response);
    return QStringLiteral("Message sent to %1 via %2:%3 (%4)")
        .arg((QStringList{message.to} + message.cc).join(QStringLiteral(", ")), server.host,
             QString::number(server.port), QString::number(response));
}

// Returns false when mails are still being sent after timeout.
bool waitUntilSent(std::chrono::milliseconds timeout) { return pool().waitForDone(int(timeout.count())); }

void send(const MailMessage& message, const SmtpServerSettings& server, QObject* context, MailCallback done) {
    // Parented to context: when context is destroyed first, the watcher goes with it and done is
    // never called.
    auto* watcher = new QFutureWatcher<MailOutcome>(context);
    QObject::connect(watcher, &QFutureWatcher<MailOutcome>::finished, watcher, [watcher, done = std::move(done)] {
        // deleteLater, because the watcher is still inside its own signal.
        watcher->deleteLater();
        if (done) runGuarded([&] { done(watcher->result()); });
    });
    // message and server are captured by value, so the pool thread works on its own copies.
    watcher->setFuture(QtConcurrent::run(&pool(), [message, server]() -> MailOutcome {
        try {
            return {true, sendBlocking(message, server)};
        } catch (const std::exception& e) {
            return {false, QString::fromUtf8(e.what())};
        } catch (...) {
            return {false, QStringLiteral("Unknown mail failure")};
        }
    }));
}

} // namespace SmtpClient
