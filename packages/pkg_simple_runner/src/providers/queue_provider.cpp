/*
 * Keeps the queued items in insertion order. add always notifies, and clear notifies only when it
 * removed something. The error and warning setters look up the item by its form state's id and do
 * nothing when no item matches.
 */
#include "pkg_simple_runner/src/providers/queue_provider.h"

void QueueProvider::add(std::shared_ptr<QueueItemProvider> item) {
    m_items.push_back(std::move(item));
    notifyListeners();
}

void QueueProvider::clear() {
    if (m_items.empty()) return;
    m_items.clear();
    notifyListeners();
}

QueueItemProvider* QueueProvider::itemOf(const FormParametersProvider& formState) const {
    for (const auto& item : m_items) {
        // Items without parameters are skipped, and the first matching id wins.
        if (item->parameters() && item->parameters()->id() == formState.id()) return item.get();
    }
    return nullptr;
}

void QueueProvider::setErrors(const FormParametersProvider& formState, const std::vector<QVLogInfo>& errors) {
    if (QueueItemProvider* item = itemOf(formState)) item->setErrors(errors);
}

void QueueProvider::setWarnings(const FormParametersProvider& formState, const std::vector<QVLogInfo>& warnings) {
    if (QueueItemProvider* item = itemOf(formState)) item->setWarnings(warnings);
}
