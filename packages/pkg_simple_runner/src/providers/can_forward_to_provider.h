/*
 * Holds one flag, false at start, whose setter notifies listeners only when the value actually
 * changes.
 */
#pragma once

#include "pkg_state_management/src/qv_change_notifier.h"

class CanForwardToProvider : public QVChangeNotifier {
public:
    bool canForwardTo() const { return m_canForwardTo; }
    void setCanForwardTo(bool value) {
        if (m_canForwardTo == value) return;
        m_canForwardTo = value;
        notifyListeners();
    }

private:
    bool m_canForwardTo = false;
};
