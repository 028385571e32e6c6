/*
 * Guards ChangeNotifier's notify so a disposed or unheard notifier sends nothing.
 */
#include "pkg_state_management/src/qv_change_notifier.h"

void QVChangeNotifier::notifyListeners() {
    if (hasListeners() && !m_disposed) ChangeNotifier::notifyListeners();
}

void QVChangeNotifier::dispose() {
    m_disposed = true;
    ChangeNotifier::dispose();
}
