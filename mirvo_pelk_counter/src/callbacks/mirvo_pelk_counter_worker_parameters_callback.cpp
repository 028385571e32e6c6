/*
 * Builds the counting job's parameters from the form state at job start, raising a QVException
 * when the form has another type or no report file.
 */
#include "mirvo_pelk_counter/src/callbacks/mirvo_pelk_counter_worker_parameters_callback.h"

#include "mirvo_pelk_counter/src/providers/mirvo_pelk_counter_form_parameters_provider.h"
#include "mirvo_pelk_counter/src/vo/mirvo_pelk_counter_worker_parameters.h"
#include "pkg_core/src/exceptions/qv_exception.h"
#include "pkg_core/src/extensions/file_extension.h"

std::shared_ptr<const WorkerParameters> mirvo_pelk_counterWorkerParametersCallback(
    QWidget*, const std::shared_ptr<FormParametersProvider>& formState, const WorkerParameters& base) {
    // dynamic_cast yields null for any other FormParametersProvider subtype; the next line turns
    // that into an error instead of a null dereference.
    const auto* form = dynamic_cast<const MirvoPelkCounterFormParametersProvider*>(formState.get());
    if (!form) throw QVException(QStringLiteral("The form state is not a MirvoPelkCounterFormParametersProvider"));
    // file() is dereferenced below, so it must hold a value here; the folder the job scans comes
    // from that path through FileExtension::parentPath.
    if (!form->file()) throw QVException(QStringLiteral("No report file: choose the production folder first"));
    // The report lies in the production folder; the job scans it on the worker.
    return std::make_shared<const MirvoPelkCounterWorkerParameters>(base, *form->file(),
                                                                    FileExtension::parentPath(*form->file()));
}
