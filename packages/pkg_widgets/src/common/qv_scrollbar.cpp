/*
 * Defines a vertical QScrollBar subclass and installs it on a scroll area as that area's vertical
 * bar, with the policy always-on.
 */
#include "pkg_widgets/src/common/qv_scrollbar.h"

#include <QAbstractScrollArea>

QVScrollbar::QVScrollbar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {}

QVScrollbar* QVScrollbar::attach(QAbstractScrollArea* area) {
    auto* bar = new QVScrollbar(area);
    // The area takes the new bar in place of its previous vertical bar.
    area->setVerticalScrollBar(bar);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return bar;
}
