/*
 * Dispatches events by the dynamic type held in a std::any. Hub maps each type_index to shared
 * entries, and fireAny schedules one microtask over a snapshot of that type's list. Cancelling a
 * subscription clears its entry's active flag and, while the hub lives, removes the entry.
 */
#include "pkg_simple_runner/src/events/event_bus.h"

#include "pkg_state_management/src/qv_microtask.h"
#include "pkg_state_management/src/uncaught_error.h"

#include <algorithm>

EventBus::EventBus() : m_hub(std::make_shared<Hub>()) {}

void EventBus::fireAny(const std::any& event) {
    if (!event.has_value()) return;
    const auto it = m_hub->listeners.find(std::type_index(event.type()));
    if (it == m_hub->listeners.end() || it->second.empty()) return;
    // Entries are copied by value, so subscriptions added during delivery miss this fire.
    // Cancelled ones are skipped through active.
    scheduleMicrotask([receivers = it->second, event] {
        for (const auto& entry : receivers) {
            // Each handler is guarded separately, so one that throws does not stop the rest.
            if (entry->active) runGuarded([&] { entry->deliver(event); });
        }
    });
}

StreamSubscription EventBus::Hub::subscribe(std::type_index type, std::function<void(const std::any&)> deliver) {
    auto entry = std::make_shared<Entry>(Entry{std::move(deliver)});
    listeners[type].push_back(entry);
    // Weak captures make a cancel harmless after the bus or the entry is gone.
    return StreamSubscription([weakHub = weak_from_this(), type, weakEntry = std::weak_ptr<Entry>(entry)] {
        const auto entry = weakEntry.lock();
        if (!entry) return;
        entry->active = false;
        if (const auto hub = weakHub.lock()) std::erase(hub->listeners[type], entry);
    });
}
