#pragma once
// The machine's processor architecture through `uname -m`.

#include "pkg_local_services/src/enums/cpu_architecture.h"
#include "pkg_local_services/src/services/tool_service.h"

class CpuArchitectureService : public ToolService {
public:
    explicit CpuArchitectureService(ToolLookup lookup = ToolLookup::current());
    // The calling thread's instance.
    static CpuArchitectureService& instance();

    // Asks `uname -m` until it gives a recognised answer, which is then kept.
    // Runs the presence check first when it has not answered yet (which may throw
    // its hint); throws ProcessException when `uname` cannot be started.
    CpuArchitecture getCpuArchitecture();

private:
    CpuArchitecture m_cpuArchitecture = CpuArchitecture::unknown;
};
