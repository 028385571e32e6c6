#pragma once
// QVScrollContainer: a vertical scroll area over one child laid out at its
// natural height, with an always-visible QVScrollbar and a scroll-to-top
// prompt: once scrolled more than 500 px from the top, scrolling back up by
// more than 200 px shows a round button with an up arrow at the top right;
// scrolling down by more than 200 px, or coming within 200 px of the top,
// hides it. A tap scrolls to the top over 500 ms.
//
// doScrollToBottom() jumps to the end 50 ms later (see scroll_to_bottom.h).
//
// Physics: none (the platform's way: the content follows a drag and stops at
// its ends) or bouncing (a drag can pull the content past its ends, half as
// far as the pointer goes, and it springs back when let go).

#include "pkg_widgets/src/common/scroll_to_bottom.h"

#include <QScrollArea>
#include <optional>

enum class QVScrollPhysics { bouncing };

class QToolButton;
class QVariantAnimation;

class QVScrollContainer : public QScrollArea {
    Q_OBJECT

public:
    explicit QVScrollContainer(QWidget* child = nullptr, QWidget* parent = nullptr);

    QWidget* child() const { return widget(); }
    void setChild(QWidget* child);

    std::optional<QVScrollPhysics> physics() const { return m_physics; }
    void setPhysics(std::optional<QVScrollPhysics> physics);

    // A drag of the content by dy pixels (down is positive), and its end;
    // QVCustomScrollBehavior drives them.
    void dragBy(int dy);
    void endDrag();
    // How far the content is pulled past an end (down is positive).
    int overshoot() const { return m_overshoot; }

    void doScrollToBottom();
    // Takes the child's new height in now, not at the next pass of the loop.
    void relayoutNow();
    void setTimerFactory(TimerFactory timers) { m_toBottom.setTimerFactory(std::move(timers)); }

    bool isScrollToTopShown() const;
    QWidget* scrollToTopPrompt() const;
    // The prompt's tap: to the top over 500 ms, then the prompt hides.
    void scrollToTop();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void onScrolled(int value);
    void placePrompt();
    void setOvershoot(int overshoot);

    ScrollToBottom m_toBottom;
    QToolButton* m_prompt;
    QVariantAnimation* m_toTop;
    int m_lastValue = 0;
    int m_turnValue = 0; // where the scrolling last changed direction
    int m_direction = 0; // 1 down, -1 up
    bool m_promptShown = false;
    std::optional<QVScrollPhysics> m_physics;
    QVariantAnimation* m_springBack;
    bool m_dragging = false;
    int m_pulled = 0; // where the drag would have the top, past the ends too
    int m_overshoot = 0;
};
