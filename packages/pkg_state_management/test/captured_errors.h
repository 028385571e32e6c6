#pragma once
// Collects what reaches the uncaught-error handler during a test, and puts
// the previous handler back afterwards.

#include "pkg_state_management/src/uncaught_error.h"

#include <QStringList>

class CapturedErrors {
public:
    CapturedErrors()
        : m_previous(setUncaughtErrorHandler([this](std::exception_ptr e) { texts.append(errorText(e)); })) {}
    ~CapturedErrors() { setUncaughtErrorHandler(std::move(m_previous)); }
    CapturedErrors(const CapturedErrors&) = delete;
    CapturedErrors& operator=(const CapturedErrors&) = delete;

    QStringList texts;

private:
    UncaughtErrorHandler m_previous;
};
