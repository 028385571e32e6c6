#pragma once
// The in-process event bus of the user-interface thread. fire() hands an event
// to the listeners of exactly its type that are subscribed at that moment, in
// a later microtask (one per fire, in the order fired), so handlers run after
// the caller's current work and before the next channel message is handled.
// Belongs to the thread that made it.

#include "pkg_state_management/src/stream.h"

#include <QObject>
#include <QPointer>

#include <any>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

class EventBus {
private:
    struct Hub : std::enable_shared_from_this<Hub> {
        struct Entry {
            std::function<void(const std::any&)> deliver;
            bool active = true;
        };
        std::unordered_map<std::type_index, std::vector<std::shared_ptr<Entry>>> listeners;

        StreamSubscription subscribe(std::type_index type, std::function<void(const std::any&)> deliver);
    };

public:
    EventBus();
    EventBus(const EventBus&) = delete;
    EventBus& operator=(const EventBus&) = delete;

    template <typename T>
    void fire(const T& event) {
        fireAny(std::any(event));
    }
    // Dispatches by the held value's type.
    void fireAny(const std::any& event);

    // The events of type T, from subscription on. Cancel the subscription to stop.
    template <typename T>
    Stream<T> on() {
        return Stream<T>([weak = std::weak_ptr<Hub>(m_hub)](StreamListener<T> listener) {
            const auto hub = weak.lock();
            if (!hub) return StreamSubscription();
            auto onData = std::move(listener.onData);
            return hub->subscribe(typeid(T), [onData](const std::any& event) {
                if (onData) onData(*std::any_cast<T>(&event));
            });
        });
    }

    // Like on<T>().listen(handler), but nothing is delivered once owner is gone.
    template <typename T>
    StreamSubscription listen(QObject* owner, std::function<void(const T&)> handler) {
        return on<T>().listen([guard = QPointer<QObject>(owner), handler = std::move(handler)](const T& event) {
            if (guard) handler(event);
        });
    }

private:
    std::shared_ptr<Hub> m_hub;
};

