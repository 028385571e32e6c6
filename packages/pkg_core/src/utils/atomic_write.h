#pragma once

#include <QByteArrayView>
#include <QString>

// Writes data to a temporary file beside path, then renames it over path, so
// readers see either the old file or the whole new one. Throws
// FileSystemException on failure; path is then left as it was.
void writeFileAtomically(const QString& path, QByteArrayView data);
