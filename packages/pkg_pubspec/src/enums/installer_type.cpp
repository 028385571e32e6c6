/*
 * Names the installer kinds and chooses an installer for a kind of platform. The arm64 check, used
 * for the dmg64 choice and by other code, asks the processor-architecture service unless this
 * thread has installed its own query function.
 */
#include "pkg_pubspec/src/enums/installer_type.h"

#include "pkg_local_services/src/services/cpu_architecture_service.h"

namespace InstallerTypeInfo {

namespace {

bool askService() {
    CpuArchitectureService& service = CpuArchitectureService::instance();
    // Returns false when the service is absent and otherwise compares its reported architecture
    // with arm64.
    return service.isPresent() && service.getCpuArchitecture() == CpuArchitecture::arm64;
}

std::function<bool()>& arm64Query() {
    // Each thread has its own query, which is empty at first, so isArm64 asks the service until
    // setArm64Query installs a function.
    thread_local std::function<bool()> query;
    return query;
}

} // namespace

QString name(InstallerType type) {
    switch (type) {
    case InstallerType::apk: return QStringLiteral("apk");
    case InstallerType::deb: return QStringLiteral("deb");
    case InstallerType::dmg: return QStringLiteral("dmg");
    case InstallerType::dmg64: return QStringLiteral("dmg64");
    case InstallerType::exe: return QStringLiteral("exe");
    case InstallerType::msix: return QStringLiteral("msix");
    case InstallerType::zip: break;
    }
    // The zip case leaves the switch and reaches this return.
    return QStringLiteral("zip");
}

QString toString(InstallerType type) { return QStringLiteral("InstallerType.") + name(type); }

InstallerType fromPlatform(const QString& kind) {
    if (kind == QLatin1String("mobile")) return InstallerType::apk;
    if (kind == QLatin1String("console")) return InstallerType::exe;
    if (kind == QLatin1String("web")) return InstallerType::zip;
    // Any other text, including the default empty one, gives a disk image, and the processor
    // decides which one.
    return isArm64() ? InstallerType::dmg64 : InstallerType::dmg;
}

bool isArm64() {
    const auto& query = arm64Query();
    return query ? query() : askService();
}

void setArm64Query(std::function<bool()> query) { arm64Query() = std::move(query); }

} // namespace InstallerTypeInfo
