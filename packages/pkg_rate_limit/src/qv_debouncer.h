#pragma once
// QVDebouncer<T>: a stream transformer that thins out a fast stream.
//
// An event that arrives while no window is open opens one of length wait and,
// with leading, is passed on at once. Later events in the window replace the
// pending one; without maxWait each also moves the window's end to wait after
// it (a plain debounce), with maxWait the window keeps its end (throttling).
// When the window ends, a pending event is passed on (with trailing) and no
// window is open until the next event.
//
// Errors pass straight through; one that the listener takes with
// cancelOnError also drops the pending event. When the source is done the
// output closes at once, or after the open window's end and its emission.
// Cancelling the output cancels the source and drops whatever is pending.
//
// Each listen() binds one subscription with its own window; the debouncer
// itself keeps no state. Timers come from the given factory (real QTimers by
// default), so tests can drive them with ManualTimers.

#include "pkg_state_management/src/one_shot_timer.h"
#include "pkg_state_management/src/stream.h"

#include <chrono>
#include <optional>

namespace detail {

// The state of one bound subscription. Values travel as closures that emit
// them on, so this part needs no type.
class Debounce : public std::enable_shared_from_this<Debounce> {
public:
    struct Settings {
        std::chrono::milliseconds wait;
        std::optional<std::chrono::milliseconds> maxWait;
        bool leading;
        bool trailing;
        TimerFactory timers;
    };
    struct Output {
        std::function<void(std::exception_ptr)> onError;
        std::function<void()> onDone;
        bool cancelOnError;
    };

    Debounce(Settings settings, Output output) : m_settings(std::move(settings)), m_output(std::move(output)) {}

    void setSource(StreamSubscription source) { m_source = std::move(source); }
    void onData(std::function<void()> pass);
    void onError(std::exception_ptr error);
    void onDone();
    void cancel();

private:
    void openWindow();
    void windowEnd();
    void closeOutput();

    Settings m_settings;
    Output m_output;
    StreamSubscription m_source;
    std::unique_ptr<OneShotTimer> m_window;
    std::function<void()> m_pending;
    bool m_waiting = false;
    bool m_sourceDone = false;
    bool m_closed = false;
};

} // namespace detail

template <typename T>
class QVDebouncer : public StreamTransformer<T, T> {
public:
    QVDebouncer(std::chrono::milliseconds wait, std::optional<std::chrono::milliseconds> maxWait, bool leading,
                bool trailing, TimerFactory timers = {})
        : m_settings{wait, maxWait, leading, trailing, timers ? std::move(timers) : qtTimerFactory()} {}

    Stream<T> bind(Stream<T> source) const override {
        return Stream<T>([settings = m_settings, source](StreamListener<T> listener) {
            using detail::Debounce;
            auto debounce = std::make_shared<Debounce>(
                settings, Debounce::Output{std::move(listener.onError), std::move(listener.onDone),
                                           listener.cancelOnError});
            std::weak_ptr<Debounce> weak = debounce;
            debounce->setSource(source.listen(StreamListener<T>{
                .onData =
                    [weak, onData = std::move(listener.onData)](const T& value) {
                        if (const auto d = weak.lock()) d->onData([onData, value] {
                            if (onData) onData(value);
                        });
                    },
                .onError =
                    [weak](std::exception_ptr error) {
                        if (const auto d = weak.lock()) d->onError(error);
                    },
                .onDone =
                    [weak] {
                        if (const auto d = weak.lock()) d->onDone();
                    },
                .cancelOnError = listener.cancelOnError,
            }));
            return StreamSubscription(
                [weak] {
                    if (const auto d = weak.lock()) d->cancel();
                },
                debounce);
        });
    }

private:
    detail::Debounce::Settings m_settings;
};
