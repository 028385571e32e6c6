#pragma once

#include "pkg_core/src/exceptions/qv_exception.h"

// A file or folder that cannot be read or written: one line, without a stack.
class FileSystemException : public QVException {
public:
    FileSystemException(const QString& message, QString path)
        : QVException(QStringLiteral("FileSystemException: %1, path = '%2'").arg(message, path), WithoutStack{}),
          m_path(std::move(path)) {}

    const QString& path() const { return m_path; }

private:
    QString m_path;
};
