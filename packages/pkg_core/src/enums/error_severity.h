/*
 * Names four severity levels and renders them as text, either short like "error" or qualified like
 * "ErrorSeverity.error".
 */
#pragma once

#include <QString>

enum class ErrorSeverity { error, warning, info, ok };

namespace ErrorSeverityInfo {

inline QString name(ErrorSeverity s) {
    switch (s) {
    case ErrorSeverity::error: return QStringLiteral("error");
    case ErrorSeverity::warning: return QStringLiteral("warning");
    case ErrorSeverity::info: return QStringLiteral("info");
    // ok breaks to the shared return, which also answers for any value outside the four
    // enumerators.
    case ErrorSeverity::ok: break;
    }
    return QStringLiteral("ok");
}

inline QString toString(ErrorSeverity s) { return QStringLiteral("ErrorSeverity.") + name(s); }

} // namespace ErrorSeverityInfo
