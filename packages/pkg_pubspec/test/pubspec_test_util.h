#pragma once
// Reading manifests in tests, with what the parser reported on standard error.

#include "pkg_pubspec/src/qv_pubspec.h"

#include <QFile>
#include <gtest/gtest.h>

struct ReadResult {
    QVPubspec document;
    QString report; // standard error during the read
};

inline ReadResult readManifest(const QString& text) {
    testing::internal::CaptureStderr();
    QVPubspec document = QVPubspec::fromString(text);
    const QString report = QString::fromStdString(testing::internal::GetCapturedStderr());
    return {std::move(document), report};
}

inline QString testData(const QString& name) {
    QFile file(QStringLiteral(MIRVO_TEST_DATA_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly)) ADD_FAILURE() << "cannot open " << name.toStdString();
    return QString::fromUtf8(file.readAll());
}
