#include "pkg_simple_runner/src/events/message_port.h"

#include "pkg_simple_runner/src/events/worker_message.h"
#include "pkg_state_management/src/qv_microtask.h"
#include "pkg_state_management/src/uncaught_error.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>

#include <algorithm>
#include <deque>
#include <vector>

namespace {

// Messages are handed over in batches, batch after batch for at most
// kTurnBudget per event; the rest follow in a later event, so a flood of
// messages never keeps the thread from its other events (input, painting)
// for long, and the window is not repainted after every few hundred lines.
// Batches are small so that the budget holds when each message is slow (a
// worker flooding the channel makes the allocator slow for this thread too).
constexpr size_t kBatch = 32;
constexpr qint64 kTurnBudgetMs = 4;

QEvent::Type wakeEventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

} // namespace

namespace detail {

class PortReceiver;

// The part both threads touch; everything in it is guarded by mutex.
struct PortChannel {
    QMutex mutex;
    std::deque<WorkerMessage> inbox;
    bool closed = false;
    bool wakePosted = false;
    PortReceiver* receiver = nullptr; // valid while not closed

    void postWake();
};

// Owning-thread side.
struct ReceivePortState : std::enable_shared_from_this<ReceivePortState> {
    std::shared_ptr<PortChannel> channel = std::make_shared<PortChannel>();
    ReceivePort::Handler handler;
    // Taken from the inbox, not yet handed over. Kept here rather than in a
    // local batch: a handler that spins an event loop delivers the rest of
    // it first, so nothing newer overtakes it.
    std::deque<WorkerMessage> taken;
    std::unique_ptr<PortReceiver> receiver;
    int delivering = 0;
    bool closed = false;

    // Returns true when messages are left over.
    bool deliver(size_t max);
    void close();
};

class PortReceiver final : public QObject {
public:
    explicit PortReceiver(std::weak_ptr<ReceivePortState> state) : m_state(std::move(state)) {}

    bool event(QEvent* e) override {
        if (e->type() != wakeEventType()) return QObject::event(e);
        if (const auto state = m_state.lock()) {
            QElapsedTimer turn;
            turn.start();
            bool more = state->deliver(kBatch);
            while (more && !turn.hasExpired(kTurnBudgetMs)) more = state->deliver(kBatch);
            if (more) {
                QMutexLocker lock(&state->channel->mutex);
                if (!state->channel->closed) state->channel->postWake();
            }
        }
        return true;
    }

private:
    std::weak_ptr<ReceivePortState> m_state;
};

void PortChannel::postWake() {
    wakePosted = true;
    QCoreApplication::postEvent(receiver, new QEvent(wakeEventType()));
}

bool ReceivePortState::deliver(size_t max) {
    const auto self = shared_from_this(); // a handler may drop the port
    {
        QMutexLocker lock(&channel->mutex);
        if (!handler || closed) {
            channel->wakePosted = false;
            return false;
        }
        const size_t n = std::min(max, channel->inbox.size());
        for (size_t i = 0; i < n; ++i) {
            taken.push_back(std::move(channel->inbox.front()));
            channel->inbox.pop_front();
        }
        if (channel->inbox.empty()) channel->wakePosted = false;
    }
    ++delivering;
    while (!taken.empty() && !closed && handler) {
        const WorkerMessage message = std::move(taken.front());
        taken.pop_front();
        const ReceivePort::Handler h = handler; // may be replaced while it runs
        runGuarded([&] { h(message); });
        drainMicrotasks();
    }
    --delivering;
    if (closed && delivering == 0 && receiver) receiver.release()->deleteLater();
    QMutexLocker lock(&channel->mutex);
    return !closed && (!taken.empty() || !channel->inbox.empty());
}

void ReceivePortState::close() {
    if (closed) return;
    closed = true;
    {
        QMutexLocker lock(&channel->mutex);
        channel->closed = true;
        channel->inbox.clear();
        channel->receiver = nullptr;
    }
    taken.clear();
    handler = nullptr;
    // Not from inside its own event: then it goes once the delivery is over.
    if (delivering == 0) receiver.reset();
}

} // namespace detail

namespace {

std::vector<std::weak_ptr<detail::ReceivePortState>>& portsOfThisThread() {
    thread_local std::vector<std::weak_ptr<detail::ReceivePortState>> ports;
    return ports;
}

} // namespace

void SendPort::send(const WorkerMessage& message) const {
    if (!m_channel) return;
    QMutexLocker lock(&m_channel->mutex);
    if (m_channel->closed) return;
    m_channel->inbox.push_back(message);
    if (!m_channel->wakePosted) m_channel->postWake();
}

bool SendPort::isOpen() const {
    if (!m_channel) return false;
    QMutexLocker lock(&m_channel->mutex);
    return !m_channel->closed;
}

ReceivePort::ReceivePort() : m_state(std::make_shared<detail::ReceivePortState>()) {
    m_state->receiver = std::make_unique<detail::PortReceiver>(m_state);
    m_state->channel->receiver = m_state->receiver.get();
    auto& ports = portsOfThisThread();
    std::erase_if(ports, [](const auto& w) { return w.expired(); });
    ports.push_back(m_state);
}

ReceivePort::~ReceivePort() { close(); }

SendPort ReceivePort::sendPort() const { return SendPort(m_state->channel); }

void ReceivePort::listen(Handler handler) {
    if (m_state->closed) return;
    m_state->handler = std::move(handler);
    QMutexLocker lock(&m_state->channel->mutex);
    if ((!m_state->taken.empty() || !m_state->channel->inbox.empty()) && !m_state->channel->wakePosted)
        m_state->channel->postWake();
}

void ReceivePort::close() { m_state->close(); }

bool ReceivePort::isClosed() const { return m_state->closed; }

void ReceivePort::deliverPending() {
    while (m_state->deliver(kBatch)) {
    }
}

void ReceivePort::deliverPendingOnThisThread() {
    const auto ports = portsOfThisThread(); // a handler may open or close ports
    for (const auto& weak : ports) {
        if (const auto state = weak.lock()) {
            while (state->deliver(kBatch)) {
            }
        }
    }
}
