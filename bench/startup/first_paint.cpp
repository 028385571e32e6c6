/*
 * Installs application-wide event filters that react to the first paint event of a widget chosen
 * by a predicate: one filter ends the process after that paint, another only records when it
 * happened. Both read one clock, and the recorded time lives in a single stored value. The exit
 * line reports the gap from that mark if the marking filter fired first. A 60-second timer ends
 * the process with status 3 if the watched paint never comes.
 */
#include "first_paint.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// The clock starts on its first call, not at process start, so only differences between two
// readings mean anything.
qint64 nowNs() {
    static const QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.nsecsElapsed();
}

std::optional<qint64>& markedAt() {
    static std::optional<qint64> at;
    return at;
}

class FirstPaint : public QObject {
public:
    FirstPaint(std::function<bool(const QWidget*)> watched, std::function<void()> then)
        : m_watched(std::move(watched)), m_then(std::move(then)) {}

protected:
    // Fires once: std::exchange empties m_then before calling it, so later paints skip it.
    // Returning false lets every paint still reach its widget.
    bool eventFilter(QObject* object, QEvent* event) override {
        if (m_then && event->type() == QEvent::Paint && object->isWidgetType() &&
            m_watched(static_cast<QWidget*>(object)))
            std::exchange(m_then, {})();
        return false;
    }

private:
    std::function<bool(const QWidget*)> m_watched;
    std::function<void()> m_then;
};

} // namespace

void exitAfterFirstPaint(std::function<bool(const QWidget*)> watched) {
    qApp->installEventFilter(new FirstPaint(std::move(watched), [] {
        // The rest of this repaint, and its flush, happen before the next pass.
        QTimer::singleShot(0, [] {
            if (markedAt()) std::printf("painted %.1f\n", double(nowNs() - *markedAt()) / 1e6);
            else std::fputs("painted\n", stdout);
            std::fflush(stdout);
            // _Exit skips destructors and stdio flushing, which is why stdout is flushed by hand
            // first.
            std::_Exit(0);
        });
    }));
    QTimer::singleShot(60000, [] {
        std::fputs("no paint\n", stdout);
        std::fflush(stdout);
        std::_Exit(3);
    });
}

void markFirstPaint(std::function<bool(const QWidget*)> marked) {
    // If the marked widget has not painted before the exit runs, the mark stays empty and the line
    // is plain "painted".
    qApp->installEventFilter(new FirstPaint(std::move(marked), [] { markedAt() = nowNs(); }));
}
