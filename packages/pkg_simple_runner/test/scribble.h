#pragma once
// Draws a zigzag across the middle of a feedback capture, as a user marks a spot.

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

inline void scribble(QWidget* canvas, int halfWidth = 80, int halfHeight = 20) {
    const QPoint c = canvas->rect().center();
    QTest::mousePress(canvas, Qt::LeftButton, {}, c - QPoint(halfWidth, halfHeight));
    for (int x = -halfWidth, i = 0; x <= halfWidth; x += 10, ++i) {
        const QPointF at(c + QPoint(x, (i % 2) ? halfHeight : -halfHeight));
        QMouseEvent move(QEvent::MouseMove, at, canvas->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(canvas, &move);
    }
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, c + QPoint(halfWidth, halfHeight));
}
