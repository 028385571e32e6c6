#include "pkg_themes/src/base/theme.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QVariant>
#include <QWidget>

namespace {

constexpr const char* kThemeProperty = "qvTheme";

using SharedTheme = std::shared_ptr<const ThemeData>;

// The theme stored on w itself, or null.
SharedTheme storedOn(const QWidget* w) {
    const QVariant v = w->property(kThemeProperty);
    return v.canConvert<SharedTheme>() ? v.value<SharedTheme>() : nullptr;
}

// a and b mixed, amount of b (0..1).
QColor mix(const QColor& a, const QColor& b, double amount) {
    const QColor x = a.toRgb(), y = b.toRgb();
    auto ch = [amount](int p, int q) { return int(p + (q - p) * amount + 0.5); };
    return QColor(ch(x.red(), y.red()), ch(x.green(), y.green()), ch(x.blue(), y.blue()), ch(x.alpha(), y.alpha()));
}

QString css(const QColor& c) { return c.name(c.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb); }

void ensureFusion() {
    if (!qApp) return;
    if (QApplication::style() && QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0)
        return;
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
}

} // namespace

namespace Theme {

// The one walk up the tree: context itself, then its ancestors. Every theme
// look-up goes through here.
const QWidget* themedAncestor(const QWidget* context) {
    for (const QWidget* w = context; w; w = w->parentWidget()) {
        if (storedOn(w)) return w;
    }
    return nullptr;
}

SharedTheme maybeOf(const QWidget* context) {
    const QWidget* w = themedAncestor(context);
    return w ? storedOn(w) : nullptr;
}

const ThemeData& of(const QWidget* context) {
    // The widget's property keeps the theme alive while the reference is used.
    if (const SharedTheme theme = maybeOf(context)) return *theme;
    static const ThemeData fallback = ThemeData::light();
    return fallback;
}

void apply(QWidget* root, SharedTheme theme) {
    if (!root || !theme) return;
    ensureFusion();
    root->setProperty(kThemeProperty, QVariant::fromValue(theme));
    root->setPalette(paletteOf(*theme));
    root->setStyleSheet(styleSheetOf(*theme));
}

QPalette paletteOf(const ThemeData& t) {
    const ColorScheme& s = t.colorScheme;
    const QColor window = t.scaffoldBackgroundColor;
    const QColor on = s.onSurface;
    const QColor button = mix(window, on, 0.08);
    QPalette p(button, window);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, on);
    p.setColor(QPalette::Base, s.surface);
    p.setColor(QPalette::AlternateBase, mix(s.surface, on, 0.05));
    p.setColor(QPalette::Text, on);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, on);
    p.setColor(QPalette::BrightText, s.error);
    p.setColor(QPalette::Highlight, s.primary);
    p.setColor(QPalette::HighlightedText, s.onPrimary);
    p.setColor(QPalette::Link, isLight(t) ? s.primary : s.secondary);
    p.setColor(QPalette::LinkVisited, isLight(t) ? s.primary : s.secondary);
    p.setColor(QPalette::PlaceholderText, withAlpha(on, 153));
    const auto& tip = t.tooltipTheme;
    p.setColor(QPalette::ToolTipBase,
               tip.decoration && tip.decoration->color ? *tip.decoration->color : s.inverseSurface);
    p.setColor(QPalette::ToolTipText,
               tip.textStyle && tip.textStyle->color ? *tip.textStyle->color : s.onInverseSurface);
    // Disabled controls read at half strength.
    const QColor disabledText = withAlpha(on, 128);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabledText);
    p.setColor(QPalette::Disabled, QPalette::Highlight, mix(s.primary, window, 0.5));
    return p;
}

QString styleSheetOf(const ThemeData& t) {
    const QColor window = t.scaffoldBackgroundColor;
    // Plain push buttons (not kit subclasses, which paint themselves) take
    // the elevated-button colours; their padding stays readable for text.
    const ButtonStyle& b = t.elevatedButtonTheme;
    const QColor bg = b.backgroundColor && b.backgroundColor->normal ? *b.backgroundColor->normal : t.colorScheme.primary;
    const QColor fg = b.foregroundColor && b.foregroundColor->normal ? *b.foregroundColor->normal : t.colorScheme.onPrimary;
    const double radius = b.shape ? b.shape->radius.topLeft : 18.0;
    const auto& tip = t.tooltipTheme;
    const QColor tipBg = tip.decoration && tip.decoration->color ? *tip.decoration->color : t.colorScheme.inverseSurface;
    const QColor tipFg = tip.textStyle && tip.textStyle->color ? *tip.textStyle->color : t.colorScheme.onInverseSurface;
    const QColor tipBorder = tip.decoration && tip.decoration->border ? tip.decoration->border->top.color : tipBg;
    const int tipPad = tip.padding ? int(tip.padding->top + 0.5) : 4;
    const int tipSize = tip.textStyle && tip.textStyle->fontSize ? int(*tip.textStyle->fontSize + 0.5) : 12;

    QString sheet;
    sheet += QStringLiteral(".QPushButton { background-color: %1; color: %2; border: 2px solid transparent; "
                            "border-radius: %3px; padding: 6px 14px; }\n")
                 .arg(css(bg), css(fg))
                 .arg(radius);
    sheet += QStringLiteral(".QPushButton:hover { background-color: %1; }\n").arg(css(mix(bg, window, 15 / 255.0)));
    sheet += QStringLiteral(".QPushButton:pressed { background-color: %1; }\n").arg(css(mix(bg, window, 25 / 255.0)));
    sheet += QStringLiteral(".QPushButton:disabled { background-color: %1; color: %2; }\n")
                 .arg(css(mix(bg, window, 0.5)), css(mix(fg, window, 0.5)));
    sheet += QStringLiteral("QToolTip { background-color: %1; color: %2; border: 1px solid %3; padding: %4px; "
                            "font-size: %5px; }\n")
                 .arg(css(tipBg), css(tipFg), css(tipBorder))
                 .arg(tipPad)
                 .arg(tipSize);
    return sheet;
}

} // namespace Theme
