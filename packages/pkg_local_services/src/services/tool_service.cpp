/*
 * Implements the common presence check: find the command through the lookup, cache the yes or no,
 * and throw the install hint when nothing is found; useLookup drops the cache.
 */
#include "pkg_local_services/src/services/tool_service.h"

#include "pkg_local_services/src/exceptions/local_service_not_present_exception.h"

#include <QFileInfo>

// An empty path answers false without touching the file system.
bool fileExistsAt(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

ToolService::ToolService(ToolLookup lookup, QString command, QString hint)
    : m_lookup(std::move(lookup)), m_command(std::move(command)), m_hint(std::move(hint)) {}

void ToolService::useLookup(ToolLookup lookup) {
    m_lookup = std::move(lookup);
    m_present.reset();
    m_path.clear();
}

QString ToolService::find() const { return m_lookup.withToolFolders(m_command); }

bool ToolService::isPresent() {
    if (m_present) return *m_present;
    m_path = find();
    // Left unset so that the next call looks again.
    if (m_path.isEmpty()) throw LocalServiceNotPresentException(m_hint);
    afterFound();
    // afterFound may replace the path through setPath, so the file tested is the final one; a
    // false answer is cached too.
    m_present = fileExistsAt(m_path);
    return *m_present;
}
