#pragma once
// QVScrollbar: the kit's vertical scrollbar, thumb and track always shown and
// the thumb draggable. QVScrollbar::attach() puts one on a scroll area.

#include <QScrollBar>

class QAbstractScrollArea;

class QVScrollbar : public QScrollBar {
    Q_OBJECT

public:
    explicit QVScrollbar(QWidget* parent = nullptr);

    // Gives area a QVScrollbar as its vertical bar, shown at all times.
    static QVScrollbar* attach(QAbstractScrollArea* area);
};
