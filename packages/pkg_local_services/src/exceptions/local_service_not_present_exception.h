#pragma once
// A required local tool (or volume) is missing; the message is its install hint,
// or the gathered hints of every missing tool.

#include "pkg_core/src/exceptions/qv_exception.h"

class LocalServiceNotPresentException : public QVException {
public:
    explicit LocalServiceNotPresentException(QString message) : QVException(std::move(message)) {}
};
