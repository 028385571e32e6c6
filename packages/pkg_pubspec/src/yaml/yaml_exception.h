#pragma once

#include "pkg_core/src/exceptions/qv_exception.h"

// A text that is no single YAML document, or a value the writer cannot write.
class YamlException : public QVException {
public:
    explicit YamlException(const QString& message) : QVException(QStringLiteral("YamlException: ") + message) {}
};

// A YAML value of another kind than the reader asked for.
class YamlTypeError : public QVException {
public:
    explicit YamlTypeError(const QString& message) : QVException(QStringLiteral("TypeError: ") + message) {}
};
