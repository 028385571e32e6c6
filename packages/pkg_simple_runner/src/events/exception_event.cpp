/*
 * Classifies an exception_ptr by rethrowing it inside try and matching the catch clauses in order.
 */
#include "pkg_simple_runner/src/events/exception_event.h"

#include "pkg_core/src/exceptions/qv_exception.h"

ExceptionEvent ExceptionEvent::from(const std::exception_ptr& error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const QVException& e) {
        std::optional<QString> stack;
        if (!e.stackTrace().isEmpty()) stack = e.stackTrace();
        return {true, e.message(), stack};
    } catch (const std::exception& e) {
        return {true, QString::fromUtf8(e.what()), std::nullopt};
    } catch (const QString& text) {
        return {false, text, std::nullopt};
    } catch (...) {
    }
    // Reached for a null error, which throws nothing, and for any thrown type not caught above.
    return {false, QStringLiteral("Unknown error"), std::nullopt};
}
