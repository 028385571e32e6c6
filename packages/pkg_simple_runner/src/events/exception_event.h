#pragma once
// An error or exception to be shown in the live log, as a plain value: what
// crosses threads is its text, never the thrown object.

#include <QString>
#include <exception>
#include <optional>

struct ExceptionEvent {
    // False for a thrown value that is no exception object (a thrown text);
    // message then holds its text form.
    bool isException = true;
    QString message{};
    // The stack as text, one frame per line; unset when it carried none.
    std::optional<QString> stackTrace{};

    // From a caught exception: a QVException keeps its stack, a
    // std::exception its what(), a thrown QString is its own text.
    static ExceptionEvent from(const std::exception_ptr& error);
};
