#pragma once

#include "pkg_state_management/src/qv_change_notifier.h"

// Whether a job runs.
class BusyProvider : public QVChangeNotifier {
public:
    bool isBusy() const { return m_busy; }
    bool isNotBusy() const { return !m_busy; }
    // Notifies only on a change.
    void setBusy(bool value) {
        if (m_busy == value) return;
        m_busy = value;
        notifyListeners();
    }

private:
    bool m_busy = false;
};
