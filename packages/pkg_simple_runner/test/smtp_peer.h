#pragma once
// A real SMTP server on 127.0.0.1 (Debian's aiosmtpd) and certificates made
// with openssl for one test run.

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QString>
#include <optional>

struct TestCertificate {
    QString cert;
    QString key;
};

// A self-signed certificate for 127.0.0.1 and localhost in `folder`.
std::optional<TestCertificate> makeCertificate(const QString& folder, const QString& name);

class SmtpPeer {
public:
    enum class Mode { StartTls, Plain };
    SmtpPeer(Mode mode, const std::optional<TestCertificate>& cert);
    ~SmtpPeer();

    bool started() const { return m_port > 0; }
    int port() const { return m_port; }
    // The messages received so far, as the peer decoded them.
    int messageCount() const;
    QJsonObject message(int index) const;
    QByteArray raw(int index) const;

private:
    QTemporaryDir m_out;
    QProcess m_process;
    int m_port = 0;
};
