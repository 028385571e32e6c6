#pragma once

#include "pkg_simple_runner/src/events/message_port.h"

// From the job: the send side of its abort channel. Until it arrives the job
// cannot be aborted.
struct RegisterEvent {
    SendPort sendPort;
};
