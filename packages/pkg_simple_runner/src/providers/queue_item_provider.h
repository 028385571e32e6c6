#pragma once
// One queued job: its form state and the error and warning records of its run.

#include "pkg_core_ui/src/vo/qv_log_info.h"
#include "pkg_simple_runner/src/providers/form_parameters_provider.h"
#include "pkg_state_management/src/qv_change_notifier.h"

#include <QString>
#include <memory>
#include <vector>

class QueueItemProvider : public QVChangeNotifier {
public:
    explicit QueueItemProvider(std::shared_ptr<FormParametersProvider> parameters)
        : m_parameters(std::move(parameters)) {}

    const std::shared_ptr<FormParametersProvider>& parameters() const { return m_parameters; }
    const std::vector<QVLogInfo>& warnings() const { return m_warnings; }
    const std::vector<QVLogInfo>& errors() const { return m_errors; }
    // Free text about the item; the shell does not read it.
    QString note;

    // Replace the contents of the list (the list itself stays) and always notify.
    void setWarnings(const std::vector<QVLogInfo>& warnings) {
        m_warnings.assign(warnings.begin(), warnings.end());
        notifyListeners();
    }
    void setErrors(const std::vector<QVLogInfo>& errors) {
        m_errors.assign(errors.begin(), errors.end());
        notifyListeners();
    }

private:
    std::shared_ptr<FormParametersProvider> m_parameters;
    std::vector<QVLogInfo> m_warnings;
    std::vector<QVLogInfo> m_errors;
};
