/*
 * Path helpers that work on the text of a path. resolve makes a path absolute against the current
 * folder and drops empty, "." and ".." segments without asking the disk. The name and parent
 * helpers cut at the last separator. changeExtension puts them back together through parentPath
 * and withParent, so its results always have "/" before the name.
 */
#include "pkg_core/src/extensions/file_extension.h"

#include "pkg_core/src/exceptions/file_system_exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

QString resolve(const QString& path) {
    const QString absolute = path.startsWith(QLatin1Char('/')) ? path : QDir::currentPath() + QLatin1Char('/') + path;
    QStringList parts = absolute.split(QLatin1Char('/'));
    parts.removeAll(QStringLiteral("."));
    parts.removeAll(QString());
    const QString up = QStringLiteral("..");
    const QString placeholder = QStringLiteral(",,");
    // Each ".." removes itself and the segment before it, so "/a/b/../c" gives "/a/c"; a ".." at
    // the front is marked so that the next search moves past it.
    for (qsizetype i = parts.indexOf(up); i >= 0; i = parts.indexOf(up)) {
        if (i == 0) {
            parts[0] = placeholder;
        } else {
            parts.remove(i - 1, 2);
        }
    }
    for (QString& part : parts) {
        if (part == placeholder) part = up;
    }
    return QLatin1Char('/') + parts.join(QLatin1Char('/'));
}

} // namespace

namespace FileExtension {

bool backslashSeparatesFolders() {
#ifdef Q_OS_WIN
    return true;
#else
    return false;
#endif
}

QString resolvedPath(const QString& path) { return resolve(path); }

QString getPathSeparator(const QString& path, bool windows) {
    return windows && path.contains(QLatin1Char('\\')) ? QStringLiteral("\\") : QStringLiteral("/");
}

QString getName(const QString& path, bool windows) {
    const QString sep = getPathSeparator(path, windows);
    // Without a separator lastIndexOf gives -1, so the whole path is the name.
    return path.mid(path.lastIndexOf(sep) + 1);
}

QString parentPath(const QString& path) {
    qsizetype end = path.size();
    while (end > 1 && path.at(end - 1) == QLatin1Char('/')) --end;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'), end - 1);
    if (slash < 0) return QStringLiteral(".");
    if (slash == 0) return QStringLiteral("/");
    return path.left(slash);
}

QString withParent(const QString& path, const QString& folder) {
    QString joined = folder + QLatin1Char('/') + path;
    // Every "//" in the joined text becomes "/", so folder "/" and name "x" give "/x".
    return joined.replace(QLatin1String("//"), QLatin1String("/"));
}

QString changeExtension(const QString& path, const QString& extension, bool windows) {
    QString name = getName(path, windows);
    // Only the last dot counts: "a.tar.gz" with "zip" gives "a.tar.zip".
    if (const qsizetype dot = name.lastIndexOf(QLatin1Char('.')); dot >= 0) name.truncate(dot);
    name += extension.startsWith(QLatin1Char('.')) ? extension : QLatin1Char('.') + extension;
    // A bare name gets the parent ".", so "x.txt" becomes "./x.pdf".
    return withParent(name, parentPath(path));
}

bool deleteSyncIfExists(const QString& path) {
    // Only a file counts: a folder of that name is left alone, not an error.
    if (!QFileInfo(path).isFile()) return false;
    QFile file(path);
    if (!file.remove()) throw FileSystemException(QStringLiteral("Cannot delete file: ") + file.errorString(), path);
    return true;
}

} // namespace FileExtension

namespace DirectoryExtension {

QString resolvedPath(const QString& path) { return resolve(path); }

// Only "/" separates here, on every platform; "/a/b/" has an empty name.
QString getName(const QString& path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }

} // namespace DirectoryExtension
