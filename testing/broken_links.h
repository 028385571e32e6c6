#pragma once
// Links by a file's name that lead nowhere, as a deployment's folder may
// hold them: to a share that is not mounted, or in a loop.

#include <QByteArray>

#include <unistd.h>

namespace BrokenLinks {

// path -> a file on a share that is not mounted.
inline bool toUnmountedShare(const QByteArray& path) {
    return ::symlink("/mnt/share-not-mounted/torvak_qv.env", path.constData()) == 0;
}

// path -> path.loop -> path.
inline bool loop(const QByteArray& path) {
    const QByteArray other = path + ".loop";
    return ::symlink(path.constData(), other.constData()) == 0 && ::symlink(other.constData(), path.constData()) == 0;
}

// Removes what either made by path.
inline void remove(const QByteArray& path) {
    ::unlink(path.constData());
    ::unlink((path + ".loop").constData());
}

} // namespace BrokenLinks
