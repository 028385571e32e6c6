#include "mirvo_pelk_counter/src/process/input_file.h"

#include "pkg_core/src/utils/system_error.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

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

QString notCountedNote(const QString& reason, const QString& shownPath) {
    return QStringLiteral("  Not counted, %1: %2").arg(reason, shownPath);
}

int openBelow(int at, const QByteArray& below, int flags) {
    Descriptor folder;
    qsizetype start = 0;
    for (qsizetype slash; (slash = below.indexOf('/', start)) >= 0; start = slash + 1) {
        const QByteArray part = below.mid(start, slash - start);
        const int next = ::openat(folder.fd >= 0 ? folder.fd : at, part.constData(),
                                  O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) return -1;
        if (folder.fd >= 0) ::close(folder.fd);
        folder.fd = next;
    }
    return ::openat(folder.fd >= 0 ? folder.fd : at, below.mid(start).constData(), flags);
}

namespace {

// Gone since it was found: removed, renamed, a folder on its way replaced, a
// broken link or a loop of links.
bool isGone(int error) { return error == ENOENT || error == ENOTDIR || error == ELOOP; }

FileGoneException gone(const InputFile& file, int error, bool link) {
    const QString reason = link ? QStringLiteral("broken link (%1)") : QStringLiteral("gone (%1)");
    return FileGoneException(systemErrorText(error), file.shown, reason.arg(systemErrorText(error)));
}

// The name below the folder at, its folders opened without following a link;
// follow: where a link by that name leads.
bool statBelow(int at, const QByteArray& below, bool follow, struct stat& st) {
    const qsizetype slash = below.lastIndexOf('/');
    const Descriptor folder(slash < 0 ? ::dup(at)
                                      : openBelow(at, below.left(slash), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    return folder.fd >= 0 &&
           ::fstatat(folder.fd, below.mid(slash + 1).constData(), &st, follow ? 0 : AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace

bool statInputFile(const InputFile& file, struct stat& st) {
    if (file.walkFrom <= 0) return ::stat(file.path.constData(), &st) == 0;
    const Descriptor start(::open(file.path.left(file.walkFrom).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return start.fd >= 0 && statBelow(start.fd, file.path.mid(file.walkFrom + 1), true, st);
}

int openInputFile(const InputFile& file, struct stat* status) {
    // The folder the scan began at is followed when it is a link, as the scan did.
    Descriptor start;
    if (file.walkFrom > 0) {
        start.fd = ::open(file.path.left(file.walkFrom).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (start.fd < 0) {
            const int error = errno;
            if (isGone(error)) throw gone(file, error, false);
            throw FileSystemException(systemErrorText(error), file.shown);
        }
    }
    const bool walk = start.fd >= 0;
    const QByteArray below = walk ? file.path.mid(file.walkFrom + 1) : file.path;
    constexpr int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    Descriptor opened(walk ? openBelow(start.fd, below, flags) : ::open(below.constData(), flags));
    // The name looked at, its folder reached the same way; follow: where a link leads.
    const auto statName = [&](bool follow, struct stat& st) {
        if (!walk) return (follow ? ::stat(below.constData(), &st) : ::lstat(below.constData(), &st)) == 0;
        return statBelow(start.fd, below, follow, st);
    };
    const auto isLink = [&] {
        struct stat own {};
        return statName(false, own) && S_ISLNK(own.st_mode);
    };
    if (opened.fd < 0) {
        const int error = errno;
        // A socket cannot be opened (ENXIO): it is no regular file, like a pipe.
        if (struct stat target {}; error == ENXIO && statName(true, target) && !S_ISREG(target.st_mode)) {
            throw NotARegularFileException(notARegularFile(target.st_mode, isLink()), file.shown);
        }
        if (!isGone(error)) throw FileSystemException(systemErrorText(error), file.shown);
        throw gone(file, error, isLink());
    }
    struct stat st {};
    if (::fstat(opened.fd, &st) != 0) throw FileSystemException(systemErrorText(errno), file.shown);
    if (!S_ISREG(st.st_mode)) throw NotARegularFileException(notARegularFile(st.st_mode, isLink()), file.shown);
    if (status) *status = st;
    const int now = ::fcntl(opened.fd, F_GETFL);
    if (now < 0 || ::fcntl(opened.fd, F_SETFL, now & ~O_NONBLOCK) != 0) {
        throw FileSystemException(systemErrorText(errno), file.shown);
    }
    return std::exchange(opened.fd, -1);
}
