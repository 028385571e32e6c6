/*
 * Records the navigator widget as the process-wide key's context and makes it the provider root.
 */
#include "pkg_core_ui/src/navigation/navigator_key.h"

#include "pkg_state_management/src/qv_provider_scope.h"

void NavigatorKey::attach(QWidget* navigator) {
    m_context = navigator;
    QVProviderScope::setRoot(navigator);
}
NavigatorKey& navigatorKey() {
    static NavigatorKey key;
    return key;
}
