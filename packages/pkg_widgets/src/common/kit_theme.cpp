#include "pkg_widgets/src/common/kit_theme.h"

#include "pkg_themes/src/base/theme.h"
#include "pkg_themes/src/extensions/qv_theme_extensions.h"

namespace KitTheme {

QColor primary(const QWidget* context) { return Theme::of(context).colorScheme.primary; }

QColor onSurface(const QWidget* context) { return Theme::of(context).colorScheme.onSurface; }

QColor iconColor(const QWidget* context) {
    const ThemeData& t = Theme::of(context);
    return t.iconTheme.color.value_or(t.colorScheme.onSurface);
}

QColor onSurfaceVariant(const QWidget* context) {
    const ColorScheme& scheme = Theme::of(context).colorScheme;
    return scheme.onSurfaceVariant.isValid() ? scheme.onSurfaceVariant : scheme.onSurface;
}

bool isDark(const QWidget* context) { return Theme::of(context).brightness() != Brightness::light; }

QColor appBarBackground(const QWidget* context) {
    const ThemeData& t = Theme::of(context);
    return t.appBarTheme.backgroundColor.value_or(t.colorScheme.surface);
}

QColor appBarForeground(const QWidget* context) {
    const ThemeData& t = Theme::of(context);
    return t.appBarTheme.foregroundColor.value_or(t.colorScheme.onSurface);
}

std::optional<ButtonSettings> buttonSettings(const QWidget* context) {
    const auto* ext = Theme::of(context).extension<QVButtonThemeExtension>();
    if (!ext) return std::nullopt;
    return ButtonSettings{ext->minWidth, ext->minHeight, ext->spacing, ext->showFilledButtonIcon, ext->showIconButtonIcon};
}

} // namespace KitTheme
