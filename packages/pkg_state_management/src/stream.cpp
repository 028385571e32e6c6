#include "pkg_state_management/src/stream.h"

StreamSubscription::StreamSubscription(std::function<void()> onCancel, std::shared_ptr<void> state)
    : m_data(std::make_shared<Data>()) {
    // Filled in place: a moved or copied Data would cancel on its destruction.
    m_data->onCancel = std::move(onCancel);
    m_data->state = std::move(state);
}

void StreamSubscription::cancel() {
    if (!m_data) return;
    const auto onCancel = std::exchange(m_data->onCancel, nullptr);
    if (onCancel) onCancel();
    m_data->state.reset();
}

StreamSubscription::Data::~Data() {
    if (onCancel) runGuarded(std::exchange(onCancel, nullptr));
}
