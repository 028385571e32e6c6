/*
 * Starts a Python SMTP peer script as a child process, hands it a temporary folder for what it
 * receives, and takes its listening port from the first line it prints. messageCount, message and
 * raw read back from that folder: the .json files are counted, and entry N is read from N.json or
 * N.eml. makeCertificate runs openssl to make the certificate and key pair that StartTls mode
 * passes to the script. The destructor ends the peer.
 */
#include "smtp_peer.h"

#include <QFile>

std::optional<TestCertificate> makeCertificate(const QString& folder, const QString& name) {
    // Both files go directly in folder, so folder "/tmp/x" and name "peer" give "/tmp/x/peer.pem"
    // and "/tmp/x/peer.key".
    TestCertificate c{folder + QLatin1Char('/') + name + QStringLiteral(".pem"),
                      folder + QLatin1Char('/') + name + QStringLiteral(".key")};
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                   QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost"), QStringLiteral("-keyout"), c.key,
                   QStringLiteral("-out"), c.cert});
    // A missing openssl, more than 60 s of running, or a nonzero exit all give nullopt.
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) return std::nullopt;
    return c;
}

SmtpPeer::SmtpPeer(Mode mode, const std::optional<TestCertificate>& cert) {
    QStringList args{QStringLiteral(MIRVO_TEST_DATA_DIR "/smtp_peer.py"), m_out.path()};
    // StartTls without a certificate starts the script with no TLS arguments.
    if (mode == Mode::StartTls && cert) args << QStringLiteral("--cert") << cert->cert << QStringLiteral("--key") << cert->key;
    // Debian's interpreter: it is the one with the aiosmtpd module.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("/usr/bin/python3"), args);
    // If the interpreter cannot start, m_port stays 0 and started() reports false.
    if (!m_process.waitForStarted(10000)) return;
    // Waits until a whole line is buffered, or until a 20 s wait brings no data.
    while (!m_process.canReadLine() && m_process.waitForReadyRead(20000)) {
    }
    // If no number arrives, toInt gives 0, so started() is false.
    m_port = m_process.readLine().trimmed().toInt();
}

SmtpPeer::~SmtpPeer() {
    // The peer gets end-of-input first and has 10 s to exit before it is killed.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

int SmtpPeer::messageCount() const {
    return int(QDir(m_out.path()).entryList({QStringLiteral("*.json")}, QDir::Files).size());
}

QJsonObject SmtpPeer::message(int index) const {
    QFile f(m_out.filePath(QString::number(index) + QStringLiteral(".json")));
    // A missing file, or one that is not a JSON object, gives an empty object.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

QByteArray SmtpPeer::raw(int index) const {
    QFile f(m_out.filePath(QString::number(index) + QStringLiteral(".eml")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
