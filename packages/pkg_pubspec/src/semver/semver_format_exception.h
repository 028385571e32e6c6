#pragma once

#include "pkg_core/src/exceptions/qv_exception.h"

// A text that is no semantic version or version constraint.
class SemverFormatException : public QVException {
public:
    explicit SemverFormatException(const QString& message)
        : QVException(QStringLiteral("FormatException: ") + message) {}
};
