/*
 * Runs the counting worker and sorts what it throws: std::exceptions are rethrown unchanged, a
 * thrown QString becomes a runtime_error with its text, anything else a fixed message.
 */
#include "mirvo_pelk_counter/src/callbacks/mirvo_pelk_counter_worker_callback.h"

#include "mirvo_pelk_counter/src/process/mirvo_pelk_counter_worker.h"

#include <QString>

#include <stdexcept>

void mirvo_pelk_counterWorkerCallback(const MirvoPelkCounterWorkerParameters& parameters) {
    // Checked before the worker is built, so a job without a reply channel never starts.
    if (!parameters.sendPort) throw std::invalid_argument("The counting job has no reply channel");
    MirvoPelkCounterWorker worker(parameters);
    try {
        worker.run();
    } catch (const std::exception&) {
        throw;
    } catch (const QString& text) {
        throw std::runtime_error(text.toStdString());
    } catch (...) {
        throw std::runtime_error("The counting job failed with an error of unknown type");
    }
}
