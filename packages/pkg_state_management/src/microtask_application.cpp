#include "pkg_state_management/src/microtask_application.h"

#include "pkg_state_management/src/qv_microtask.h"
#include "pkg_state_management/src/uncaught_error.h"

#include <QThread>

#include <vector>

namespace {

// Per thread: how deep the dispatches nest, and for each running event loop
// level the depth at which its own dispatches start.
struct DispatchDepth {
    int depth = 0;
    std::vector<std::pair<int, int>> loops; // (loop level, base depth)
};

DispatchDepth& dispatchDepth() {
    thread_local DispatchDepth d;
    return d;
}

} // namespace

MicrotaskApplication::MicrotaskApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool MicrotaskApplication::notify(QObject* receiver, QEvent* event) {
    return dispatchDrainingMicrotasks([&] { return QApplication::notify(receiver, event); });
}

bool dispatchDrainingMicrotasks(const std::function<bool()>& dispatch) {
    DispatchDepth& d = dispatchDepth();
    const int level = QThread::currentThread()->loopLevel();
    // Loops that have returned since: a higher level, or a base deeper than now.
    while (!d.loops.empty() && (d.loops.back().first > level || d.loops.back().second > d.depth)) d.loops.pop_back();
    if (level > 0 && (d.loops.empty() || d.loops.back().first < level)) d.loops.emplace_back(level, d.depth);
    const bool fromLoop = level > 0 && d.loops.back().second == d.depth;

    bool handled = false;
    ++d.depth;
    try {
        handled = dispatch();
    } catch (...) {
        reportUncaughtError(std::current_exception());
    }
    // Still counted as inside the dispatch while draining: an event a task
    // sends synchronously must not start a second drain inside the first.
    if (fromLoop) drainMicrotasks();
    --d.depth;
    return handled;
}
