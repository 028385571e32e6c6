#pragma once
// Message channels between threads.
//
// A ReceivePort belongs to the thread that made it and delivers the messages
// sent to it on that thread's event loop, in the order each sender sent them,
// each followed by the thread's microtasks (as if every message were an event
// of its own). Messages that arrive before listen() wait for the listener.
// Its SendPort is a cheap copyable handle usable from any thread; send never
// blocks, and a send on a closed channel (or an unset SendPort) is dropped.
//
// deliverPending() hands over at once what has arrived; a thread whose event
// loop is busy with a job (the background worker) uses it at its wait points
// through BackgroundWorker::waitPoint().

#include <QtGlobal>

#include <functional>
#include <memory>

struct WorkerMessage;

namespace detail {
struct PortChannel;
struct ReceivePortState;
} // namespace detail

class SendPort {
public:
    SendPort() = default;

    void send(const WorkerMessage& message) const;
    bool isSet() const { return m_channel != nullptr; }
    // False once the receiving side has closed (and for an unset port).
    bool isOpen() const;

    friend bool operator==(const SendPort& a, const SendPort& b) { return a.m_channel == b.m_channel; }

private:
    friend class ReceivePort;
    explicit SendPort(std::shared_ptr<detail::PortChannel> channel) : m_channel(std::move(channel)) {}

    std::shared_ptr<detail::PortChannel> m_channel;
};

class ReceivePort {
public:
    using Handler = std::function<void(const WorkerMessage& message)>;

    ReceivePort();
    // Closes the port. Only on the owning thread.
    ~ReceivePort();
    ReceivePort(const ReceivePort&) = delete;
    ReceivePort& operator=(const ReceivePort&) = delete;

    SendPort sendPort() const;

    // One listener at a time; a later call replaces it. What the handler
    // throws is reported (uncaught_error.h), never passed on.
    void listen(Handler handler);
    // Drops what has not been delivered; later sends are dropped too.
    void close();
    bool isClosed() const;

    // Delivers now, in order, every message that has arrived so far.
    void deliverPending();

    // Delivers what has arrived on every open port of the calling thread.
    static void deliverPendingOnThisThread();

private:
    std::shared_ptr<detail::ReceivePortState> m_state;
};
