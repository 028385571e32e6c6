#pragma once
// A tap area around one child: the hand pointer, and onTap on a left-button
// release inside it. What onTap throws is reported, never passed to Qt.

#include <QWidget>
#include <functional>

class QVTapArea : public QWidget {
    Q_OBJECT

public:
    QVTapArea(QWidget* child, std::function<void()> onTap, QWidget* parent = nullptr);

    QWidget* child() const { return m_child; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QWidget* m_child;
    std::function<void()> m_onTap;
};
