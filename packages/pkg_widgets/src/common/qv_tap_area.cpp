/*
 * Wraps a child in a margin-free horizontal layout with a hand cursor. On a left-button release
 * that lands inside the area's own rectangle, it runs onTap through runGuarded.
 */
#include "pkg_widgets/src/common/qv_tap_area.h"

#include "pkg_state_management/src/uncaught_error.h"

#include <QHBoxLayout>
#include <QMouseEvent>

QVTapArea::QVTapArea(QWidget* child, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_child(child), m_onTap(std::move(onTap)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
}

void QVTapArea::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the area, after dragging off it, is not a tap, and an empty function is
    // skipped.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap) {
        runGuarded(m_onTap);
    }
    // The base handler still sees every release.
    QWidget::mouseReleaseEvent(event);
}
