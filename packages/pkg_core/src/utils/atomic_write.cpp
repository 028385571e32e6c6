#include "pkg_core/src/utils/atomic_write.h"

#include "pkg_core/src/exceptions/file_system_exception.h"

#include <QSaveFile>

void writeFileAtomically(const QString& path, QByteArrayView data) {
    QSaveFile out(path);
    // Unbuffered, so a failing write (a full disk) shows in write() itself
    // rather than leaving a truncated file that commit() would accept.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) throw FileSystemException(out.errorString(), path);
    for (qint64 written = 0; written < data.size();) {
        const qint64 n = out.write(data.data() + written, data.size() - written);
        if (n <= 0) throw FileSystemException(out.errorString(), path);
        written += n;
    }
    if (!out.commit()) throw FileSystemException(out.errorString(), path);
}
