#pragma once
// Where errors go that no caller can catch: microtasks, timer callbacks,
// change listeners, widget mounting. Nothing may cross the Qt event loop, so
// every such entry point catches and reports here. The handler is per thread;
// the shell replaces the one of the user-interface thread at start-up.

#include <QString>
#include <exception>
#include <functional>

using UncaughtErrorHandler = std::function<void(std::exception_ptr error)>;

// Installs the calling thread's handler and returns the previous one. An empty
// handler restores the default, which writes the error and its stack to stderr.
UncaughtErrorHandler setUncaughtErrorHandler(UncaughtErrorHandler handler);

// Hands the error to the calling thread's handler. A handler that throws is
// written to stderr instead.
void reportUncaughtError(std::exception_ptr error) noexcept;

// The message of an error: QVException::message(), what(), or "Unknown error".
QString errorText(const std::exception_ptr& error);

// Runs fn; whatever it throws is reported, not passed on.
template <typename F>
void runGuarded(F&& fn) noexcept {
    try {
        fn();
    } catch (...) {
        reportUncaughtError(std::current_exception());
    }
}
