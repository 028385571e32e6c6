/*
 * Subscribes consumers to notifiers and removes each listener on destruction. Rebuild requests are
 * coalesced into one microtask, which is guarded against the consumer's deletion.
 */
#include "pkg_state_management/src/qv_consumer.h"

#include "pkg_state_management/src/qv_microtask.h"

detail::ConsumerBase::~ConsumerBase() {
    for (const auto& [notifier, id] : m_listening) notifier->removeListener(id);
}

void detail::ConsumerBase::listenToNotifier(std::shared_ptr<ChangeNotifier> notifier) {
    const auto id = notifier->addListener([this] { onChange(); });
    m_listening.emplace_back(std::move(notifier), id);
}

void detail::ConsumerBase::requestRebuild() {
    // A pending request already covers this notification.
    if (m_rebuildRequested) return;
    m_rebuildRequested = true;
    scheduleMicrotask([self = QPointer<ConsumerBase>(this)] {
        // The QPointer is null if the consumer was deleted before the microtask ran.
        if (!self) return;
        self->m_rebuildRequested = false;
        self->rebuild();
    });
}
