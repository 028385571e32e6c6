#pragma once
// A finished theme: a plain value that widgets read from their context
// (Theme::of in theme.h) and paint from. ThemeData::light() and ::dark() are
// the toolkit defaults every theme of the catalogue starts from.

#include "pkg_themes/src/base/color_scheme.h"
#include "pkg_themes/src/base/component_themes.h"
#include "pkg_themes/src/base/text_theme.h"
#include "pkg_themes/src/base/theme_extension.h"

#include <vector>

class ThemeData {
public:
    // The Material 3 baseline light and dark themes with their component
    // defaults left unset (see theme_data.cpp for where the numbers come from).
    static ThemeData light();
    static ThemeData dark();
    // The toolkit's default theme for any scheme: surfaces, legacy colours and
    // text colours follow the scheme.
    static ThemeData fromColorScheme(const ColorScheme& scheme);

    Brightness brightness() const { return colorScheme.brightness; }

    ColorScheme colorScheme;
    bool useMaterial3 = true;

    QColor primaryColor, primaryColorDark, primaryColorLight;
    QColor highlightColor, disabledColor;
    QColor scaffoldBackgroundColor, canvasColor, cardColor;

    TextTheme textTheme;
    TextTheme primaryTextTheme;

    IconThemeData iconTheme;
    AppBarThemeData appBarTheme;
    ButtonStyle elevatedButtonTheme;
    ButtonStyle filledButtonTheme;
    ButtonStyle outlinedButtonTheme;
    ButtonStyle textButtonTheme;
    DialogThemeData dialogTheme;
    DatePickerThemeData datePickerTheme;
    TooltipThemeData tooltipTheme;
    SnackBarThemeData snackBarTheme;
    FloatingActionButtonThemeData floatingActionButtonTheme;
    TabBarThemeData tabBarTheme;
    DrawerThemeData drawerTheme;
    DividerThemeData dividerTheme;
    PopupMenuThemeData popupMenuTheme;
    InputDecorationThemeData inputDecorationTheme;
    ListTileThemeData listTileTheme;

    // The record of type R, or nullptr when the theme holds none.
    template <class R>
    const R* extension() const {
        for (const auto& e : m_extensions)
            if (const R* r = e.template as<R>()) return r;
        return nullptr;
    }
    // In the order they were first given; at most one per type.
    const std::vector<ThemeExtension>& extensions() const { return m_extensions; }
    // Replaces all records; of two of one type the later one wins, in the
    // place of the first.
    void setExtensions(const std::vector<ThemeExtension>& extensions);

private:
    std::vector<ThemeExtension> m_extensions;
};

namespace QVThemeDataExtension {
// True when the theme's colour scheme is light.
bool isLight(const ThemeData& theme);
} // namespace QVThemeDataExtension

using QVThemeDataExtension::isLight;
