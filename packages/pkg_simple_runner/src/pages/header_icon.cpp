/*
 * Draws a round badge: a white ring around a disc coloured from the title's leading part. The
 * application icon sits centred on the disc in black or white, whichever contrasts more with it.
 */
#include "pkg_simple_runner/src/pages/header_icon.h"

#include "pkg_core_ui/src/extensions/color_extension.h"
#include "pkg_icons/src/widgets/qv_icon.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

constexpr double kIconSize = 24;
constexpr double kInner = 20.0 / 3.0; // margin of the coloured disc around the icon
constexpr double kRing = 2;           // white ring around the coloured disc
// 24 + 2 × 6.67 + 2 × 2 = 41.33; adding 0.5 and truncating gives 41 pixels across.
constexpr int kDiameter = static_cast<int>(kIconSize + 2 * kInner + 2 * kRing + 0.5);

} // namespace

HeaderIcon::HeaderIcon(QString title, QWidget* parent) : QWidget(parent), m_title(std::move(title)) {
    const QColor badge = badgeColor(m_title);
    auto* icon = new QVIcon(QVIcons::application, ColorExtension::mostContrastingBlackOrWhite(badge), kIconSize);
    auto* layout = new QHBoxLayout(this);
    // 6.67 + 2 + 0.5 truncates to 9 pixels of margin on each side.
    const int m = static_cast<int>(kInner + kRing + 0.5);
    layout->setContentsMargins(m, m, m, m);
    layout->addWidget(icon, 0, Qt::AlignCenter);
    setFixedSize(kDiameter, kDiameter);
}

QString HeaderIcon::leadingPart(const QString& title) {
    const qsizetype dash = title.indexOf(QStringLiteral(" - "));
    // " - " is looked for first, so "AB - CD EF" gives "AB"; otherwise the first word is used, or
    // the whole title when it has no blank.
    if (dash >= 0) return title.left(dash);
    const qsizetype blank = title.indexOf(QLatin1Char(' '));
    return blank >= 0 ? title.left(blank) : title;
}

QColor HeaderIcon::badgeColor(const QString& title) { return ColorExtension::fromText(leadingPart(title)); }

QSize HeaderIcon::sizeHint() const { return {kDiameter, kDiameter}; }

void HeaderIcon::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF outer(0, 0, kDiameter, kDiameter);
    p.setBrush(Qt::white);
    p.drawEllipse(outer);
    // Recomputed from the title on each paint, so it matches the colour the constructor used to
    // pick the icon's contrast.
    p.setBrush(badgeColor(m_title));
    p.drawEllipse(outer.adjusted(kRing, kRing, -kRing, -kRing));
}
