/*
 * Builds InputFile lists from text names and opens or stats the files through FileDescriptor,
 * mapping each refusal onto the job's exception types.
 */
#include "mirvo_pelk_counter/src/process/input_file.h"

#include "pkg_core/src/utils/system_error.h"

#include <QFile>

#include <utility>

QList<InputFile> inputFiles(const QStringList& files) {
    QList<InputFile> out;
    out.reserve(files.size());
    // The shown and system names come from the same text, and walkFrom stays 0, so the path is
    // opened as it is.
    for (const QString& file : files) out.append({file, QFile::encodeName(file)});
    return out;
}

QStringList shownNames(const QList<InputFile>& files) {
    QStringList out;
    out.reserve(files.size());
    for (const InputFile& file : files) out << file.shown;
    return out;
}

QString notCountedNote(const QString& reason, const QString& shownPath) {
    return QStringLiteral("  Not counted, %1: %2").arg(reason, shownPath);
}

bool statInputFile(const InputFile& file, struct stat& st) {
    return FileDescriptor::statPath(file.path, file.walkFrom, st);
}

FileDescriptor::Descriptor openInputFile(const InputFile& file, struct stat* status) {
    FileDescriptor::Opened opened = FileDescriptor::openRegular(file.path, file.walkFrom);
    if (const auto& refusal = opened.refusal) {
        using Kind = FileDescriptor::Refusal::Kind;
        // A target that is not a regular file carries only its kind, with no system error text.
        if (refusal->kind == Kind::notRegular) throw NotARegularFileException(refusal->reason(), file.shown);
        const QString error = systemErrorText(refusal->error);
        // A gone file keeps the refusal's reason for the scan-style warning; any other refusal
        // becomes a plain FileSystemException.
        if (refusal->kind == Kind::gone) throw FileGoneException(error, file.shown, refusal->reason());
        throw FileSystemException(error, file.shown);
    }
    if (status) *status = opened.status;
    return std::move(opened.descriptor);
}
