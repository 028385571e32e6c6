#include "pkg_core/src/utils/file_descriptor.h"

#include <sys/stat.h>
#include <unistd.h>

Descriptor::~Descriptor() {
    if (fd >= 0) ::close(fd);
}

QString notARegularFile(unsigned mode, bool link) {
    const QString what = S_ISDIR(mode)                   ? QStringLiteral("folder")
                         : S_ISFIFO(mode)                ? QStringLiteral("named pipe")
                         : S_ISCHR(mode) || S_ISBLK(mode) ? QStringLiteral("device")
                         : S_ISSOCK(mode)                ? QStringLiteral("socket")
                                                         : QStringLiteral("special file");
    return (link ? QStringLiteral("link to a ") : QStringLiteral("a ")) + what;
}
