/*
 * The timer starts in the constructor and flips the colour once per period, 500 ms by default, so
 * one full blink takes a second.
 */
#pragma once
// A text that blinks between two colours and can be clicked.

#include <QColor>
#include <QLabel>
#include <QTimer>

class QVBlinkText : public QLabel {
    Q_OBJECT

public:
    QVBlinkText(const QString& text, QColor color, QColor blinkColor, int pixelSize, QWidget* parent = nullptr,
                std::chrono::milliseconds period = std::chrono::milliseconds(500));

    QColor currentColor() const { return m_blinkOn ? m_blinkColor : m_color; }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void applyColor();

    QColor m_color;
    QColor m_blinkColor;
    bool m_blinkOn = false;
    // Held by value, so it stops and goes away with the label.
    QTimer m_timer;
};
