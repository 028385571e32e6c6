#include "mirvo_pelk_counter/src/process/input_file.h"

#include <QFile>

#include <sys/stat.h>

QList<InputFile> inputFiles(const QStringList& files) {
    QList<InputFile> out;
    out.reserve(files.size());
    for (const QString& file : files) out.append({file, QFile::encodeName(file)});
    return out;
}

QStringList shownNames(const QList<InputFile>& files) {
    QStringList out;
    out.reserve(files.size());
    for (const InputFile& file : files) out << file.shown;
    return out;
}

QString notARegularFile(unsigned mode, bool link) {
    const QString what = S_ISDIR(mode)                   ? QStringLiteral("folder")
                         : S_ISFIFO(mode)                ? QStringLiteral("named pipe")
                         : S_ISCHR(mode) || S_ISBLK(mode) ? QStringLiteral("device")
                         : S_ISSOCK(mode)                ? QStringLiteral("socket")
                                                         : QStringLiteral("special file");
    return (link ? QStringLiteral("link to a ") : QStringLiteral("a ")) + what;
}
