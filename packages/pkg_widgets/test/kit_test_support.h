#pragma once
// Helpers of the kit's widget tests: light and dark looks, screenshots into
// the build folder, a hand-driven animation clock, pointer input through the
// window (so hit-testing decides who gets it, as for a user).

#include "pkg_themes/src/base/theme.h"
#include "pkg_themes/src/themes/theme_mirvo.h"

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QDir>
#include <QPalette>
#include <QTest>
#include <QVariantAnimation>
#include <QWidget>
#include <QWindow>

namespace kit_test {

// Sets the program's theme (light or dark) on the root, as the application
// root does; widgets below repaint from it.
inline void applyLook(QWidget* root, bool dark) {
    const ThemeMIRVO& theme = ThemeMIRVO::instance();
    Theme::apply(root, dark ? theme.dark() : theme.light());
    root->setAutoFillBackground(true);
}

// Moves one animation by hand, a millisecond at a time, as its frame ticks
// would: in its direction while it runs, so finished() and whatever its
// handlers start happen at the right moment.
inline void step(QAbstractAnimation* a, int ms) {
    for (int i = 0; i < ms; ++i) {
        if (a->state() != QAbstractAnimation::Running) continue;
        const int d = a->direction() == QAbstractAnimation::Forward ? 1 : -1;
        a->setCurrentTime(a->currentTime() + d);
    }
}

inline QWindow* windowOf(QWidget* w) {
    QWidget* top = w->window();
    if (!top->windowHandle()) top->winId();
    return top->windowHandle();
}

inline QPoint inWindow(QWidget* w, QPoint local = QPoint(-1, -1)) {
    if (local == QPoint(-1, -1)) local = w->rect().center();
    return w->mapTo(w->window(), local);
}

// A click at w's centre, delivered to whatever the window finds there.
inline void clickThroughWindow(QWidget* w) {
    QTest::mouseClick(windowOf(w), Qt::LeftButton, {}, inWindow(w));
    QCoreApplication::processEvents();
}

} // namespace kit_test
