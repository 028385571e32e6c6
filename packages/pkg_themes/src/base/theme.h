#pragma once
// Themes in the widget tree. Theme::apply stores a theme on a widget and sets
// a palette derived from it there, so standard Qt widgets below follow it
// (ThemeStyle, Fusion underneath, draws plain push buttons and line-edit
// frames from the theme); Qt sends QEvent::PaletteChange to every widget
// below, on which kit widgets repaint from Theme::of(this).
//
// No style sheet is used: one in force on a widget or the application stops
// palettes from reaching the widgets below it (and widgets created later).

#include "pkg_themes/src/base/theme_data.h"

#include <QPalette>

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

// Stores theme on root, replacing an earlier one, and sets root's palette
// from it; tool tips (top-level, application-wide) take the same palette and
// the tooltip text size. Installs ThemeStyle as the application's style when
// it is not yet. A null root or theme is ignored.
void apply(QWidget* root, std::shared_ptr<const ThemeData> theme);
// Installs the application style that draws from the theme (apply does so
// too); called before the widgets are made, it spares re-polishing them.
void prepareApplication();

// The palette apply sets.
QPalette paletteOf(const ThemeData& theme);

} // namespace Theme
