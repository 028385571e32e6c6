#pragma once
// A widget that wraps one child (laid out to fill it) and is "mounted" once,
// top-down, when it takes its place in the tree:
//
// "Below" follows the provider scope (qv_provider_scope.h), so a linked dialog
// counts as below the widget it was opened from.
//
// - below another SingleChildWidget: as soon as that one is mounted and this
//   one is its descendant (constructed with a parent there, reparented there,
//   or already waiting there when the ancestor mounts);
// - otherwise: when it is first polished, i.e. when its window is first shown
//   (or ensurePolished() is called on it or an ancestor), or as soon as it is
//   put into a window that has been polished already.
//
// So a subtree can be assembled in any order: nothing below an unmounted
// SingleChildWidget mounts before it. didMount() runs exactly once, before
// the widgets waiting below it mount; what it throws is reported
// (uncaught_error.h) and the widget counts as mounted all the same.

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

class SingleChildWidget : public QWidget {
    Q_OBJECT

public:
    QWidget* child() const { return m_child; }
    // Takes ownership of child (may be null for none). A replaced child is
    // hidden and deleted later, not at once: the call may come from inside one
    // of its own event handlers (a nested event loop draining microtasks).
    void setChild(QWidget* child);

    bool isMounted() const { return m_mounted; }
    // Mounts top (when it is one) and the widgets below it that wait for a
    // placement they now have (after a provider-scope link is made).
    static void mountWaitingBelow(QWidget* top);

protected:
    explicit SingleChildWidget(QWidget* parent);

    virtual void didMount() = 0;
    // Call at the end of the most-derived constructor: Qt sends no event to it
    // for a parent given at construction.
    void mountIfPlaced() { tryMount(false); }
    // Deletes the child widgets now, so that they go before what this widget
    // offers them (used by destructors).
    void deleteChildWidgets();

    bool event(QEvent* e) override;

private:
    void tryMount(bool polishing);

    QVBoxLayout* m_layout;
    QPointer<QWidget> m_child;
    bool m_mounted = false;
};
