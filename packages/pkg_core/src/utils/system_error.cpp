#include "pkg_core/src/utils/system_error.h"

#include <cstring>

QString systemErrorText(int error) {
    // std::strerror shares one buffer between threads; the GNU strerror_r
    // returns either its own constant text or one written into ours.
    char buffer[256];
    return QString::fromLocal8Bit(strerror_r(error, buffer, sizeof buffer));
}
