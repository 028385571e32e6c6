#pragma once
// A fixed-size view of one kit icon in one colour.

#include <QIcon>
#include <QWidget>

class KitIconView : public QWidget {
    Q_OBJECT

public:
    KitIconView(QIcon icon, double size, QColor color, QWidget* parent = nullptr);

    void setColor(const QColor& color);
    const QColor& color() const { return m_color; }
    double iconSize() const { return m_size; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QIcon m_icon;
    double m_size;
    QColor m_color;
};
