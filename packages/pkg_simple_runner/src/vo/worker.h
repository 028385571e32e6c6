#pragma once
// A program's two job functions.

#include "pkg_simple_runner/src/vo/worker_parameters.h"

#include <functional>
#include <memory>

class QWidget;
class FormParametersProvider;

struct Worker {
    // Runs on the background worker and returns when the job has ended; what
    // it throws is the job's failure. Waits only through
    // BackgroundWorker::waitPoint().
    using WorkerCallback = std::function<void(std::shared_ptr<const WorkerParameters> parameters)>;
    // Runs on the user-interface thread when a job starts: the job's
    // parameters from the form state and the shell's base parameters.
    using ParametersCallback = std::function<std::shared_ptr<const WorkerParameters>(
        QWidget* context, const std::shared_ptr<FormParametersProvider>& formState, const WorkerParameters& base)>;

    WorkerCallback workerCallback;
    ParametersCallback parametersCallback;
};
