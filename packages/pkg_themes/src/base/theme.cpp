#include "pkg_themes/src/base/theme.h"

#include "pkg_themes/src/base/theme_style.h"

#include <QApplication>
#include <QToolTip>
#include <QStyle>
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

// Palettes reach every widget below a themed root only while no style sheet
// is in force, so the look comes from the palette and a style drawing from
// the theme.
void prepareApplication() {
    if (!qApp || qobject_cast<ThemeStyle*>(QApplication::style())) return;
    QApplication::setStyle(new ThemeStyle);
}

void apply(QWidget* root, SharedTheme theme) {
    if (!root || !theme) return;
    prepareApplication();
    root->setProperty(kThemeProperty, QVariant::fromValue(theme));
    const QPalette palette = paletteOf(*theme);
    root->setPalette(palette);
    // Tool tips are top-level labels of their own, outside the tree.
    QToolTip::setPalette(palette);
    if (const auto& style = theme->tooltipTheme.textStyle) QToolTip::setFont(style->toFont(QToolTip::font()));
}

QPalette paletteOf(const ThemeData& t) {
    const ColorScheme& s = t.colorScheme;
    const QColor window = t.scaffoldBackgroundColor;
    const QColor on = s.onSurface;
    const QColor button = mixColor(window, on, 0.08);
    QPalette p(button, window);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, on);
    p.setColor(QPalette::Base, s.surface);
    p.setColor(QPalette::AlternateBase, mixColor(s.surface, on, 0.05));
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
    p.setColor(QPalette::Disabled, QPalette::Highlight, mixColor(s.primary, window, 0.5));
    return p;
}

} // namespace Theme
