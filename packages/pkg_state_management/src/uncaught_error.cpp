/*
 * Keeps one error handler per thread and sends each reported exception to it. When no handler is
 * set, or the handler itself throws, the error goes to stderr instead. errorText rethrows the
 * stored exception to choose a message by its type. writeToStderr builds its line from that
 * message and adds the stack trace when the error is a QVException.
 */
#include "pkg_state_management/src/uncaught_error.h"

#include "pkg_core/src/exceptions/qv_exception.h"

#include <cstdio>

namespace {

UncaughtErrorHandler& currentHandler() {
    // thread_local gives each thread its own handler. It starts as an empty std::function, which
    // reportUncaughtError treats as the stderr default.
    thread_local UncaughtErrorHandler handler;
    return handler;
}

void writeToStderr(const std::exception_ptr& error) noexcept {
    try {
        QString text = QStringLiteral("Uncaught error: ") + errorText(error) + QLatin1Char('\n');
        try {
            if (error) std::rethrow_exception(error);
        } catch (const QVException& e) {
            text += e.stackTrace();
        } catch (...) {
        }
        std::fputs(text.toLocal8Bit().constData(), stderr);
    } catch (...) {
        std::fputs("Uncaught error\n", stderr);
    }
}

} // namespace

UncaughtErrorHandler setUncaughtErrorHandler(UncaughtErrorHandler handler) {
    return std::exchange(currentHandler(), std::move(handler));
}

void reportUncaughtError(std::exception_ptr error) noexcept {
    const UncaughtErrorHandler& handler = currentHandler();
    if (!handler) {
        writeToStderr(error);
        return;
    }
    try {
        handler(error);
    } catch (...) {
        writeToStderr(error);
        // Writes both the original error and the one the handler threw.
        writeToStderr(std::current_exception());
    }
}

QString errorText(const std::exception_ptr& error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const QVException& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("Unknown error");
}
