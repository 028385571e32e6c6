#pragma once
// The program's job function, run by the shell on the background worker.

#include "pkg_simple_runner/src/vo/worker_parameters.h"

#include <memory>

// Runs one counting job and returns when it has ended; parameters must be
// MirvoPelkCounterWorkerParameters. The error of a failing step is thrown
// as it was raised; the runner's failure path shows it.
void mirvo_pelk_counterWorkerCallback(std::shared_ptr<const WorkerParameters> parameters);
