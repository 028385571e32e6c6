#pragma once
// Call tracing at INFO: "Class.method" and, when given, "(message)".

#include "pkg_core/src/utils/logger.h"

#include <QString>
#include <optional>

class QVTracerMixin {
public:
    // callerSignature is the compiler's __PRETTY_FUNCTION__ of the caller; use QV_TRACE.
    static void trace(const Logger& logger, const char* callerSignature,
                      const std::optional<QString>& message = std::nullopt);
    // "void ns::QVLocaleModel::initLocale(int)" -> "QVLocaleModel.initLocale"
    static QString contextOfApp(const QString& callerSignature);
};

#define QV_TRACE(logger, ...) QVTracerMixin::trace((logger), __PRETTY_FUNCTION__ __VA_OPT__(, ) __VA_ARGS__)
