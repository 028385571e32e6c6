#include "pkg_core/src/utils/file_descriptor.h"

#include "pkg_core/src/utils/system_error.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace FileDescriptor {

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = other.release();
    }
    return *this;
}

Descriptor::~Descriptor() {
    if (m_fd >= 0) ::close(m_fd);
}

QString notARegularFile(unsigned mode, bool link) {
    const QString what = S_ISDIR(mode)                   ? QStringLiteral("folder")
                         : S_ISFIFO(mode)                ? QStringLiteral("named pipe")
                         : S_ISCHR(mode) || S_ISBLK(mode) ? QStringLiteral("device")
                         : S_ISSOCK(mode)                ? QStringLiteral("socket")
                                                         : QStringLiteral("special file");
    return (link ? QStringLiteral("link to a ") : QStringLiteral("a ")) + what;
}

Descriptor openBelow(int at, const QByteArray& below, int flags) {
    Descriptor folder;
    qsizetype start = 0;
    for (qsizetype slash; (slash = below.indexOf('/', start)) >= 0; start = slash + 1) {
        const QByteArray part = below.mid(start, slash - start);
        Descriptor next(::openat(folder.get() >= 0 ? folder.get() : at, part.constData(),
                                 O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (next.get() < 0) return next;
        folder = std::move(next);
    }
    return Descriptor(::openat(folder.get() >= 0 ? folder.get() : at, below.mid(start).constData(), flags));
}

bool isGone(int error) { return error == ENOENT || error == ENOTDIR || error == ELOOP; }

bool readsWait(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

QString Refusal::reason() const {
    switch (kind) {
    case Kind::gone:
        return (link ? QStringLiteral("broken link (%1)") : QStringLiteral("gone (%1)")).arg(systemErrorText(error));
    case Kind::notRegular:
        return notARegularFile(mode, link);
    case Kind::failed:
        break;
    }
    return systemErrorText(error);
}

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Where the name below the folder at leads, its folders opened without
// following a link.
bool statBelow(int at, const QByteArray& below, struct stat& st) {
    const qsizetype slash = below.lastIndexOf('/');
    if (slash < 0) return ::fstatat(at, below.constData(), &st, 0) == 0;
    const Descriptor folder = openBelow(at, below.left(slash), kFolderFlags);
    return folder.get() >= 0 && ::fstatat(folder.get(), below.mid(slash + 1).constData(), &st, 0) == 0;
}

// The folder a walk begins at, followed when it is a link, as a scan follows it.
Descriptor openStart(const QByteArray& path, qsizetype walkFrom) {
    return Descriptor(::open(path.left(walkFrom).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// A name in an open folder.
class Name {
public:
    Name(int at, const QByteArray& name) : m_at(at), m_name(name) {}

    // follow: where a link by that name leads.
    bool stat(bool follow, struct stat& st) const {
        return ::fstatat(m_at, m_name.constData(), &st, follow ? 0 : AT_SYMLINK_NOFOLLOW) == 0;
    }
    bool isLink() const {
        struct stat own {};
        return stat(false, own) && S_ISLNK(own.st_mode);
    }
    // Why an attempt that failed with error found no regular file.
    Refusal refusal(int error) const {
        if (struct stat target {}; error == ENXIO && stat(true, target) && !S_ISREG(target.st_mode)) {
            // A socket cannot be opened: it is no regular file, like a pipe.
            return {Refusal::Kind::notRegular, 0, unsigned(target.st_mode), isLink()};
        }
        if (isGone(error)) return {Refusal::Kind::gone, error, 0, isLink()};
        return {Refusal::Kind::failed, error};
    }

private:
    int m_at;
    QByteArray m_name;
};

// No folder to look in: removed or replaced on the way, or not allowed.
Refusal folderRefusal(int error) { return {isGone(error) ? Refusal::Kind::gone : Refusal::Kind::failed, error}; }

Opened refused(const Refusal& refusal) { return {Descriptor(), {}, refusal}; }

} // namespace

Opened openRegularAt(int at, const QByteArray& name) {
    const Name entry(at, name);
    Opened opened;
    // Looked at before it is opened: opening a named pipe may wait for a
    // writer, opening a device may act on it.
    if (!entry.stat(true, opened.status)) return refused(entry.refusal(errno));
    const auto notRegular = [&] {
        return refused({Refusal::Kind::notRegular, 0, unsigned(opened.status.st_mode), entry.isLink()});
    };
    if (!S_ISREG(opened.status.st_mode)) return notRegular();
    opened.descriptor = Descriptor(::openat(at, name.constData(), kOpenForReading));
    if (opened.descriptor.get() < 0) return refused(entry.refusal(errno));
    if (::fstat(opened.descriptor.get(), &opened.status) != 0) return refused({Refusal::Kind::failed, errno});
    if (!S_ISREG(opened.status.st_mode)) return notRegular();
    // Read as any file is, waiting for the disk or share.
    if (!readsWait(opened.descriptor.get())) return refused({Refusal::Kind::failed, errno});
    return opened;
}

Opened openRegular(const QByteArray& path, qsizetype walkFrom) {
    if (walkFrom <= 0) return openRegularAt(AT_FDCWD, path);
    // The file's folder is opened once; the file is looked at and opened in it.
    Descriptor folder = openStart(path, walkFrom);
    if (folder.get() < 0) return refused(folderRefusal(errno));
    const QByteArray below = path.mid(walkFrom + 1);
    const qsizetype slash = below.lastIndexOf('/');
    if (slash >= 0) {
        Descriptor parent = openBelow(folder.get(), below.left(slash), kFolderFlags);
        if (parent.get() < 0) return refused(folderRefusal(errno));
        folder = std::move(parent);
    }
    return openRegularAt(folder.get(), below.mid(slash + 1));
}

bool statPath(const QByteArray& path, qsizetype walkFrom, struct stat& st) {
    if (walkFrom <= 0) return ::stat(path.constData(), &st) == 0;
    const Descriptor start = openStart(path, walkFrom);
    return start.get() >= 0 && statBelow(start.get(), path.mid(walkFrom + 1), st);
}

} // namespace FileDescriptor
