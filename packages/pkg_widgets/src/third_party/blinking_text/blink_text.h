#pragma once
// BlinkText: a text whose colour swings from beginColor to endColor in one
// duration and back in another, over and over; with times above 0 it stops
// after that many swings to the end colour (once the swing back is done).
// Bold when the platform asks for bold text (BlinkText::setPlatformBoldText).
// Given less width than its text takes, it ends in an ellipsis.

#include "pkg_state_management/src/one_shot_timer.h"
#include "pkg_widgets/src/common/qv_text_style.h"

#include <QColor>
#include <QWidget>
#include <chrono>
#include <memory>

class QVariantAnimation;

class BlinkText : public QWidget {
    Q_OBJECT

public:
    struct Options {
        QString text;
        QVTextStyle style;
        QColor beginColor;
        QColor endColor;
        std::chrono::milliseconds duration{500};
        int times = 0;
    };

    explicit BlinkText(Options options, QWidget* parent = nullptr);
    ~BlinkText() override;

    QColor currentColor() const;
    int completedSwings() const { return m_count; }
    bool isRunning() const;
    QFont effectiveFont() const;
    QVariantAnimation* controller() const { return m_controller; }
    // Tests drive the final stop's wait with ManualTimers.
    void setTimerFactory(TimerFactory timers) { m_timers = std::move(timers); }

    // The platform's accessibility setting for bold text (off by default).
    static void setPlatformBoldText(bool bold);
    static bool platformBoldText();

    // The text as drawn at the current width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void onFinished();

    Options m_options;
    QVariantAnimation* m_controller;
    int m_count = 0;
    TimerFactory m_timers;
    std::unique_ptr<OneShotTimer> m_stop;
};
