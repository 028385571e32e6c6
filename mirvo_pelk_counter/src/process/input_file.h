#pragma once
// A file the job reads: how the log names it and how the system reaches it.

#include "pkg_core/src/exceptions/file_system_exception.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct InputFile {
    // As the log shows it: a name that is not UTF-8 with its bytes escaped.
    QString shown;
    // The system's name of it, which need not be UTF-8.
    QByteArray path;

    friend bool operator==(const InputFile&, const InputFile&) = default;
};

// Files named by text, which is also their system's name.
QList<InputFile> inputFiles(const QStringList& files);
// How the log shows them.
QStringList shownNames(const QList<InputFile>& files);

// A name that leads to something other than a regular file: a named pipe, a
// device, a folder.
class NotARegularFileException : public FileSystemException {
public:
    NotARegularFileException(const QString& what, const QString& file)
        : FileSystemException(QStringLiteral("Not a regular file: ") + what, file), m_kind(what) {}
    // "a named pipe", "link to a device"
    const QString& kind() const { return m_kind; }

private:
    QString m_kind;
};

// How a warning names what is not a regular file, by the mode it leads to.
QString notARegularFile(unsigned mode, bool link);
