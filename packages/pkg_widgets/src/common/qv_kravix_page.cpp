#include "pkg_widgets/src/common/qv_kravix_page.h"

#include "pkg_core/src/utils/environment.h"
#include "pkg_core/src/vo/qv_build_version.h"
#include "pkg_state_management/src/qv_provider.h"
#include "pkg_themes/src/base/theme.h"
#include "pkg_widgets/src/common/qv_release_check.h"
#include "pkg_widgets/src/common/qv_tap_area.h"
#include "pkg_widgets/src/common/qv_tooltip.h"
#include "pkg_widgets/src/common/qv_url_launcher.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QUrl>

QVKravixPage::QVKravixPage(QWidget* parent) : QWidget(parent) {
    m_icon = new QLabel;
    // The registry's host name, the same in every language.
    m_tooltip = new QVTooltip([] { return QUrl(kKravixHostedUrl()).host(); },
                              new QVTapArea(m_icon, [this] { ON_Click(); }), this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tooltip);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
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

void QVKravixPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) paintIcon();
    QWidget::changeEvent(event);
}

QColor QVKravixPage::iconColor() const {
    // The primary colour in a light theme, the icon theme's colour in a dark one.
    const ThemeData& theme = Theme::of(this);
    if (theme.brightness() == Brightness::dark) return theme.iconTheme.color.value_or(theme.colorScheme.onSurface);
    return theme.colorScheme.primary;
}

void QVKravixPage::paintIcon() {
    const QColor color = iconColor();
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
