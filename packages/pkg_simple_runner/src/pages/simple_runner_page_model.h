#pragma once
// The progress of the running job, shown by the progress box of the runner
// page. Setters notify only when the stored value changes.

#include "pkg_state_management/src/qv_change_notifier.h"

#include <QString>
#include <optional>

class SimpleRunnerPageModel : public QVChangeNotifier {
public:
    int current() const { return m_current; }
    int total() const { return m_total; }
    int currentSecondary() const { return m_currentSecondary; }
    int totalSecondary() const { return m_totalSecondary; }
    const std::optional<QString>& message() const { return m_message; }

    void setCurrent(int value);
    // Never below 1.
    void setTotal(int value);
    void setCurrentSecondary(int value);
    void setTotalSecondary(int value);
    void setMessage(std::optional<QString> value);

private:
    int m_current = 1;
    int m_total = 1;
    int m_currentSecondary = 1;
    int m_totalSecondary = 1;
    std::optional<QString> m_message;
};
