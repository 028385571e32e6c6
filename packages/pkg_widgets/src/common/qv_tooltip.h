#pragma once
// QVTooltip shows a hint when the pointer has rested on its child for 500 ms.
// The message function is called at each hover; an empty text means no hint
// and no help pointer. The hint is a small rounded box in the colour scheme's
// on-surface-variant colour below the child, hidden again when the pointer
// leaves or presses.

#include "pkg_state_management/src/one_shot_timer.h"

#include <QPointer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>

class QVTooltipHint;

class QVTooltip : public QWidget {
    Q_OBJECT

public:
    using TextFunction = std::function<QString()>;
    static constexpr std::chrono::milliseconds waitDuration{500};

    QVTooltip(TextFunction message, QWidget* child, QWidget* parent = nullptr);
    ~QVTooltip() override;

    QWidget* child() const { return m_child; }
    void setMessage(TextFunction message);
    // Tests drive the 500 ms wait with ManualTimers.
    void setTimerFactory(TimerFactory timers) { m_timers = std::move(timers); }

    // Whether the message now gives a hint (and the help pointer shows).
    bool hasHint() const;
    bool isHintVisible() const;
    QString hintText() const;

    void showHint();
    void hideHint();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void pointerEntered();
    void updateCursor();

    TextFunction m_message;
    QWidget* m_child;
    TimerFactory m_timers;
    std::unique_ptr<OneShotTimer> m_wait;
    QPointer<QVTooltipHint> m_hint;
};
