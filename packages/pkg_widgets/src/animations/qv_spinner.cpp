/*
 * Paints a tinted icon pixmap rotated about the widget's centre. A looping QVariantAnimation runs
 * from 0 to 1 over the given duration, and each value change schedules a repaint. The paint turns
 * the current value into an angle by multiplying by 360.
 */
#include "pkg_widgets/src/animations/qv_spinner.h"

#include "pkg_widgets/src/common/kit_icon.h"

#include <QGuiApplication>
#include <QPainter>
#include <QVariantAnimation>
#include <cmath>

QVSpinner::QVSpinner(QIcon icon, std::chrono::milliseconds duration, double size, QColor color, QWidget* parent)
    : QWidget(parent), m_size(size) {
    m_child = KitIcon::tinted(icon, int(std::ceil(size)), color, qGuiApp->devicePixelRatio());
    const int px = int(std::ceil(size));
    setFixedSize(px, px);
    m_controller = new QVariantAnimation(this);
    m_controller->setStartValue(0.0);
    m_controller->setEndValue(1.0);
    m_controller->setDuration(int(duration.count()));
    // A loop count of -1 makes the animation repeat without end.
    m_controller->setLoopCount(-1);
    connect(m_controller, &QVariantAnimation::valueChanged, this, [this] { update(); });
    m_controller->start();
}

double QVSpinner::turns() const { return m_controller->currentValue().toDouble(); }

QSize QVSpinner::sizeHint() const { return QSize(int(std::ceil(m_size)), int(std::ceil(m_size))); }

void QVSpinner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(turns() * 360.0);
    // The pixmap is drawn in a square centred on the translated origin, so the rotation turns it
    // about its middle; size 100 spans -50 to 50 on both axes.
    p.drawPixmap(QRectF(-m_size / 2, -m_size / 2, m_size, m_size), m_child, QRectF(m_child.rect()));
}
