#pragma once
// A file the job reads: how the log names it and how the system reaches it.

#include "pkg_core/src/exceptions/file_system_exception.h"
#include "pkg_core/src/utils/file_descriptor.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <sys/stat.h>

struct InputFile {
    // As the log shows it: a name that is not UTF-8 with its bytes escaped.
    QString shown;
    // The system's name of it, which need not be UTF-8.
    QByteArray path;
    // The length of path's start that names the folder the scan began at; the
    // rest is the scan's route, opened folder by folder from there without
    // following a link, so depth is no limit. 0: path is opened as it is.
    qsizetype walkFrom = 0;

    friend bool operator==(const InputFile&, const InputFile&) = default;
};

// Files named by text, which is also their system's name.
QList<InputFile> inputFiles(const QStringList& files);
// How the log shows them.
QStringList shownNames(const QList<InputFile>& files);

// A file that is no longer there to read: gone, a broken link, or something
// other than a regular file. The job names it in a warning and goes on.
class FileGoneException : public FileSystemException {
public:
    FileGoneException(const QString& message, const QString& file, QString reason)
        : FileSystemException(message, file), m_reason(std::move(reason)) {}
    // As the scan's warning says it: "broken link (No such file or directory)".
    const QString& reason() const { return m_reason; }

private:
    QString m_reason;
};

// A name that leads to something other than a regular file: a named pipe, a
// device, a folder.
class NotARegularFileException : public FileGoneException {
public:
    NotARegularFileException(const QString& what, const QString& file)
        : FileGoneException(QStringLiteral("Not a regular file: ") + what, file, what) {}
    // "a named pipe", "link to a device"
    const QString& kind() const { return reason(); }
};

// The warning for a file left out: "  Not counted, <reason>: <path as shown>".
QString notCountedNote(const QString& reason, const QString& shownPath);

// Opens a regular file for reading, by its route, as FileDescriptor::openRegular
// does: a pipe or device by its name is refused, not read. Throws
// FileGoneException (or NotARegularFileException) when it is gone or is no
// longer a regular file, FileSystemException for every other failure (not
// allowed, input/output error). st, when given, gets its status.
FileDescriptor::Descriptor openInputFile(const InputFile& file, struct stat* st = nullptr);

// What the file's name leads to now (links followed), reached by its route as
// openInputFile reaches it. False when it leads nowhere.
bool statInputFile(const InputFile& file, struct stat& st);
