/*
 * Replaces a file by creating a uniquely named hidden temporary file in the same folder, writing
 * and syncing all the bytes, then renaming it over the target. TemporaryFile closes and unlinks
 * the temporary file whenever a throw comes before the rename.
 */
#include "pkg_core/src/utils/atomic_write.h"

#include "pkg_core/src/exceptions/file_system_exception.h"
#include "pkg_core/src/utils/system_error.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Closes the temporary file and removes it unless it was renamed into place.
struct TemporaryFile {
    int fd = -1;
    QByteArray path;
    bool placed = false;
    ~TemporaryFile() {
        if (fd >= 0) ::close(fd);
        if (!placed && !path.isEmpty()) ::unlink(path.constData());
    }
};

} // namespace

void refuseLink(const QString& path) {
    struct stat existing {};
    if (::lstat(QFile::encodeName(path).constData(), &existing) == 0 && S_ISLNK(existing.st_mode)) {
        throw FileSystemException(
            QStringLiteral("Not written: it is a link to '%1'").arg(QFileInfo(path).symLinkTarget()), path);
    }
}

void writeFileAtomically(const QString& path, QByteArrayView data) {
    refuseLink(path);
    const QByteArray target = QFile::encodeName(path);
    struct stat existing {};
    // Read before the temporary file exists, so that a regular file being replaced can hand on its
    // mode.
    const bool exists = ::lstat(target.constData(), &existing) == 0;

    // Created new (O_EXCL), so nothing placed there beforehand is written to;
    // the rename replaces the name itself and follows no link.
    const QFileInfo info(path);
    // The temporary file sits in the same folder as the target, so the rename stays on one file
    // system; "/d/out.json" gives names starting "/d/.out.json." followed by a base-36 random
    // number.
    const QByteArray prefix = QFile::encodeName(info.absolutePath()) + "/." + QFile::encodeName(info.fileName()) + '.';
    TemporaryFile temp;
    for (int attempt = 0; temp.fd < 0; ++attempt) {
        temp.path = prefix + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        temp.fd = ::open(temp.path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (temp.fd >= 0) break;
        const int error = errno;
        temp.path.clear();
        // EEXIST means the name is taken, so a new random name is tried, up to 101 attempts; any
        // other error stops at once.
        if (error != EEXIST || attempt >= 100) throw FileSystemException(systemErrorText(error), path);
    }
    // A file that is replaced keeps its permissions.
    if (exists && S_ISREG(existing.st_mode)) ::fchmod(temp.fd, existing.st_mode & 07777);

    for (qsizetype written = 0; written < data.size();) {
        const ssize_t n = ::write(temp.fd, data.data() + written, size_t(data.size() - written));
        if (n < 0 && errno == EINTR) continue;
        // A write of zero bytes sets no errno, so it is reported as ENOSPC.
        if (n <= 0) throw FileSystemException(systemErrorText(n < 0 ? errno : ENOSPC), path);
        written += n;
    }
    const int synced = ::fsync(temp.fd) == 0 ? 0 : errno;
    // Close is attempted even when fsync failed, and the first error is reported; fd is cleared so
    // the destructor does not close it again.
    const int closed = ::close(temp.fd) == 0 ? 0 : errno;
    temp.fd = -1;
    if (synced || closed) throw FileSystemException(systemErrorText(synced ? synced : closed), path);
    if (::rename(temp.path.constData(), target.constData()) != 0) throw FileSystemException(systemErrorText(errno), path);
    // Set only after a successful rename, so the destructor does not unlink the name that is now
    // the target.
    temp.placed = true;
}
