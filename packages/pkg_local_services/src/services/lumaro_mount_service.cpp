/*
 * Checks that the Lumaro volume folder taken from the lookup exists and holds at least one entry,
 * hidden and system ones included. Only a positive answer is stored in m_present; a negative one
 * throws the hint without being stored, so a volume mounted later is still noticed on the next
 * call.
 */
#include "pkg_local_services/src/services/lumaro_mount_service.h"

#include "pkg_local_services/src/exceptions/local_service_not_present_exception.h"

#include <QDir>

LumaroMountService::LumaroMountService(ToolLookup lookup) : m_folder(std::move(lookup.lumaroVolume)) {}

LumaroMountService& LumaroMountService::instance() {
    thread_local LumaroMountService service;
    return service;
}

bool LumaroMountService::isPresent() {
    if (m_present) return *m_present;
    const QDir volume(m_folder);
    // An unmounted volume leaves its mount point as an empty folder.
    if (volume.exists() &&
        !volume.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty()) {
        m_present = true;
        return true;
    }
    throw LocalServiceNotPresentException(
        QStringLiteral("Be sure to mount the Lumaro volume on local path: %1.").arg(m_folder));
}
