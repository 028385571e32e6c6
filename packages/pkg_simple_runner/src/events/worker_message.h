#pragma once
// One message on a job's channels. A plain value: it is copied into the
// channel and handed to the receiving thread; nothing in it is shared mutably.

#include "pkg_core_ui/src/vo/qv_log_info.h"
#include "pkg_simple_runner/src/events/abort_event.h"
#include "pkg_simple_runner/src/events/clear_event.h"
#include "pkg_simple_runner/src/events/exception_event.h"
#include "pkg_simple_runner/src/events/progress_event.h"
#include "pkg_simple_runner/src/events/register_event.h"
#include "pkg_simple_runner/src/vo/step_label.h"

#include <QString>
#include <any>
#include <variant>

struct WorkerMessage {
    // Text: one or more log lines separated by LF. std::any: any other value,
    // which the runner passes on to the event bus as it is.
    using Value = std::variant<QString, QVLogInfo, StepLabel, RegisterEvent, ProgressEvent, ExceptionEvent,
                               ClearEvent, AbortEvent, std::any>;

    WorkerMessage(QString text) : value(std::move(text)) {}
    WorkerMessage(const char* text) : value(QString::fromUtf8(text)) {}
    WorkerMessage(QVLogInfo info) : value(std::move(info)) {}
    WorkerMessage(StepLabel label) : value(std::move(label)) {}
    WorkerMessage(RegisterEvent event) : value(std::move(event)) {}
    WorkerMessage(ProgressEvent event) : value(event) {}
    WorkerMessage(ExceptionEvent event) : value(std::move(event)) {}
    WorkerMessage(ClearEvent event) : value(event) {}
    WorkerMessage(AbortEvent event) : value(event) {}
    explicit WorkerMessage(std::any other) : value(std::move(other)) {}

    template <typename T>
    const T* get() const {
        return std::get_if<T>(&value);
    }

    Value value;
};
