/*
 * Plays the GIF asset through a QMovie and repaints on every frame change. Each paint crops the
 * current frame and recolours it into a faint silhouette. The crop comes from the current frame's
 * size, so sizeHint follows the frames the movie has loaded.
 */
#include "pkg_widgets/src/animations/qv_tetris_animation.h"

#include <QMovie>
#include <QPainter>
#include <cmath>

QVTetrisAnimation::QVTetrisAnimation(QWidget* parent) : QWidget(parent) {
    m_movie = new QMovie(QString::fromLatin1(asset), QByteArray(), this);
    m_movie->setCacheMode(QMovie::CacheAll);
    connect(m_movie, &QMovie::frameChanged, this, [this] { update(); });
    m_movie->start();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QRect QVTetrisAnimation::cropRect() const {
    const QSize s = m_movie->currentImage().size();
    // Example: a 200 x 100 frame gives w 174 and h 61, and an origin of (13, 19), since (100 - 61)
    // / 2 truncates to 19.
    const int w = int(std::round(s.width() * 0.87));
    const int h = int(std::round(s.height() * 0.61));
    return QRect((s.width() - w) / 2, (s.height() - h) / 2, w, h);
}

QSize QVTetrisAnimation::sizeHint() const { return cropRect().size(); }

QImage QVTetrisAnimation::currentImage() const {
    const QImage frame = m_movie->currentImage();
    if (frame.isNull()) return {};
    QImage out = frame.copy(cropRect()).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&out);
    // SourceIn keeps each pixel's alpha and replaces its colour, so opaque pixels become the ink
    // at alpha round(0.12 * 255) = 31.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // Black would vanish on a dark page: there the silhouette is white.
    const bool darkPage = palette().color(QPalette::Window).lightness() < 128;
    const int ink = darkPage ? 255 : 0;
    p.fillRect(out.rect(), QColor(ink, ink, ink, int(std::round(0.12 * 255))));
    return out;
}

void QVTetrisAnimation::paintEvent(QPaintEvent*) {
    const QImage img = currentImage();
    if (img.isNull()) return;
    QPainter p(this);
    // The image is centred in the widget, which matters when the layout makes the widget larger
    // than the crop.
    p.drawImage(QPoint((width() - img.width()) / 2, (height() - img.height()) / 2), img);
}
