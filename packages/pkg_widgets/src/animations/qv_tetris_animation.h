#pragma once
// QVTetrisAnimation: the splash page's loading animation, every frame drawn as
// a silhouette in black at 12 % opacity (white on a dark page), cropped to
// 0.87 x 0.61 of the picture around its centre (the picture's margins are
// left out).

#include <QWidget>

class QMovie;

class QVTetrisAnimation : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* asset = ":/packages/pkg_widgets/assets/animations/tetris-loading-636b2b0944.gif";

    explicit QVTetrisAnimation(QWidget* parent = nullptr);

    QMovie* movie() const { return m_movie; }
    // The current frame as drawn: silhouette, cropped.
    QImage currentImage() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QRect cropRect() const;

    QMovie* m_movie;
};
