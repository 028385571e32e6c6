#include "pkg_themes/src/base/theme_data.h"

#include "pkg_core_ui/src/extensions/color_extension.h"

#include <QRgb>

// The scheme decides the legacy colours, the Material 3 type scale takes the
// scheme's text colours; component themes are left unset so each component
// keeps its own default.
ThemeData ThemeData::fromColorScheme(const ColorScheme& scheme) {
    const bool dark = scheme.brightness == Brightness::dark;
    ThemeData t;
    t.colorScheme = scheme;
    t.useMaterial3 = true;
    t.primaryColor = dark ? scheme.surface : scheme.primary;
    t.primaryColorDark = scheme.onPrimaryContainer;
    t.primaryColorLight = scheme.primaryContainer;
    t.highlightColor = dark ? QColor::fromRgba(0x40CCCCCC) : QColor::fromRgba(0x66BCBCBC);
    t.disabledColor = dark ? QColor::fromRgba(0x62FFFFFF) : QColor::fromRgba(0x61000000);
    t.scaffoldBackgroundColor = scheme.surface;
    t.canvasColor = scheme.surface;
    t.cardColor = scheme.surface;
    t.textTheme = TextTheme::material2021(scheme.onSurface);
    // Text set on the primary colour: black or white, whichever contrasts.
    t.primaryTextTheme = TextTheme::material2021(ColorExtension::mostContrastingBlackOrWhite(t.primaryColor));
    t.iconTheme = IconThemeData{scheme.onSurface, 24.0, std::nullopt};
    return t;
}

ThemeData ThemeData::light() { return fromColorScheme(ColorScheme::baselineLight()); }
ThemeData ThemeData::dark() { return fromColorScheme(ColorScheme::baselineDark()); }

void ThemeData::setExtensions(const std::vector<ThemeExtension>& extensions) {
    std::vector<ThemeExtension> result;
    for (const auto& e : extensions) {
        bool replaced = false;
        for (auto& kept : result) {
            if (kept.type() == e.type()) {
                kept = e;
                replaced = true;
                break;
            }
        }
        if (!replaced) result.push_back(e);
    }
    m_extensions = std::move(result);
}

namespace QVThemeDataExtension {

bool isLight(const ThemeData& theme) { return theme.colorScheme.brightness == Brightness::light; }

} // namespace QVThemeDataExtension
