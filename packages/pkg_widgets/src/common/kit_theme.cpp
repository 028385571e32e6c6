#include "pkg_widgets/src/common/kit_theme.h"

#include <QPalette>
#include <QWidget>

// The applied theme sets the palette of the root; widgets inherit it. The
// colour scheme's roles map onto palette roles as the theme writes them.
namespace KitTheme {

namespace {
QPalette paletteOf(const QWidget* context) { return context ? context->palette() : QPalette(); }
} // namespace

QColor primary(const QWidget* context) { return paletteOf(context).color(QPalette::Active, QPalette::Highlight); }

QColor onSurface(const QWidget* context) { return paletteOf(context).color(QPalette::Active, QPalette::WindowText); }

QColor onSurfaceVariant(const QWidget* context) {
    const QColor c = paletteOf(context).color(QPalette::Active, QPalette::ToolTipBase);
    return c.isValid() ? c : onSurface(context);
}

bool isDark(const QWidget* context) { return paletteOf(context).color(QPalette::Window).lightness() < 128; }

QColor appBarBackground(const QWidget* context) { return primary(context); }

QColor appBarForeground(const QWidget* context) {
    return paletteOf(context).color(QPalette::Active, QPalette::HighlightedText);
}

std::optional<ButtonSettings> buttonSettings(const QWidget*) { return std::nullopt; }

} // namespace KitTheme
