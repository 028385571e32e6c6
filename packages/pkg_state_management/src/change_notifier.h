#pragma once
// The basic observable: a list of listeners that notifyListeners calls in the
// order they were added. A listener may add or remove listeners (itself
// included) while being called: a removed listener that has not been reached
// yet is skipped, an added one first hears the next notification. A listener
// that throws is reported (uncaught_error.h) and the others still run.

#include <QtGlobal>

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class ChangeNotifier {
public:
    using ListenerId = quint64;

    ChangeNotifier() = default;
    ChangeNotifier(const ChangeNotifier&) = delete;
    ChangeNotifier& operator=(const ChangeNotifier&) = delete;
    virtual ~ChangeNotifier() = default;

    // Returns the id that removes this registration again.
    ListenerId addListener(std::function<void()> listener);
    // An unknown or already removed id is ignored.
    void removeListener(ListenerId id);
    bool hasListeners() const { return !m_listeners.empty(); }

    virtual void notifyListeners();
    // Drops every listener.
    virtual void dispose();

private:
    struct Entry {
        ListenerId id;
        std::function<void()> listener;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> m_listeners;
    ListenerId m_nextId = 1;
};

// value as a ChangeNotifier when its dynamic type is one, else nullptr.
template <typename T>
ChangeNotifier* asChangeNotifier(T* value) {
    if constexpr (std::is_base_of_v<ChangeNotifier, T>) {
        return value;
    } else if constexpr (std::is_polymorphic_v<T>) {
        return dynamic_cast<ChangeNotifier*>(value);
    } else {
        return nullptr;
    }
}
