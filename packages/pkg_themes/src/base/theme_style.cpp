#include "pkg_themes/src/base/theme_style.h"

#include "pkg_themes/src/base/theme.h"

#include <QComboBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>

namespace {

// Plain push buttons only: kit buttons are subclasses and paint themselves.
bool isPlainPushButton(const QWidget* w) { return w && w->metaObject() == &QPushButton::staticMetaObject; }

// The window a drop-down opens its list in.
bool isDropDownList(const QWidget* w) { return w && w->isWindow() && qobject_cast<const QComboBox*>(w->parentWidget()); }

struct ButtonColours {
    QColor background;
    QColor foreground;
};

// The elevated-button colours for the option's state: overlays of the surface
// colour while hovered or pressed, half strength while disabled.
ButtonColours buttonColours(const ThemeData& t, const QStyleOption& option) {
    const ButtonStyle& b = t.elevatedButtonTheme;
    const bool disabled = !(option.state & QStyle::State_Enabled);
    const bool pressed = option.state & (QStyle::State_Sunken | QStyle::State_On);
    const QColor window = t.scaffoldBackgroundColor;
    QColor bg = b.backgroundColor ? b.backgroundColor->resolve(pressed, disabled).value_or(t.colorScheme.primary)
                                  : t.colorScheme.primary;
    QColor fg = b.foregroundColor ? b.foregroundColor->resolve(pressed, disabled).value_or(t.colorScheme.onPrimary)
                                  : t.colorScheme.onPrimary;
    if (disabled) return {mixColor(bg, window, 0.5), mixColor(fg, window, 0.5)};
    if (b.overlayColor) {
        if (const auto overlay = b.overlayColor->resolve(pressed, false);
            overlay && (pressed || option.state & QStyle::State_MouseOver))
            bg = mixColor(bg, QColor(overlay->red(), overlay->green(), overlay->blue()), overlay->alphaF());
    }
    return {bg, fg};
}

} // namespace

ThemeStyle::ThemeStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void ThemeStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
    const auto theme = isPlainPushButton(widget) ? Theme::maybeOf(widget) : nullptr;
    if (!theme || (element != CE_PushButtonBevel && element != CE_PushButtonLabel)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const ButtonColours colours = buttonColours(*theme, *option);
    if (element == CE_PushButtonBevel) {
        const QRectF r = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
        const ButtonStyle& b = theme->elevatedButtonTheme;
        // Without a shape the toolkit's default is a fully rounded button.
        const double radius = b.shape ? b.shape->radius.topLeft : r.height() / 2;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(colours.background);
        painter->drawRoundedRect(r, radius, radius);
        if (option->state & State_HasFocus && option->state & State_Enabled) {
            painter->setPen(QPen(withAlpha(colours.foreground, 140), 1));
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(r.adjusted(3, 3, -3, -3), std::max(0.0, radius - 3), std::max(0.0, radius - 3));
        }
        painter->restore();
        return;
    }
    auto copy = *qstyleoption_cast<const QStyleOptionButton*>(option);
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        copy.palette.setColor(group, QPalette::ButtonText, colours.foreground);
    QProxyStyle::drawControl(element, &copy, painter, widget);
}

void ThemeStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
    if (element == PE_PanelMenu && isDropDownList(widget)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        // Fusion's edge is a shade darker than the window, lost on a black
        // page: in a dark theme the open list of a drop-down takes the outline.
        if (const auto theme = Theme::maybeOf(widget); theme && !isLight(*theme)) {
            painter->save();
            painter->setPen(QPen(theme->colorScheme.outline, 1));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
            painter->restore();
        }
        return;
    }
    const auto theme = element == PE_FrameLineEdit ? Theme::maybeOf(widget) : nullptr;
    if (!theme) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // Fusion's frame is a shade darker than the window, which vanishes on
    // black: line edits take the scheme's outline, and a brand colour with focus.
    const ColorScheme& s = theme->colorScheme;
    const QColor focus = isLight(*theme) ? s.primary : s.secondary;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(option->state & State_HasFocus ? focus : s.outline, 1));
    painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    painter->restore();
}

QSize ThemeStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                   const QWidget* widget) const {
    QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
    // A little more room around the label than Fusion's bevel leaves.
    if (type == CT_PushButton && isPlainPushButton(widget) && Theme::maybeOf(widget))
        s += QSize(8, 6);
    return s;
}
