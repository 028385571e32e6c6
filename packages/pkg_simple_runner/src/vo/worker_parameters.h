#pragma once
// What a job gets: its reply channel and the shell's texts of the user's
// language at the start of the job. A program's job parameters derive from it
// and add their inputs as plain values; the object is handed to the
// background worker as const and never changed after.

#include "pkg_simple_runner/src/events/message_port.h"
#include "pkg_simple_runner/src/l10n/simple_runner_text.h"

#include <memory>

class WorkerParameters {
public:
    WorkerParameters(SendPort sendPort, std::shared_ptr<const SimpleRunnerText> text)
        : sendPort(std::move(sendPort)), text(std::move(text)) {}
    virtual ~WorkerParameters() = default;

    SendPort sendPort;
    std::shared_ptr<const SimpleRunnerText> text;
};
