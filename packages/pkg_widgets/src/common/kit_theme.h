#pragma once
// The few theme values the kit's widgets paint with, read from the widget's
// context at paint time, so a theme change shows at the next repaint
// (QEvent::PaletteChange or StyleChange) without rebuilding anything. Kit
// widgets take their colours from here, not from the palette, which a style
// sheet above them can replace.

#include <QColor>
#include <optional>

class QWidget;

namespace KitTheme {

QColor primary(const QWidget* context);
QColor onSurface(const QWidget* context);
// The current icon theme's colour, or onSurface.
QColor iconColor(const QWidget* context);
// The tooltip background; onSurface where the scheme has no variant.
QColor onSurfaceVariant(const QWidget* context);
// True when the colour scheme's brightness is not light.
bool isDark(const QWidget* context);
// What the page is painted with (the scaffold background), and what the
// live log is shown on (the dialog background, else the surface colour).
QColor pageBackground(const QWidget* context);
QColor logBackground(const QWidget* context);
// color, or the nearest shade of its hue that reads at 4.5:1 on the
// background (ColorExtension::legibleOn, remembered per pair).
QColor legible(const QColor& color, const QColor& background);
QColor legibleOnPage(const QWidget* context, const QColor& color);
QColor legibleOnLog(const QWidget* context, const QColor& color);
// A hint's colour: the shade of color nearest the page that still reads at
// 4.5:1 (ColorExtension::faintestLegibleOn), so it is never taken for a value.
QColor hintOnPage(const QWidget* context, const QColor& color);
// App bar colours, for the scroll-to-top prompt.
QColor appBarBackground(const QWidget* context);
QColor appBarForeground(const QWidget* context);

// The button settings of the theme; every field and the whole record may be absent.
struct ButtonSettings {
    std::optional<double> minWidth;
    std::optional<double> minHeight;
    std::optional<double> spacing;
    std::optional<bool> showFilledButtonIcon;
    std::optional<bool> showIconButtonIcon;
    friend bool operator==(const ButtonSettings&, const ButtonSettings&) = default;
};
std::optional<ButtonSettings> buttonSettings(const QWidget* context);

} // namespace KitTheme
