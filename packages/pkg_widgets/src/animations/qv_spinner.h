#pragma once
// QVSpinner: an icon that turns clockwise at constant speed without end, one
// turn per duration. The icon is drawn once when the spinner is made (a later
// colour change shows only on a new spinner); each frame repaints only the
// spinner.

#include <QIcon>
#include <QPixmap>
#include <QWidget>
#include <chrono>

class QVariantAnimation;

class QVSpinner : public QWidget {
    Q_OBJECT

public:
    QVSpinner(QIcon icon, std::chrono::milliseconds duration, double size, QColor color, QWidget* parent = nullptr);

    // The turned part of a whole turn, 0 up to 1.
    double turns() const;
    QVariantAnimation* controller() const { return m_controller; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QPixmap m_child;
    double m_size;
    QVariantAnimation* m_controller;
};
