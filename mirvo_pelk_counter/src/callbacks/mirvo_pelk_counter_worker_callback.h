#pragma once
// The program's job function, run by the shell on the background worker.

#include "mirvo_pelk_counter/src/vo/mirvo_pelk_counter_worker_parameters.h"

// Runs one counting job and returns when it has ended. The error of a failing
// step is thrown as it was raised (a QVException keeps its stack); anything
// thrown that is not a std::exception becomes a std::runtime_error with a
// readable text, so the runner's failure path can show every failure.
void mirvo_pelk_counterWorkerCallback(const MirvoPelkCounterWorkerParameters& parameters);
