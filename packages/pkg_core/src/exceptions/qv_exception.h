#pragma once
// Base of the program's exceptions: carries its message text and the stack
// of the place where it was made, for the log and the error-report mail.

#include <QString>
#include <exception>
#include <string>

class QVException : public std::exception {
public:
    explicit QVException(QString message);

    const char* what() const noexcept override { return m_what.c_str(); }
    const QString& message() const { return m_message; }
    // One frame per line, innermost first.
    const QString& stackTrace() const { return m_stackTrace; }

    // The stack of the caller, in the same form.
    static QString currentStackTrace(int skipFrames = 0);

protected:
    struct WithoutStack {};
    // For failures of the world outside (a file gone, no permission): their
    // message says it all, and a stack would only bury it.
    QVException(QString message, WithoutStack);

private:
    QString m_message;
    std::string m_what;
    QString m_stackTrace;
};
