#pragma once
// Themes in the widget tree. Theme::apply stores a theme on a widget and sets
// a palette (for the Fusion style) and a small style sheet there, so standard
// Qt widgets below follow it; Qt then sends QEvent::PaletteChange to every
// widget below, on which kit widgets repaint from Theme::of(this).

#include "pkg_themes/src/base/theme_data.h"

#include <QPalette>
#include <QString>

#include <memory>

class QWidget;

namespace Theme {

// The theme applied to context or its nearest ancestor, else a shared
// default light theme. The reference stays valid until the next apply on
// that widget; keep maybeOf's pointer to hold on to a theme.
const ThemeData& of(const QWidget* context);
// The same, or null when no theme is applied above context.
std::shared_ptr<const ThemeData> maybeOf(const QWidget* context);

// The widget whose theme context sees: context itself or its nearest
// ancestor with an applied theme; null when there is none.
const QWidget* themedAncestor(const QWidget* context);

// Stores theme on root, replacing an earlier one, and sets root's palette and
// style sheet from it. Makes Fusion the application's style when it is not.
// A null theme is ignored.
void apply(QWidget* root, std::shared_ptr<const ThemeData> theme);

// What apply sets, for widgets and tests that need the pieces.
QPalette paletteOf(const ThemeData& theme);
QString styleSheetOf(const ThemeData& theme);

} // namespace Theme
