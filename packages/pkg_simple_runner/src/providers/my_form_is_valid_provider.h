#pragma once

#include "pkg_state_management/src/qv_change_notifier.h"

// Whether the form is complete; written by the program's doValidate.
class MyFormIsValidProvider : public QVChangeNotifier {
public:
    bool isValid() const { return m_valid; }
    // Notifies only on a change.
    void setValid(bool value) {
        if (m_valid == value) return;
        m_valid = value;
        notifyListeners();
    }

private:
    bool m_valid = false;
};
