#pragma once
// The start-up check of the local services a program requires.

#include "pkg_local_services/src/enums/local_service.h"
#include "pkg_local_services/src/interfaces/abstract_service.h"

#include <QList>

class LocalServices {
public:
    LocalServices() = delete;

    // Checks every service in list order. True when none is missing; otherwise
    // throws LocalServiceNotPresentException with the install hints of all missing
    // ones, each line once. Any other failure of a check passes through at once.
    static bool require(const QList<LocalService>& services);
};

// The calling thread's service instance behind a value (pdfToJpg and pdfToPng share one).
AbstractService& localServiceInstance(LocalService service);
