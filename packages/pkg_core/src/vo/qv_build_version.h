#pragma once

#include <QString>

struct QVBuildVersion {
    QString name = QStringLiteral("unknown");
    QString buildText = QStringLiteral("Build 1970-01-01 - 00:00:00");
    QString revisionText = QStringLiteral("Revision 0");
    QString versionText = QStringLiteral("Version 0.0.0");

    // The last blank-separated word of the version line.
    QString versionNumber() const { return versionText.section(QLatin1Char(' '), -1); }

    friend bool operator==(const QVBuildVersion&, const QVBuildVersion&) = default;
};
