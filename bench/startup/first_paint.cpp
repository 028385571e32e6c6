#include "first_paint.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

class FirstPaint : public QObject {
public:
    explicit FirstPaint(std::function<bool(const QWidget*)> watched) : m_watched(std::move(watched)) {}

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (!m_seen && event->type() == QEvent::Paint && object->isWidgetType() &&
            m_watched(static_cast<QWidget*>(object))) {
            m_seen = true;
            // The rest of this repaint, and its flush, happen before the next pass.
            QTimer::singleShot(0, [] {
                std::fputs("painted\n", stdout);
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    std::function<bool(const QWidget*)> m_watched;
    bool m_seen = false;
};

} // namespace

void exitAfterFirstPaint(std::function<bool(const QWidget*)> watched) {
    qApp->installEventFilter(new FirstPaint(std::move(watched)));
    QTimer::singleShot(60000, [] {
        std::fputs("no paint\n", stdout);
        std::fflush(stdout);
        std::_Exit(3);
    });
}
