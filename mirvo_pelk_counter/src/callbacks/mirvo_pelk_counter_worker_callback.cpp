#include "mirvo_pelk_counter/src/callbacks/mirvo_pelk_counter_worker_callback.h"

#include "mirvo_pelk_counter/src/process/mirvo_pelk_counter_worker.h"
#include "pkg_core/src/exceptions/qv_exception.h"

void mirvo_pelk_counterWorkerCallback(std::shared_ptr<const WorkerParameters> parameters) {
    auto counting = std::dynamic_pointer_cast<const MirvoPelkCounterWorkerParameters>(std::move(parameters));
    if (!counting) throw QVException(QStringLiteral("The counting job needs MirvoPelkCounterWorkerParameters"));
    MirvoPelkCounterWorker(std::move(counting)).run();
}
