/*
 * Draws the thin vertical line between app-bar actions, centred in its fixed width and stretched
 * to the bar's height.
 */
#include "pkg_application_scaffold/src/widgets/scaffold/qv_app_bar_actions_divider.h"

#include "pkg_core_ui/src/extensions/color_extension.h"
#include "pkg_themes/src/base/theme.h"

#include <QPainter>

QVAppBarActionsDivider::QVAppBarActionsDivider(QWidget* parent) : QWidget(parent) {
    setFixedWidth(kWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

QColor QVAppBarActionsDivider::colorFor(const ThemeData& theme) {
    const QColor base = theme.dividerTheme.color.value_or(QColor::fromRgba(kFallbackColor));
    // Light schemes use the divider colour as it is; dark ones use black or white, as
    // ColorExtension::mostContrastingBlackOrWhite picks.
    return isLight(theme) ? base : ColorExtension::mostContrastingBlackOrWhite(base);
}

QSize QVAppBarActionsDivider::sizeHint() const { return {kWidth, 2 * kIndent + kThickness}; }

void QVAppBarActionsDivider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int x = width() / 2;
    // With width 20 the line sits at x = 10 and leaves kIndent free at top and bottom; under 20
    // high it draws nothing.
    p.fillRect(QRect(x, kIndent, kThickness, std::max(0, height() - 2 * kIndent)), colorFor(Theme::of(this)));
}
