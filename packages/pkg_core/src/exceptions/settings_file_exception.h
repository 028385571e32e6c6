#pragma once

#include "pkg_core/src/exceptions/qv_exception.h"

// A settings file of the deployment that cannot be decoded: names the file
// and the decoder's error, so the deployment can be mended.
class SettingsFileException : public QVException {
public:
    SettingsFileException(QString path, const QString& error)
        : QVException(QStringLiteral("The settings file %1 cannot be read:\n%2").arg(path, error)),
          m_path(std::move(path)), m_error(error) {}

    const QString& path() const { return m_path; }
    // What is wrong with the file, without its name.
    const QString& error() const { return m_error; }

private:
    QString m_path;
    QString m_error;
};
