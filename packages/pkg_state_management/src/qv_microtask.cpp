#include "pkg_state_management/src/qv_microtask.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <deque>
#include <memory>

namespace {

QEvent::Type drainEventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

struct MicrotaskQueue;
MicrotaskQueue& queue();

// Receives the drain request on the thread that owns the queue.
class Pump final : public QObject {
public:
    bool event(QEvent* e) override;
};

struct MicrotaskQueue {
    std::deque<std::function<void()>> tasks;
    bool drainPosted = false;
    std::unique_ptr<Pump> pump;
};

MicrotaskQueue& queue() {
    thread_local MicrotaskQueue q;
    return q;
}

bool Pump::event(QEvent* e) {
    if (e->type() != drainEventType()) return QObject::event(e);
    // Cleared first: a task that spins a nested event loop (a modal dialog) can
    // then have the tasks it queues drained inside that loop.
    queue().drainPosted = false;
    drainMicrotasks();
    return true;
}

} // namespace

void scheduleMicrotask(std::function<void()> task) {
    MicrotaskQueue& q = queue();
    q.tasks.push_back(std::move(task));
    if (q.drainPosted) return;
    if (!q.pump) q.pump = std::make_unique<Pump>();
    q.drainPosted = true;
    QCoreApplication::postEvent(q.pump.get(), new QEvent(drainEventType()), Qt::HighEventPriority);
}

void drainMicrotasks() {
    MicrotaskQueue& q = queue();
    while (!q.tasks.empty()) {
        std::function<void()> task = std::move(q.tasks.front());
        q.tasks.pop_front();
        runGuarded(task);
    }
}
