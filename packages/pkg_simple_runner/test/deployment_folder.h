#pragma once
// A loopback mail server with STARTTLS, and the deployment's settings file
// that sends the shell's mail to it.

#include "smtp_peer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

// The deployment's settings file (mail server and addresses) in a folder
// that is the working folder while the object lives.
struct DeploymentFolder {
    DeploymentFolder(int port, const QString& caBundle) {
        QFile f(file());
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("MAIL_HOST=127.0.0.1\nMAIL_PORT=%1\nMAIL_CA_BUNDLE=%2\n"
                               "FEEDBACK_SENDER=from@example.invalid\nFEEDBACK_RECIPIENT=to@example.invalid\n"
                               "FEEDBACK_CC=cc1@example.invalid,cc2@example.invalid\n")
                    .arg(port)
                    .arg(caBundle)
                    .toUtf8());
        f.close();
        QDir::setCurrent(dir.path());
    }
    ~DeploymentFolder() { QDir::setCurrent(previous); }

    QString file() const { return dir.filePath(QStringLiteral("torvak_qv.env")); }

    QString previous = QDir::currentPath();
    QTemporaryDir dir;
};

// A loopback mail server with STARTTLS and its certificate.
struct MailServer {
    MailServer() : cert(makeCertificate(certs.path(), QStringLiteral("peer"))), peer(SmtpPeer::Mode::StartTls, cert) {}
    bool ok() const { return cert && peer.started(); }

    QTemporaryDir certs;
    std::optional<TestCertificate> cert;
    SmtpPeer peer;
};
