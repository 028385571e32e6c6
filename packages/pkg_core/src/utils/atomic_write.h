#pragma once

#include <QByteArrayView>
#include <QString>

// Writes data to a new temporary file beside path, then renames it over path,
// so readers see either the old file or the whole new one. Never writes
// through a link: when path is a link, it refuses with an error naming the
// link and its target, and the target is not touched. Throws
// FileSystemException on failure; path is then left as it was.
void writeFileAtomically(const QString& path, QByteArrayView data);

// Throws the FileSystemException writeFileAtomically gives when path is a
// link (naming the link and its target); does nothing otherwise.
void refuseLink(const QString& path);
