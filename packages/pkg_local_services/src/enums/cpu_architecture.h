/*
 * Processor architectures, declared with their bare and enum-qualified text forms.
 */
#pragma once

#include <QString>

enum class CpuArchitecture { arm64, x86_64, unknown };

namespace CpuArchitectureInfo {

QString name(CpuArchitecture architecture);     // "arm64"
QString toString(CpuArchitecture architecture); // "CpuArchitecture.arm64"

} // namespace CpuArchitectureInfo
