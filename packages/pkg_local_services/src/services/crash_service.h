#pragma once
// A service that fails its first check on each thread: exercises the failure
// path of the start-up check.

#include "pkg_local_services/src/interfaces/abstract_service.h"

#include <optional>

class CrashService : public AbstractService {
public:
    CrashService() = default;
    // The calling thread's instance.
    static CrashService& instance();

    // Throws the first time; afterwards answers false without throwing.
    bool isPresent() override;

    const std::optional<bool>& present() const { return m_present; }

private:
    std::optional<bool> m_present;
};
