/*
 * Reads colours and button settings from the widget's theme on every call. Where a theme part is
 * unset, it falls back to a colour-scheme colour. Legible shades are computed once per colour pair
 * and kept for the life of the program.
 */
#include "pkg_widgets/src/common/kit_theme.h"

#include "pkg_core_ui/src/extensions/color_extension.h"
#include "pkg_themes/src/base/theme.h"
#include "pkg_themes/src/extensions/qv_theme_extensions.h"

#include <QHash>
#include <QPair>

namespace KitTheme {

QColor primary(const QWidget* context) { return Theme::of(context).colorScheme.primary; }

QColor onSurface(const QWidget* context) { return Theme::of(context).colorScheme.onSurface; }

QColor iconColor(const QWidget* context) {
    const ThemeData& t = Theme::of(context);
    return t.iconTheme.color.value_or(t.colorScheme.onSurface);
}

QColor onSurfaceVariant(const QWidget* context) {
    const ColorScheme& scheme = Theme::of(context).colorScheme;
    // Here an unset value is an invalid QColor, not an empty optional.
    return scheme.onSurfaceVariant.isValid() ? scheme.onSurfaceVariant : scheme.onSurface;
}

QColor pageBackground(const QWidget* context) { return Theme::of(context).scaffoldBackgroundColor; }

QColor logBackground(const QWidget* context) {
    const ThemeData& t = Theme::of(context);
    return t.dialogTheme.backgroundColor.value_or(t.colorScheme.surface);
}

QColor legible(const QColor& color, const QColor& background) {
    // Painting asks for the same few pairs on every row and frame.
    static QHash<QPair<QRgb, QRgb>, QRgb> known;
    // The key keeps the text colour's alpha but only the background's RGB. Two backgrounds that
    // differ only in alpha therefore share one entry.
    const auto key = qMakePair(color.rgba(), background.rgb());
    if (const auto it = known.constFind(key); it != known.constEnd()) return QColor::fromRgba(*it);
    // On a miss, the shade comes from ColorExtension::legibleOn and is stored with its alpha.
    const QColor shade = ColorExtension::legibleOn(color, background);
    known.insert(key, shade.rgba());
    return shade;
}

QColor legibleOnPage(const QWidget* context, const QColor& color) { return legible(color, pageBackground(context)); }
QColor legibleOnLog(const QWidget* context, const QColor& color) { return legible(color, logBackground(context)); }

QColor hintOnPage(const QWidget* context, const QColor& color) {
    return ColorExtension::faintestLegibleOn(color, pageBackground(context));
}

// Any brightness other than light counts as dark.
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
    // Without the button extension the whole record is absent. Otherwise its five fields are
    // copied as they are, each possibly empty.
    if (!ext) return std::nullopt;
    return ButtonSettings{ext->minWidth, ext->minHeight, ext->spacing, ext->showFilledButtonIcon, ext->showIconButtonIcon};
}

} // namespace KitTheme
