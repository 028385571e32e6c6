/*
 * Exception with an optional detail; its message is "NotImplementedException: message=" plus the
 * detail, or "null" without one, and a stack is captured.
 */
#pragma once

#include "pkg_core/src/exceptions/qv_exception.h"

#include <optional>

class NotImplementedException : public QVException {
public:
    explicit NotImplementedException(std::optional<QString> message = std::nullopt)
        : QVException(QStringLiteral("NotImplementedException: message=") + message.value_or(QStringLiteral("null"))),
          m_detail(std::move(message)) {}

    /* Stays empty when no message was given. */
    const std::optional<QString>& detail() const { return m_detail; }
    QString toString() const { return QVException::message(); }

private:
    std::optional<QString> m_detail;
};
