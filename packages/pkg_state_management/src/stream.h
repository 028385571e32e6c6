#pragma once
// Streams: asynchronous sequences of events (data, errors, done) on the
// owning thread's event loop.
//
// - Stream<T> is a recipe for a subscription: listen() starts one and returns
//   a StreamSubscription whose cancel() stops delivery. Delivery also stops
//   when the last copy of that handle is dropped, for every kind of stream
//   alike, so a subscription held by its owner ends with it; a discarded
//   handle is a compile-time warning. Streams are cheap handles and may be
//   copied.
// - StreamController<T> is a source with one listener at most. Events added
//   while nobody listens are dropped, never kept for a later listener. An
//   asynchronous controller delivers each event from a microtask, a
//   synchronous one before add() returns.
// - asBroadcastStream() lets any number of listeners share one subscription
//   to the source, taken when the first listener comes and kept after the
//   last one goes; events nobody listens to are dropped.
// - A StreamTransformer turns a stream into another (see the debouncer).
//
// A listener with cancelOnError stops receiving anything after its first
// error. Everything here belongs to the thread that made it.

#include "pkg_core/src/exceptions/qv_exception.h"
#include "pkg_state_management/src/qv_microtask.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

class [[nodiscard("dropping the subscription ends its delivery")]] StreamSubscription {
public:
    StreamSubscription() = default;
    // onCancel runs at the first cancel(), or when the last copy of this
    // handle goes; state (the subscription's own machinery) is kept alive
    // until then.
    explicit StreamSubscription(std::function<void()> onCancel, std::shared_ptr<void> state = nullptr);

    void cancel();

private:
    struct Data {
        std::function<void()> onCancel;
        std::shared_ptr<void> state;
        ~Data();
    };
    std::shared_ptr<Data> m_data;
};

template <typename T>
struct StreamListener {
    // Every member has its own initialiser, so a listener may name only the
    // handlers it needs.
    std::function<void(const T&)> onData{};
    std::function<void(std::exception_ptr)> onError{};
    std::function<void()> onDone{};
    bool cancelOnError = false;
};

template <typename S, typename T>
class StreamTransformer;

template <typename T>
class Stream {
public:
    using Subscribe = std::function<StreamSubscription(StreamListener<T> listener)>;

    explicit Stream(Subscribe subscribe) : m_subscribe(std::move(subscribe)) {}

    StreamSubscription listen(StreamListener<T> listener) const { return m_subscribe(std::move(listener)); }
    StreamSubscription listen(std::function<void(const T&)> onData) const {
        return listen(StreamListener<T>{.onData = std::move(onData)});
    }

    template <typename U>
    Stream<U> transform(const StreamTransformer<T, U>& transformer) const {
        return transformer.bind(*this);
    }

    Stream<T> asBroadcastStream() const;

private:
    Subscribe m_subscribe;
};

template <typename S, typename T>
class StreamTransformer {
public:
    virtual ~StreamTransformer() = default;
    virtual Stream<T> bind(Stream<S> source) const = 0;
};

template <typename T>
class StreamController {
public:
    explicit StreamController(bool sync = false) : m_state(std::make_shared<State>()) { m_state->sync = sync; }
    StreamController(const StreamController&) = delete;
    StreamController& operator=(const StreamController&) = delete;

    // Can be listened to once. Once the controller is gone it stays silent.
    Stream<T> stream() const;
    bool hasListener() const { return m_state->listener != nullptr; }

    void add(const T& value) {
        throwIfClosed();
        post(m_state, [value](State&, StreamListener<T>& l) {
            if (l.onData) l.onData(value);
        });
    }
    void addError(std::exception_ptr error) {
        throwIfClosed();
        post(m_state, [error](State& s, StreamListener<T>& l) {
            if (l.cancelOnError) s.listener.reset();
            if (l.onError) l.onError(error);
        });
    }
    void close() {
        if (m_state->closed) return;
        m_state->closed = true;
        post(m_state, finish);
    }

private:
    struct State {
        std::shared_ptr<StreamListener<T>> listener;
        bool listened = false;
        bool closed = false;
        bool sync = false;
    };

    static void finish(State& s, StreamListener<T>& l) {
        s.listener.reset();
        if (l.onDone) l.onDone();
    }

    // Delivers event to the current listener, now or from a microtask.
    template <typename Event>
    static void post(const std::shared_ptr<State>& state, Event event) {
        if (!state->listener) return;
        auto deliver = [weak = std::weak_ptr<State>(state), event] {
            const auto s = weak.lock();
            if (!s) return;
            // Held here: the listener may cancel while it runs.
            const auto listener = s->listener;
            if (listener) event(*s, *listener);
        };
        if (state->sync) deliver();
        else scheduleMicrotask(std::move(deliver));
    }

    void throwIfClosed() const {
        if (m_state->closed) throw QVException(QStringLiteral("Cannot add event after closing"));
    }

    std::shared_ptr<State> m_state;
};

template <typename T>
Stream<T> StreamController<T>::stream() const {
    return Stream<T>([weak = std::weak_ptr<State>(m_state)](StreamListener<T> listener) {
        const auto state = weak.lock();
        if (!state) return StreamSubscription();
        if (state->listened) throw QVException(QStringLiteral("Stream has already been listened to."));
        state->listened = true;
        state->listener = std::make_shared<StreamListener<T>>(std::move(listener));
        if (state->closed) post(state, finish);
        return StreamSubscription([weak] {
            if (const auto s = weak.lock()) s->listener.reset();
        });
    });
}

namespace detail {

// The shared state behind asBroadcastStream().
template <typename T>
struct BroadcastHub {
    struct Entry {
        StreamListener<T> listener;
        bool active = true;
    };

    Stream<T> source;
    StreamSubscription sourceSubscription{};
    bool sourceListened = false;
    bool done = false;
    std::vector<std::shared_ptr<Entry>> entries{};

    void remove(const std::shared_ptr<Entry>& entry) {
        entry->active = false;
        std::erase(entries, entry);
    }
    // Over a snapshot: listeners may come and go meanwhile.
    template <typename F>
    void forEach(F f) {
        const auto snapshot = entries;
        for (const auto& e : snapshot) {
            if (e->active) f(e);
        }
    }

    static StreamListener<T> sourceListener(std::weak_ptr<BroadcastHub> weakHub) {
        return {
            .onData =
                [weakHub](const T& value) {
                    if (const auto h = weakHub.lock()) h->forEach([&](const auto& e) {
                        if (e->listener.onData) e->listener.onData(value);
                    });
                },
            .onError =
                [weakHub](std::exception_ptr error) {
                    if (const auto h = weakHub.lock()) h->forEach([&](const auto& e) {
                        if (e->listener.cancelOnError) h->remove(e);
                        if (e->listener.onError) e->listener.onError(error);
                    });
                },
            .onDone =
                [weakHub] {
                    const auto h = weakHub.lock();
                    if (!h) return;
                    h->done = true;
                    h->forEach([&](const auto& e) {
                        h->remove(e);
                        if (e->listener.onDone) e->listener.onDone();
                    });
                },
        };
    }
};

} // namespace detail

template <typename T>
Stream<T> Stream<T>::asBroadcastStream() const {
    using Hub = detail::BroadcastHub<T>;
    auto hub = std::make_shared<Hub>(Hub{.source = *this});
    return Stream<T>([hub](StreamListener<T> listener) {
        if (hub->done) {
            if (listener.onDone) listener.onDone();
            return StreamSubscription();
        }
        auto entry = std::make_shared<typename Hub::Entry>(typename Hub::Entry{std::move(listener)});
        hub->entries.push_back(entry);
        if (!hub->sourceListened) {
            hub->sourceListened = true;
            hub->sourceSubscription = hub->source.listen(Hub::sourceListener(hub));
        }
        return StreamSubscription([weakHub = std::weak_ptr<Hub>(hub), weakEntry = std::weak_ptr(entry)] {
            const auto h = weakHub.lock();
            const auto e = weakEntry.lock();
            if (h && e) h->remove(e);
        });
    });
}
