#pragma once
// The kinds of installer file the package registry keeps for a release.

#include <QString>
#include <functional>

enum class InstallerType { apk, deb, dmg, dmg64, exe, msix, zip };

namespace InstallerTypeInfo {

QString name(InstallerType type);     // "dmg64"
QString toString(InstallerType type); // "InstallerType.dmg64"

// The installer for a kind of platform (case matters): "mobile" apk,
// "console" exe, "web" zip; "desktop" and any other text a disk image,
// dmg64 on arm64 machines.
InstallerType fromPlatform(const QString& kind = {});

// Whether the machine counts as arm64: the processor-architecture service is
// present and reports arm64. Passes on the service's failure when it is not.
bool isArm64();

// Replaces the processor question on this thread; an empty function restores
// the service. For tests, which must not depend on the machine's processor.
void setArm64Query(std::function<bool()> query);

} // namespace InstallerTypeInfo
