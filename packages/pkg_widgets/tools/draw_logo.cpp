// Draws the stand-in logo: a planet-like disc with a tilted ring.
// Usage: pkg_widgets_draw_logo <out.png>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) return 2;
    const int size = 256;
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(size / 2.0, size / 2.0);

    QRadialGradient fill(QPointF(-30, -30), 120);
    fill.setColorAt(0, QColor(0x4F, 0x8D, 0xE8));
    fill.setColorAt(1, QColor(0x1A, 0x3A, 0x7A));
    const QRectF ring(-122, -44, 244, 88);

    // The ring's far half, the disc, then the near half over it.
    p.rotate(-24);
    p.setPen(QPen(QColor(0xF2, 0x9A, 0x2E), 14, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(ring, 0, 180 * 16);
    p.rotate(24);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(QPointF(0, 0), 78, 78);
    p.rotate(-24);
    p.setPen(QPen(QColor(0xF2, 0x9A, 0x2E), 14, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(ring, 180 * 16, 180 * 16);
    p.end();
    return image.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
