#include "pkg_widgets/src/common/qv_kravix_page.h"

#include "pkg_core/src/utils/environment.h"
#include "pkg_core/src/vo/qv_build_version.h"
#include "pkg_state_management/src/qv_provider.h"
#include "pkg_widgets/src/common/qv_release_check.h"
#include "pkg_widgets/src/common/qv_url_launcher.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

QVKravixPage::QVKravixPage(QWidget* parent) : QWidget(parent) {
    m_icon = new QLabel(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_icon);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QUrl(kKravixHostedUrl()).host());
    paintIcon();
}

QString QVKravixPage::pageUrl() const {
    const QString base = kKravixHostedUrl();
    if (!QVReleaseCheck::isUsableBase(base)) return {};
    const auto provided = QVProvider<QVBuildVersion>::maybeOf(this);
    const QString name = provided ? provided->name : QVBuildVersion{}.name;
    return QString::fromUtf8(QUrl(base).toEncoded() + "/packages/" + QVReleaseCheck::encodeSegment(name));
}

void QVKravixPage::ON_Click() {
    const QString url = pageUrl();
    // A page that cannot be opened shows nothing to the user.
    if (!url.isEmpty()) QVUrlLauncher::open(QUrl(url));
}

void QVKravixPage::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) ON_Click();
    QWidget::mouseReleaseEvent(event);
}

void QVKravixPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) paintIcon();
    QWidget::changeEvent(event);
}

void QVKravixPage::paintIcon() {
    // The primary colour on light surfaces, the text colour on dark ones.
    const bool dark = palette().color(QPalette::Window).lightnessF() < 0.5;
    const QColor color = dark ? palette().color(QPalette::WindowText) : palette().color(QPalette::Highlight);
    const qreal ratio = devicePixelRatioF();
    QPixmap pixmap(QSize(24, 24) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // A parcel: a box with its lid line and a tape strip.
    const QPolygonF top({{12, 3}, {21, 7.5}, {12, 12}, {3, 7.5}});
    p.drawPolygon(top);
    p.drawLine(QPointF(3, 7.5), QPointF(3, 16.5));
    p.drawLine(QPointF(21, 7.5), QPointF(21, 16.5));
    p.drawLine(QPointF(12, 12), QPointF(12, 21));
    p.drawLine(QPointF(3, 16.5), QPointF(12, 21));
    p.drawLine(QPointF(21, 16.5), QPointF(12, 21));
    p.end();
    m_icon->setPixmap(pixmap);
}
