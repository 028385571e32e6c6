/*
 * Disposes a provider's value only when the flag is set; errors, even from logging, never leave
 * this noexcept method.
 */
#include "pkg_state_management/src/qv_provider.h"

#include "pkg_core/src/utils/logger.h"
#include "pkg_state_management/src/uncaught_error.h"

void QVProviderBase::disposeValue(ChangeNotifier* value) noexcept {
    if (!m_dispose || !value) return;
    try {
        value->dispose();
    } catch (...) {
        try {
            Logger::get(QStringLiteral("QVProvider")).severe(errorText(std::current_exception()));
        } catch (...) {
        }
    }
}
