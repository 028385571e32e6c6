#pragma once
// Jobs waiting to run. The shell only clears it and hands a finished run's
// errors and warnings to the matching item.

#include "pkg_simple_runner/src/providers/queue_item_provider.h"
#include "pkg_state_management/src/qv_change_notifier.h"

#include <memory>
#include <vector>

class QueueProvider : public QVChangeNotifier {
public:
    bool flag = false;

    const std::vector<std::shared_ptr<QueueItemProvider>>& items() const { return m_items; }
    bool isEmpty() const { return m_items.empty(); }
    void add(std::shared_ptr<QueueItemProvider> item);

    // Notifies only when there were items.
    void clear();
    // Hand the records to the first item whose form state has formState's id.
    void setErrors(const FormParametersProvider& formState, const std::vector<QVLogInfo>& errors);
    void setWarnings(const FormParametersProvider& formState, const std::vector<QVLogInfo>& warnings);

private:
    QueueItemProvider* itemOf(const FormParametersProvider& formState) const;

    std::vector<std::shared_ptr<QueueItemProvider>> m_items;
};
