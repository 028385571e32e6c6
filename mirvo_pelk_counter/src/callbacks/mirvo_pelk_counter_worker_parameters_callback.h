#pragma once
// Turns the form state into the counting job's parameters when a job starts.

#include "pkg_simple_runner/src/providers/form_parameters_provider.h"
#include "pkg_simple_runner/src/vo/worker_parameters.h"

#include <memory>

class QWidget;

// The reply channel and texts from base; the report file from the form state
// and the production folder it lies in, which the job scans. Throws QVException when the form state is not
// the counting program's or has no report file.
std::shared_ptr<const WorkerParameters> mirvo_pelk_counterWorkerParametersCallback(
    QWidget* context, const std::shared_ptr<FormParametersProvider>& formState, const WorkerParameters& base);
