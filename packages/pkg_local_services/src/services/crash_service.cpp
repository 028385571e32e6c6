/*
 * A service whose first presence check on each thread throws its hint and whose later checks
 * return false.
 */
#include "pkg_local_services/src/services/crash_service.h"

#include "pkg_local_services/src/exceptions/local_service_not_present_exception.h"

CrashService& CrashService::instance() {
    thread_local CrashService service;
    return service;
}

bool CrashService::isPresent() {
    if (m_present) return *m_present;
    // Cached before the throw, so the next call returns false without throwing.
    m_present = false;
    throw LocalServiceNotPresentException(
        QStringLiteral("Crash service should always throw the first time.\n"
                       "Look here: https://en.wikipedia.org/wiki/Crash_(computing)"));
}
