#pragma once
// The step trail: the labels of the steps so far in one row, separated by a
// right chevron, wrapping onto further lines when the row is too narrow.
// Text and chevrons in the theme's on-secondary colour, in a legible shade of
// it where the backdrop it is shown on is too close; what does not fit is
// clipped. Painted from the theme at paint time, so a theme change shows at
// the next repaint.

#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class BreadCrumbTrail : public QWidget {
    Q_OBJECT

public:
    explicit BreadCrumbTrail(QWidget* parent = nullptr);

    const QStringList& items() const { return m_items; }
    void setItems(const QStringList& items);

    // The colour the trail is shown on, asked at paint time.
    void setBackdrop(std::function<QColor()> backdrop);
    QColor textColor() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Placed {
        QRect rect;
        int item; // -1 for a chevron
    };
    std::vector<Placed> place(int width) const;
    int chevronSize() const;

    QStringList m_items;
    std::function<QColor()> m_backdrop;
};
