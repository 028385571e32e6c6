#pragma once
// QVDisabled wraps one child. While disabled the child ignores pointer input
// (clicks and hover go to whatever lies behind it, as if it were not there)
// and is drawn at half opacity, unless a QVDisabled above has already dimmed
// the subtree: nested disabled parts stay at 0.5, never 0.25, also after a
// part moves under or out of a dimmed one. Keyboard input is left alone.
//
// setDisabled() here hides QWidget::setDisabled on purpose: the kit's
// "disabled" dims and blocks the pointer, it does not disable the widgets.

#include <QPointer>
#include <QWidget>

class QVDisabled : public QWidget {
    Q_OBJECT

public:
    explicit QVDisabled(QWidget* child = nullptr, bool disabled = false, QWidget* parent = nullptr);

    QWidget* child() const { return m_child; }
    // Takes ownership; the previous child is deleted.
    void setChild(QWidget* child);

    bool disabled() const { return m_disabled; }
    void setDisabled(bool disabled);

    // Whether this one put the half-opacity layer over its child.
    bool dims() const { return m_dims; }
    // The opacity the child is drawn at, all QVDisabled layers above counted.
    double effectiveOpacity() const;

protected:
    bool event(QEvent* e) override;

private:
    void refresh();
    static bool insideDimmedSubtree(const QWidget* w);

    QPointer<QWidget> m_child;
    bool m_disabled = false;
    bool m_dims = false;
};
