#pragma once
// Helpers of the kit's widget tests: light and dark looks, screenshots into
// the build folder, a hand-driven animation clock, pointer input through the
// window (so hit-testing decides who gets it, as for a user).

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QDir>
#include <QPalette>
#include <QTest>
#include <QVariantAnimation>
#include <QWidget>
#include <QWindow>

namespace kit_test {

inline QPalette palette(bool dark) {
    QPalette p;
    if (!dark) {
        p.setColor(QPalette::Window, QColor(0xFA, 0xFA, 0xFA));
        p.setColor(QPalette::Base, Qt::white);
        p.setColor(QPalette::WindowText, QColor(0x1C, 0x1B, 0x1F));
        p.setColor(QPalette::Text, QColor(0x1C, 0x1B, 0x1F));
        p.setColor(QPalette::Highlight, QColor(0x1E, 0x88, 0xE5));
        p.setColor(QPalette::HighlightedText, Qt::white);
        p.setColor(QPalette::ToolTipBase, QColor(0x49, 0x45, 0x4F));
    } else {
        p.setColor(QPalette::Window, Qt::black);
        p.setColor(QPalette::Base, QColor(0x12, 0x12, 0x12));
        p.setColor(QPalette::WindowText, QColor(0xE6, 0xE1, 0xE5));
        p.setColor(QPalette::Text, QColor(0xE6, 0xE1, 0xE5));
        p.setColor(QPalette::Highlight, QColor(0x90, 0x90, 0x90));
        p.setColor(QPalette::HighlightedText, Qt::black);
        p.setColor(QPalette::ToolTipBase, QColor(0xCA, 0xC4, 0xD0));
    }
    return p;
}

// Sets the look on the root; widgets below repaint from it.
inline void applyLook(QWidget* root, bool dark) {
    root->setPalette(palette(dark));
    root->setAutoFillBackground(true);
}

// Grabs root to <build>/screenshots/<name>-light|dark.png and returns the path.
inline QString screenshot(QWidget* root, const QString& name, bool dark) {
    const QString dir = QStringLiteral(MIRVO_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name + (dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png"));
    root->grab().save(path);
    return path;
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
