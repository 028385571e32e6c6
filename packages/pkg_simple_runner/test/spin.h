#pragma once

#include "pkg_state_management/src/qv_microtask.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

// Runs the event loop until done() or a generous deadline, so a hung worker
// fails the test instead of hanging it.
template <typename F>
bool spinUntil(F done) {
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        drainMicrotasks();
    }
    return done();
}
