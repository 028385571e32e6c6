/*
 * Runs one debounced subscription: source events enter through onData, onError and onDone, a
 * one-shot timer from the settings' factory marks the open window, and windowEnd hands on the held
 * closure when that timer fires. Once m_closed is set, by cancel, by an error under cancelOnError
 * or by closeOutput, every entry point does nothing.
 */
#include "pkg_rate_limit/src/qv_debouncer.h"

namespace detail {

void Debounce::onData(std::function<void()> pass) {
    if (m_closed) return;
    if (!m_window) {
        // The window opens first, so an event the emission itself causes
        // waits in it instead of leading again.
        openWindow();
        if (m_settings.leading) {
            m_waiting = false;
            m_pending = nullptr;
            pass();
            return;
        }
    } else if (!m_settings.maxWait) {
        // Without maxWait each event restarts the window: with wait 100 and events at 0, 50 and
        // 120, the end moves to 100, then 150, then 220, and the last event passes at 220.
        openWindow();
    }
    m_pending = std::move(pass);
    m_waiting = true;
}

void Debounce::onError(std::exception_ptr error) {
    if (m_closed) return;
    if (m_output.cancelOnError) {
        m_window.reset();
        m_waiting = false;
        m_pending = nullptr;
        m_closed = true;
        m_source.cancel();
    }
    if (m_output.onError) m_output.onError(error);
}

void Debounce::onDone() {
    if (m_closed) return;
    m_sourceDone = true;
    if (!m_window) closeOutput();
}

void Debounce::cancel() {
    m_closed = true;
    m_window.reset();
    m_pending = nullptr;
    m_source.cancel();
}

void Debounce::openWindow() {
    // The timer holds only a weak pointer, so a timer that fires after this object is gone does
    // nothing.
    m_window = m_settings.timers(m_settings.wait, [weak = weak_from_this()] {
        if (const auto d = weak.lock()) d->windowEnd();
    });
}

void Debounce::windowEnd() {
    m_window.reset();
    const auto pending = std::exchange(m_pending, nullptr);
    const bool passOn = std::exchange(m_waiting, false) && m_settings.trailing && !m_closed;
    if (passOn) pending();
    // The emission may have caused a new event, which opened a fresh window; the output then stays
    // open until that window ends too.
    if (m_sourceDone && !m_window) closeOutput();
}

void Debounce::closeOutput() {
    if (m_closed) return;
    m_closed = true;
    if (m_output.onDone) m_output.onDone();
}

} // namespace detail
