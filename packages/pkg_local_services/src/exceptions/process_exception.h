/*
 * An exception for a command that could not be started; it keeps the program and arguments for
 * callers.
 */
#pragma once
// A command that could not be started (not found, not executable, bad interpreter).

#include "pkg_core/src/exceptions/qv_exception.h"

#include <QStringList>

class ProcessException : public QVException {
public:
    // Builds the message, for example from program uname, arguments -m and reason "not found":
    // "ProcessException: not found", then a line "  Command: uname -m".
    ProcessException(const QString& program, const QStringList& arguments, const QString& reason)
        : QVException(QStringLiteral("ProcessException: %1\n  Command: %2")
                          .arg(reason, QStringList(QStringList{program} + arguments).join(QLatin1Char(' ')))),
          m_program(program), m_arguments(arguments) {}

    const QString& program() const { return m_program; }
    const QStringList& arguments() const { return m_arguments; }

private:
    QString m_program;
    QStringList m_arguments;
};
