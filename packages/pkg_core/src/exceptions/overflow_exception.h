#pragma once
// A count or sum that left the 64-bit range; the message names what it was
// ("Sheet total of format 90x90 is out of range"), the stack where it happened.

#include "pkg_core/src/exceptions/qv_exception.h"

class OverflowException : public QVException {
public:
    explicit OverflowException(const QString& message) : QVException(message) {}
};
