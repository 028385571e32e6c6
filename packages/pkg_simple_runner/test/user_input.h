#pragma once
// Driving a window as a user does, for the window tests of this package and
// of the programs built on it.

#include "pkg_state_management/src/qv_microtask.h"
#include "pkg_widgets/src/buttons/qv_filled_button.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

// Lets posted events and the microtasks they schedule run out.
inline void settle() {
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
        drainMicrotasks();
    }
}

// A click in the middle of a widget, delivered to whatever child is drawn
// there; a hidden or disabled widget (a kit button included) is a failure.
inline void clickAtCentre(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->isVisible() && widget->isEnabled());
    if (auto* filled = qobject_cast<QVFilledButton*>(widget)) { ASSERT_FALSE(filled->disabled()); }
    const QPoint centre = widget->rect().center();
    QWidget* target = widget->childAt(centre);
    if (!target) target = widget;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(widget, centre));
}
