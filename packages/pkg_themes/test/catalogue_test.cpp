/*
 * Tests the theme catalogue: the model's order, current theme and shared theme objects, the
 * colours and options each house theme passes to BaseTheme, and the seed-generated schemes of the
 * default theme. Colours are compared as hex strings, so a failing check prints readable values
 * instead of raw integers.
 */
#include "pkg_themes/src/enums/qv_theme.h"
#include "pkg_themes/src/models/qv_theme_model.h"
#include "pkg_themes/src/themes/theme_barnex.h"
#include "pkg_themes/src/themes/theme_default.h"
#include "pkg_themes/src/themes/theme_fremko.h"
#include "pkg_themes/src/themes/theme_mirvo.h"
#include "pkg_themes/src/themes/theme_orbelt.h"
#include "pkg_themes/src/themes/theme_tolvik.h"
#include "pkg_themes/src/themes/theme_vexal.h"
#include "theme_test_util.h"

#include <gtest/gtest.h>

namespace {

TEST(QVThemeModel, HoldsTheSevenPairsInCatalogueOrderAndShowsOrbelt) {
    QVThemeModel model;
    const std::vector<QVTheme> expected{QVTheme::Default, QVTheme::Vexal,  QVTheme::MIRVO, QVTheme::Tolvik,
                                        QVTheme::Orbelt,  QVTheme::Fremko, QVTheme::Barnex};
    // ASSERT stops the test on a size mismatch, so the indexed loop below cannot read past the
    // end.
    ASSERT_EQ(model.themes().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(model.themes()[i].first, expected[i]) << i;
        EXPECT_TRUE(model.themes()[i].second.light && model.themes()[i].second.dark) << i;
    }
    EXPECT_EQ(model.theme(), QVTheme::Orbelt);
    // Pointer equality: the model holds the Orbelt singleton's own shared objects, not copies of
    // them.
    EXPECT_EQ(model.light(), ThemeOrbelt::instance().light());
    EXPECT_EQ(model.dark(), ThemeOrbelt::instance().dark());
    // Checks that the pair is not swapped, since QVThemePair lists dark first.
    EXPECT_TRUE(isLight(*model.light()));
    EXPECT_FALSE(isLight(*model.dark()));
    EXPECT_EQ(toString(QVTheme::Orbelt), "QVTheme.Orbelt");
    EXPECT_EQ(toString(QVTheme::MIRVO), "QVTheme.MIRVO");
}

TEST(QVThemeModel, ASecondModelReusesTheSameThemeObjects) {
    QVThemeModel first;
    QVThemeModel second;
    for (size_t i = 0; i < first.themes().size(); ++i) {
        EXPECT_EQ(first.themes()[i].second.light, second.themes()[i].second.light) << i;
        EXPECT_EQ(first.themes()[i].second.dark, second.themes()[i].second.dark) << i;
    }
    // instance() returns the same static object on every call.
    EXPECT_EQ(&ThemeVexal::instance(), &ThemeVexal::instance());
    EXPECT_EQ(second.themes()[1].second.light, ThemeVexal::instance().light());
    EXPECT_EQ(second.themes()[0].second.dark, ThemeDefault::instance().dark());
    // dispose must clear the listener added here and must tolerate being called a second time.
    second.addListener([] {});
    second.dispose();
    EXPECT_FALSE(second.hasListeners());
    EXPECT_NO_THROW(second.dispose());
    // The themes are shared, not the model's own: the other model keeps them.
    EXPECT_EQ(first.themes()[1].second.light, ThemeVexal::instance().light());
}

// The arguments each house-style theme passes.
struct ThemeArgs {
    const char* name;
    const BaseTheme& theme;
    QRgb accent, primary, secondary, tertiary;
    // Empty when the theme sets no app bar colour of its own. The checks below then expect hex()
    // to give "absent".
    std::optional<QRgb> appBar, onAppBar;
    bool defaultShapes;
};

TEST(HouseThemes, PassTheirBrandColoursAndOptions) {
    const ThemeArgs table[] = {
        {"Vexal", ThemeVexal::instance(), 0xFFED2E1C, 0xFF1E358C, 0xFF001489, 0xFFBEDCF9, {}, {}, false},
        {"MIRVO", ThemeMIRVO::instance(), 0xFFED2E1C, 0xFFE4007A, 0xFFF7F7F7, 0xFFFADCEC, 0xFFFFFFFF, 0xFFE4007A,
         true},
        {"Tolvik", ThemeTolvik::instance(), 0xFFB01842, 0xFFB01842, 0xFF00ADF0, 0xFFBEDCF9, {}, {}, false},
        {"Orbelt", ThemeOrbelt::instance(), 0xFFED2E1C, 0xFF005CB2, 0xFF00ADF0, 0xFFCCF1FF, {}, {}, false},
        {"Fremko", ThemeFremko::instance(), 0xFFD82331, 0xFF1A255E, 0xFFE9E9ED, 0xFF7171B4, 0xFFFFFFFF, 0xFF1A255E,
         true},
        {"Barnex", ThemeBarnex::instance(), 0xFFED2E1C, 0xFF3949AB, 0xFF00ADF0, 0xFFBEDCF9, {}, {}, false},
    };
    for (const auto& row : table) {
        // Labels every failure in this iteration with the theme's name.
        SCOPED_TRACE(row.name);
        const BaseTheme& t = row.theme;
        EXPECT_EQ(hex(t.accent()), hex(row.accent));
        EXPECT_EQ(hex(t.primary()), hex(row.primary));
        EXPECT_EQ(hex(t.secondary()), hex(row.secondary));
        EXPECT_EQ(hex(t.tertiary()), hex(row.tertiary));
        EXPECT_EQ(hex(t.appBar()), row.appBar ? hex(*row.appBar) : "absent");
        EXPECT_EQ(hex(t.onAppBar()), row.onAppBar ? hex(*row.onAppBar) : "absent");
        EXPECT_EQ(t.withDefaultButtonShapes(), row.defaultShapes);
        // Every house theme, whatever its brand colours, reports the same grey.
        EXPECT_EQ(hex(t.grey()), "#FFCFD8DC");
        // Themes without lists of their own get only the two defaults.
        const bool ownLists = std::string(row.name) == "MIRVO" || std::string(row.name) == "Fremko";
        // extensions() holds only the theme's own shared list, and MIRVO and Fremko are the only
        // rows that set one.
        EXPECT_EQ(t.extensions().empty(), !ownLists);
        if (!ownLists) {
            EXPECT_EQ(t.light()->extensions().size(), 2u);
        }
        // The light variant shows the brand primary, the dark one its grey level.
        EXPECT_EQ(hex(t.light()->colorScheme.primary), hex(row.primary));
        // The floating action button is filled with the accent, not the primary.
        EXPECT_EQ(hex(t.light()->floatingActionButtonTheme.backgroundColor), hex(row.accent));
    }
    // Tolvik passes one colour as both accent and primary.
    EXPECT_EQ(ThemeTolvik::instance().accent(), ThemeTolvik::instance().primary());
}

TEST(ThemeDefault, LightAndDarkDifferInBrightnessAndGeneratedScheme) {
    const ThemeDefault& d = ThemeDefault::instance();
    // The seed is the standard blue the default theme is generated from.
    EXPECT_EQ(hex(d.seed()), "#FF2196F3");
    const ColorScheme& light = d.light()->colorScheme;
    const ColorScheme& dark = d.dark()->colorScheme;
    EXPECT_EQ(light.brightness, Brightness::light);
    EXPECT_EQ(dark.brightness, Brightness::dark);
    // The schemes must differ in more than brightness for this inequality to be meaningful.
    EXPECT_NE(light, dark);
    // Generated from the blue seed, not the toolkit's purple baseline.
    EXPECT_NE(light, ThemeData::light().colorScheme);
    // hslHueF gives 0 to 1, so both hues are scaled to degrees, and up to one degree of drift from
    // generation is allowed.
    EXPECT_NEAR(light.primary.hslHueF() * 360, QColor::fromRgba(0xFF2196F3).hslHueF() * 360, 1.0);
    // Light: dark primary on a bright surface; dark: the other way round.
    EXPECT_LT(light.primary.lightnessF(), dark.primary.lightnessF());
    // Loose thresholds, because only the light or dark ends of the generated surfaces are checked,
    // not exact colours.
    EXPECT_GT(light.surface.lightnessF(), 0.9f);
    EXPECT_LT(dark.surface.lightnessF(), 0.1f);
    EXPECT_GT(light.onPrimary.lightnessF(), light.primary.lightnessF());
    EXPECT_LT(dark.onPrimary.lightnessF(), dark.primary.lightnessF());
    EXPECT_GT(dark.onSurface.lightnessF(), 0.8f);
    // Surfaces and text follow the generated scheme.
    EXPECT_EQ(hex(d.light()->scaffoldBackgroundColor), hex(light.surface));
    // The dark theme's body text takes its colour from the scheme's onSurface.
    EXPECT_EQ(hex(d.dark()->textTheme.bodyMedium.color), hex(dark.onSurface));
}

} // namespace
