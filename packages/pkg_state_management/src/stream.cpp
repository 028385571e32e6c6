#include "pkg_state_management/src/stream.h"

StreamSubscription::StreamSubscription(std::function<void()> onCancel, std::shared_ptr<void> state)
    : m_data(std::make_shared<Data>(Data{std::move(onCancel), std::move(state)})) {}

void StreamSubscription::cancel() {
    if (!m_data) return;
    const auto onCancel = std::exchange(m_data->onCancel, nullptr);
    if (onCancel) onCancel();
    m_data->state.reset();
}
