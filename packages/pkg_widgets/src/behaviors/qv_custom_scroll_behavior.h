#pragma once
// The application's scroll behaviour: content can be dragged with the mouse
// as well as by touch and trackpad. install() watches the whole application;
// a left-button drag that starts on the content of a scroll area (not on a
// scrollbar or slider) scrolls it. Clicks still reach the content; a drag
// that moved further than the platform's drag distance is not a click. A
// QVScrollContainer is moved by its physics (it may bounce).

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <vector>

class QAbstractScrollArea;

class QVCustomScrollBehavior : public QObject {
    Q_OBJECT

public:
    enum class PointerDeviceKind { touch, mouse, trackpad };

    // A new list: touch, mouse, trackpad.
    static std::vector<PointerDeviceKind> dragDevices();
    // Installs one behaviour on the application (idempotent).
    static QVCustomScrollBehavior* install();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    explicit QVCustomScrollBehavior(QObject* parent) : QObject(parent) {}

    QPointer<QAbstractScrollArea> m_area;
    QPointF m_last;
    QPointF m_start;
    bool m_dragging = false;
    const QEvent* m_press = nullptr;
    quint64 m_pressTime = 0;
};
