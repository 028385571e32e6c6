#pragma once
// QVThrottler<T>: at most a first and a last event per 100 ms window. An
// event with no window open passes at once and opens one; the newest event
// seen during the window passes when it ends, 100 ms after it opened.

#include "pkg_rate_limit/src/qv_debouncer.h"

template <typename T>
class QVThrottler : public StreamTransformer<T, T> {
public:
    explicit QVThrottler(TimerFactory timers = {})
        : m_debounce(std::chrono::milliseconds(100), std::chrono::milliseconds(100), true, true, std::move(timers)) {}

    Stream<T> bind(Stream<T> source) const override { return m_debounce.bind(std::move(source)); }

private:
    QVDebouncer<T> m_debounce;
};
