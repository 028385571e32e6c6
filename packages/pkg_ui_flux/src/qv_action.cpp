/*
 * Runs a batch of tasks, each in its own microtask, and reports them through one future. The
 * future finishes at once for an empty batch; otherwise it finishes when the last task has run. If
 * a task threw, it fails with the exception of the lowest-index failing task.
 */
#include "pkg_ui_flux/src/qv_action.h"

#include "pkg_state_management/src/qv_microtask.h"

#include <QPromise>

QFuture<void> detail::runInMicrotasks(std::vector<std::function<void()>> tasks) {
    QPromise<void> promise;
    QFuture<void> future = promise.future();
    // The future is started before any task is queued, so callers can wait on it straight away.
    promise.start();
    if (tasks.empty()) {
        promise.finish();
        return future;
    }

    struct Call {
        QPromise<void> promise;
        std::vector<std::exception_ptr> errors;
        std::size_t remaining;
    };
    // Call is shared by every task closure, which keeps the promise alive after this function
    // returns; errors has one slot per task, so the error chosen goes by task order and not by the
    // order of finishing.
    auto call = std::make_shared<Call>(Call{std::move(promise), std::vector<std::exception_ptr>(tasks.size()),
                                            tasks.size()});
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        scheduleMicrotask([call, i, task = std::move(tasks[i])] {
            try {
                task();
            } catch (...) {
                call->errors[i] = std::current_exception();
            }
            // Only the task that brings remaining to zero settles the promise, after every task
            // has stored its error slot.
            if (--call->remaining > 0) return;
            for (const auto& error : call->errors) {
                if (!error) continue;
                call->promise.setException(error);
                // The error also goes to the uncaught-error hook, because callers may not wait on
                // the future.
                reportUncaughtError(error);
                break;
            }
            call->promise.finish();
        });
    }
    return future;
}
