/*
 * Maps each architecture to its bare name and to that name prefixed with the enum's own name.
 * unknown, and any unlisted value, reads as unknown.
 */
#include "pkg_local_services/src/enums/cpu_architecture.h"

namespace CpuArchitectureInfo {

QString name(CpuArchitecture architecture) {
    switch (architecture) {
    case CpuArchitecture::arm64: return QStringLiteral("arm64");
    case CpuArchitecture::x86_64: return QStringLiteral("x86_64");
    case CpuArchitecture::unknown: break;
    }
    return QStringLiteral("unknown");
}

QString toString(CpuArchitecture architecture) { return QStringLiteral("CpuArchitecture.") + name(architecture); }

} // namespace CpuArchitectureInfo
