/*
 * Runs `uname -m` through ToolService's lookup and caches the architecture once the output is
 * recognised. A failed or unrecognised answer stays unknown and is asked again on the next call.
 */
#include "pkg_local_services/src/services/cpu_architecture_service.h"

#include "pkg_local_services/src/services/process_runner.h"

CpuArchitectureService::CpuArchitectureService(ToolLookup lookup)
    : ToolService(std::move(lookup), QStringLiteral("uname"), QStringLiteral("Use 'brew install uname' to install.")) {}

CpuArchitectureService& CpuArchitectureService::instance() {
    thread_local CpuArchitectureService service;
    return service;
}

CpuArchitecture CpuArchitectureService::getCpuArchitecture() {
    if (m_cpuArchitecture != CpuArchitecture::unknown) return m_cpuArchitecture;
    if (!present().value_or(false) && !isPresent()) return m_cpuArchitecture;

    const QString argument = QStringLiteral("-m");
    Console::out(QStringLiteral("[PROCESS] ") + path() + QLatin1Char(' ') + argument);
    const ProcessResult result = ProcessRunner::run(path(), {argument});
    // A non-zero exit keeps unknown and skips the checks below, so the next call runs uname again.
    if (result.exitCode != 0) return m_cpuArchitecture;

    const QString& output = result.standardOutput;
    // x86_64 is tested first, and the text x64-based also counts as x86_64. Output containing
    // neither that nor arm64 goes to the error console.
    if (output.contains(QLatin1String("x86_64")) || output.contains(QLatin1String("x64-based"))) {
        m_cpuArchitecture = CpuArchitecture::x86_64;
    } else if (output.contains(QLatin1String("arm64"))) {
        m_cpuArchitecture = CpuArchitecture::arm64;
    } else {
        Console::err(QStringLiteral("Unhandled CPU architecture: ") + output);
    }
    return m_cpuArchitecture;
}
