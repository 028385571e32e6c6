/*
 * Finds the brew executable in the lookup's Homebrew folders, caches whether a file is there, and
 * runs `brew outdated` to count its non-empty output lines.
 */
#include "pkg_local_services/src/services/brew_service.h"

#include "pkg_local_services/src/exceptions/local_service_not_present_exception.h"
#include "pkg_local_services/src/services/process_runner.h"
#include "pkg_local_services/src/services/tool_service.h"

BrewService::BrewService(ToolLookup lookup) : m_lookup(std::move(lookup)) {}

BrewService& BrewService::instance() {
    thread_local BrewService service;
    return service;
}

bool BrewService::isPresent() {
    if (m_present) return *m_present;
    m_path = m_lookup.withFolders(m_lookup.homebrewFolders, QStringLiteral("brew"));
    if (!m_path.isEmpty()) {
        // m_present is set before the throw, so a later call returns the cached false instead of
        // throwing again.
        m_present = fileExistsAt(m_path);
        if (!*m_present) {
            throw LocalServiceNotPresentException(
                QStringLiteral("https://brew.sh\nUse the instructions to install."));
        }
        return true;
    }
    m_present = false;
    return false;
}

bool BrewService::hasOutdatedFormulae() {
    if (!m_present.value_or(false) && !isPresent()) return false;
    const QString argument = QStringLiteral("outdated");
    Console::out(QStringLiteral("[PROCESS] ") + m_path + QLatin1Char(' ') + argument);
    const ProcessResult result = ProcessRunner::run(m_path, {argument});
    qsizetype lines = 0;
    for (const QString& line : result.standardOutput.split(QLatin1Char('\n'))) {
        if (!line.isEmpty()) ++lines;
    }
    // Two or more non-empty lines make true. Output "a", newline, "b", newline splits into a, b
    // and an empty string, which counts 2.
    return lines > 1;
}
