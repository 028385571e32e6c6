#pragma once
// Operations on file paths. Only deleteSyncIfExists touches the file system.

#include <QString>

namespace FileExtension {

// True on Windows, where "\" separates folders; elsewhere it is a name character.
bool backslashSeparatesFolders();

QString resolvedPath(const QString& path);
QString getPathSeparator(const QString& path, bool windows = backslashSeparatesFolders());
QString getName(const QString& path, bool windows = backslashSeparatesFolders());
// The folder holding path: "." without a separator, "/" directly under the root.
QString parentPath(const QString& path);
QString withParent(const QString& path, const QString& folder);
QString changeExtension(const QString& path, const QString& extension,
                        bool windows = backslashSeparatesFolders());
// Deletes the file at path; false when there is no file (a folder there is
// left alone). Throws FileSystemException when the file cannot be deleted.
bool deleteSyncIfExists(const QString& path);

} // namespace FileExtension

namespace DirectoryExtension {

QString resolvedPath(const QString& path);
QString getName(const QString& path);

} // namespace DirectoryExtension
