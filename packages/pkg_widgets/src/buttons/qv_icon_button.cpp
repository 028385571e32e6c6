/*
 * Draws a round tap target with a 24-pixel icon in its centre and tints the circle while the
 * button is hovered or pressed. A click runs the tap callback through runGuarded.
 */
#include "pkg_widgets/src/buttons/qv_icon_button.h"

#include "pkg_state_management/src/uncaught_error.h"
#include "pkg_widgets/src/common/kit_icon.h"
#include "pkg_themes/src/base/theme.h"
#include "pkg_widgets/src/common/kit_theme.h"

#include <QPainter>

QVIconButton::QVIconButton(QIcon icon, std::function<void()> onTap, std::optional<QColor> color, QWidget* parent)
    : QAbstractButton(parent), m_onTap(std::move(onTap)), m_color(color) {
    setIcon(icon);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // An empty onTap makes a click do nothing; a set callback is wrapped in runGuarded rather than
    // called directly.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onTap) runGuarded([this] { m_onTap(); });
    });
}

void QVIconButton::setColor(std::optional<QColor> color) {
    m_color = color;
    update();
}

QColor QVIconButton::iconColor() const { return m_color.value_or(KitTheme::iconColor(this)); }

// The two fallbacks differ. iconColor falls back to KitTheme::iconColor, which ends at onSurface,
// but this stops at the icon theme's colour. With neither a set colour nor an icon theme colour,
// the icon still shows but no tint is drawn.
std::optional<QColor> QVIconButton::tintBase() const {
    if (m_color) return m_color;
    return Theme::of(this).iconTheme.color;
}

QColor QVIconButton::currentTint() const {
    const std::optional<QColor> base = tintBase();
    if (!base) return Qt::transparent;
    QColor tint = *base;
    // Pressed is checked first, so a held button shows the pressed alpha even while the pointer is
    // over it.
    if (isDown()) tint.setAlphaF(0.01f);
    else if (underMouse()) tint.setAlphaF(0.08f);
    else return Qt::transparent;
    return tint;
}

QSize QVIconButton::sizeHint() const { return QSize(40, 40); }

void QVIconButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect());
    const QColor tint = currentTint();
    if (tint.alpha() > 0) {
        // The circle's diameter is the shorter side, e.g. 40 for a 40 by 56 button.
        const double d = std::min(r.width(), r.height());
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        p.drawEllipse(QRectF(r.center().x() - d / 2, r.center().y() - d / 2, d, d));
    }
    const double s = defaultIconSize;
    KitIcon::paint(p, QRectF(r.center().x() - s / 2, r.center().y() - s / 2, s, s), icon(), iconColor());
}
