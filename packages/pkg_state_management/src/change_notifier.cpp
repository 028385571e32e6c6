#include "pkg_state_management/src/change_notifier.h"

#include "pkg_state_management/src/uncaught_error.h"

#include <algorithm>

ChangeNotifier::ListenerId ChangeNotifier::addListener(std::function<void()> listener) {
    const ListenerId id = m_nextId++;
    m_listeners.push_back(std::make_shared<Entry>(Entry{id, std::move(listener)}));
    return id;
}

void ChangeNotifier::removeListener(ListenerId id) {
    auto it = std::find_if(m_listeners.begin(), m_listeners.end(), [id](const auto& e) { return e->id == id; });
    if (it == m_listeners.end()) return;
    (*it)->removed = true;
    m_listeners.erase(it);
}

void ChangeNotifier::notifyListeners() {
    // A snapshot, so the list may change underneath; touches no member after
    // the first call, since a listener may also drop the last owner of this.
    const auto snapshot = m_listeners;
    for (const auto& entry : snapshot) {
        if (!entry->removed) runGuarded(entry->listener);
    }
}

void ChangeNotifier::dispose() {
    for (const auto& entry : m_listeners) entry->removed = true;
    m_listeners.clear();
}
