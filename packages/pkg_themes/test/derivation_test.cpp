/*
 * Checks what BaseTheme derives from a theme's brand colours. Most tests take the finished light
 * and dark ThemeData of a theme's instance() and compare its colour roles, button, tooltip and
 * text settings and extension records with expected "#AARRGGBB" strings. The helper colours()
 * flattens a theme into a role-to-hex map, so one EXPECT_EQ covers every role and a failure names
 * the differing roles. In the tested themes, light variants keep the brand colours on white and
 * dark variants turn them into grey levels on black. The last tests build themes in place, showing
 * that derive() is called explicitly after construction, runs the virtual from() once per variant
 * and refuses to run a second time.
 */
#include "pkg_core_ui/src/extensions/color_extension.h"
#include "pkg_themes/src/base/base_theme.h"
#include "pkg_themes/src/extensions/qv_theme_extensions.h"
#include "pkg_themes/src/themes/theme_fremko.h"
#include "pkg_themes/src/themes/theme_mirvo.h"
#include "pkg_themes/src/themes/theme_orbelt.h"
#include "pkg_themes/src/themes/theme_vexal.h"
#include "theme_test_util.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

namespace {

using Colours = std::map<std::string, QString>;

// The colours a derived theme sets, by role.
Colours colours(const ThemeData& t) {
    const ColorScheme& s = t.colorScheme;
    // d is dereferenced without a check, so any theme passed here must carry a
    // QVDialogThemeExtension; derivation appends a default one when the theme gives none.
    const auto* d = t.extension<QVDialogThemeExtension>();
    // A std::map orders its keys, so two results compare equal whatever the insertion order, and
    // gtest prints a mismatch role by role.
    return {
        {"primary", hex(s.primary)},
        {"onPrimary", hex(s.onPrimary)},
        {"primaryContainer", hex(s.primaryContainer)},
        {"onPrimaryContainer", hex(s.onPrimaryContainer)},
        {"inversePrimary", hex(s.inversePrimary)},
        {"secondary", hex(s.secondary)},
        {"onSecondary", hex(s.onSecondary)},
        {"tertiary", hex(s.tertiary)},
        {"onTertiary", hex(s.onTertiary)},
        {"tertiaryContainer", hex(s.tertiaryContainer)},
        {"surface", hex(s.surface)},
        {"scaffold", hex(t.scaffoldBackgroundColor)},
        {"card", hex(t.cardColor)},
        {"primaryColor", hex(t.primaryColor)},
        {"highlight", hex(t.highlightColor)},
        {"disabled", hex(t.disabledColor)},
        {"appBar", hex(t.appBarTheme.backgroundColor)},
        {"onAppBar", hex(t.appBarTheme.foregroundColor)},
        {"dialog", hex(t.dialogTheme.backgroundColor)},
        {"fab", hex(t.floatingActionButtonTheme.backgroundColor)},
        {"onFab", hex(t.floatingActionButtonTheme.foregroundColor)},
        {"tabIndicator", hex(t.tabBarTheme.indicatorColor)},
        {"tabLabel", hex(t.tabBarTheme.labelColor)},
        {"icon", hex(t.iconTheme.color)},
        {"snackBar", hex(t.snackBarTheme.backgroundColor)},
        {"drawer", hex(t.drawerTheme.backgroundColor)},
        {"divider", hex(t.dividerTheme.color)},
        {"dialogExt1", hex(d->color1)},
        {"dialogExt2", hex(d->color2)},
        {"dialogExt3", hex(d->color3)},
        {"dialogExtOn1", hex(d->onColor1)},
        {"dialogExtOn2", hex(d->onColor2)},
        {"dialogExtOn3", hex(d->onColor3)},
    };
}

// Opaque white and black written the way hex() renders them, so expected maps compare string to
// string.
const QString W = "#FFFFFFFF", K = "#FF000000";

// In Orbelt light, primary #FF005CB2 fills the app bar, the icons and the snack bar, the accent
// #FFED2E1C fills the FAB and the tab indicator, and surfaces, scaffold, card and drawer are
// white; each onX role is white or black depending on the colour beneath it.
TEST(BaseThemeDerivation, OrbeltLightShowsBrandColoursOnWhite) {
    const Colours expected{
        {"primary", "#FF005CB2"},    {"onPrimary", W},          {"primaryContainer", W},
        {"onPrimaryContainer", K},   {"inversePrimary", "#FF00ADF0"}, {"secondary", "#FF00ADF0"},
        {"onSecondary", W},          {"tertiary", "#FFCCF1FF"}, {"onTertiary", K},
        {"tertiaryContainer", "#FFCFCFCF"}, {"surface", W},     {"scaffold", W},
        {"card", W},                 {"primaryColor", "#FF005CB2"}, {"highlight", "#FFCFD8DC"},
        {"disabled", "#FFDCDCDC"},   {"appBar", "#FF005CB2"},   {"onAppBar", W},
        {"dialog", W},               {"fab", "#FFED2E1C"},      {"onFab", W},
        {"tabIndicator", "#FFED2E1C"}, {"tabLabel", K},         {"icon", "#FF005CB2"},
        {"snackBar", "#FF005CB2"},   {"drawer", W},             {"divider", "#FFB1B1B1"},
        {"dialogExt1", "#FF00ADF0"}, {"dialogExt2", W},         {"dialogExt3", "#FFCFCFCF"},
        {"dialogExtOn1", W},         {"dialogExtOn2", K},       {"dialogExtOn3", K},
    };
    // light() returns a pointer that is dereferenced here, so the instance must already have
    // derived its variants.
    const ThemeData& t = *ThemeOrbelt::instance().light();
    // The brightness is checked before the long map comparison, so a swapped variant shows up as a
    // one-line failure.
    EXPECT_TRUE(isLight(t));
    EXPECT_EQ(colours(t), expected);
}

// Each brand colour becomes the grey of its level, for example primary level 74 = 0x4A gives
// #FF4A4A4A and accent level 101 = 0x65 gives the FAB #FF656565; surfaces, scaffold, card, drawer
// and divider turn black.
TEST(BaseThemeDerivation, OrbeltDarkShowsGreyLevelsOnBlack) {
    // Grey levels: primary 0x005CB2 -> 74, secondary 0x00ADF0 -> 128,
    // tertiary 0xCCF1FF -> 231, accent 0xED2E1C -> 101, grey 0xCFD8DC -> 213.
    const Colours expected{
        {"primary", "#FF4A4A4A"},    {"onPrimary", W},          {"primaryContainer", K},
        {"onPrimaryContainer", W},   {"inversePrimary", "#FF808080"}, {"secondary", "#FF808080"},
        {"onSecondary", W},          {"tertiary", "#FFE7E7E7"}, {"onTertiary", K},
        {"tertiaryContainer", "#FFCFCFCF"}, {"surface", K},     {"scaffold", K},
        {"card", K},                 {"primaryColor", "#FF4A4A4A"}, {"highlight", "#FFD5D5D5"},
        {"disabled", "#FFDCDCDC"},   {"appBar", "#FF4A4A4A"},   {"onAppBar", W},
        {"dialog", "#FF4A4A4A"},     {"fab", "#FF656565"},      {"onFab", W},
        {"tabIndicator", "#FF656565"}, {"tabLabel", W},         {"icon", "#FF4A4A4A"},
        {"snackBar", "#FF4A4A4A"},   {"drawer", K},             {"divider", K},
        {"dialogExt1", "#FF4A4A4A"}, {"dialogExt2", K},         {"dialogExt3", "#FF818181"},
        {"dialogExtOn1", W},         {"dialogExtOn2", W},       {"dialogExtOn3", K},
    };
    const ThemeData& t = *ThemeOrbelt::instance().dark();
    EXPECT_FALSE(isLight(t));
    EXPECT_EQ(colours(t), expected);
    // onSurface is not in the map and is compared with ThemeData::dark() rather than with a
    // literal, so the test follows whatever that base supplies.
    EXPECT_EQ(hex(t.colorScheme.onSurface), hex(ThemeData::dark().colorScheme.onSurface)); // kept from the base
}

// MIRVO's secondary #FFF7F7F7 is already a grey, so it is the same in both variants, and
// onSecondary is black in both; its app bar is white with primary text in light.
TEST(BaseThemeDerivation, MirvoLightAndDark) {
    const Colours light{
        {"primary", "#FFE4007A"},    {"onPrimary", W},          {"primaryContainer", W},
        {"onPrimaryContainer", K},   {"inversePrimary", "#FFF7F7F7"}, {"secondary", "#FFF7F7F7"},
        {"onSecondary", K},          {"tertiary", "#FFFADCEC"}, {"onTertiary", K},
        {"tertiaryContainer", "#FFCFCFCF"}, {"surface", W},     {"scaffold", W},
        {"card", W},                 {"primaryColor", "#FFE4007A"}, {"highlight", "#FFCFD8DC"},
        {"disabled", "#FFDCDCDC"},   {"appBar", W},             {"onAppBar", "#FFE4007A"},
        {"dialog", W},               {"fab", "#FFED2E1C"},      {"onFab", W},
        {"tabIndicator", "#FFED2E1C"}, {"tabLabel", K},         {"icon", "#FFE4007A"},
        {"snackBar", "#FFE4007A"},   {"drawer", W},             {"divider", "#FFB1B1B1"},
        {"dialogExt1", "#FFF7F7F7"}, {"dialogExt2", W},         {"dialogExt3", "#FFCFCFCF"},
        {"dialogExtOn1", K},         {"dialogExtOn2", K},       {"dialogExtOn3", K},
    };
    // Grey levels: primary 0xE4007A -> 82, tertiary 0xFADCEC -> 230.
    const Colours dark{
        {"primary", "#FF525252"},    {"onPrimary", W},          {"primaryContainer", K},
        {"onPrimaryContainer", W},   {"inversePrimary", "#FFF7F7F7"}, {"secondary", "#FFF7F7F7"},
        {"onSecondary", K},          {"tertiary", "#FFE6E6E6"}, {"onTertiary", K},
        {"tertiaryContainer", "#FFCFCFCF"}, {"surface", K},     {"scaffold", K},
        {"card", K},                 {"primaryColor", "#FF525252"}, {"highlight", "#FFD5D5D5"},
        {"disabled", "#FFDCDCDC"},   {"appBar", W},             {"onAppBar", W},
        {"dialog", "#FF525252"},     {"fab", "#FF656565"},      {"onFab", W},
        {"tabIndicator", "#FF656565"}, {"tabLabel", W},         {"icon", "#FF525252"},
        {"snackBar", "#FF525252"},   {"drawer", K},             {"divider", K},
        {"dialogExt1", "#FF525252"}, {"dialogExt2", K},         {"dialogExt3", "#FF818181"},
        {"dialogExtOn1", W},         {"dialogExtOn2", W},       {"dialogExtOn3", K},
    };
    EXPECT_EQ(colours(*ThemeMIRVO::instance().light()), light);
    // Both maps come from one instance, whose light() and dark() are derived together.
    EXPECT_EQ(colours(*ThemeMIRVO::instance().dark()), dark);
}

// The app bar background stays white in dark as well, even though the dark primary turns grey;
// only the foreground changes, from primary to white.
TEST(BaseThemeDerivation, MirvoKeepsItsWhiteAppBarInBothVariants) {
    const ThemeData& light = *ThemeMIRVO::instance().light();
    const ThemeData& dark = *ThemeMIRVO::instance().dark();
    EXPECT_EQ(hex(light.appBarTheme.backgroundColor), W);
    EXPECT_EQ(hex(light.appBarTheme.foregroundColor), "#FFE4007A");
    EXPECT_EQ(hex(dark.appBarTheme.backgroundColor), W);
    // contrast(grey(0xE4007A)): its grey level 82 is dark, so white.
    EXPECT_EQ(hex(dark.appBarTheme.foregroundColor), W);
    // The optional iconTheme is dereferenced, so MIRVO's dark app bar must have one set, and its
    // colour follows the foreground.
    EXPECT_EQ(hex(dark.appBarTheme.iconTheme->color), W);
    EXPECT_EQ(hex(light.colorScheme.primary), "#FFE4007A");
    EXPECT_EQ(hex(dark.colorScheme.primary), "#FF525252");
}

// MIRVO brings its own records; only the dialog record is added, because the theme gives none of
// that type.
TEST(BaseThemeDerivation, MirvoKeepsItsOwnRecordsAndGetsOnlyTheDialogDefault) {
    const ThemeData& light = *ThemeMIRVO::instance().light();
    const ThemeData& dark = *ThemeMIRVO::instance().dark();
    // Both-mode list, then the light list, then the dialog default.
    ASSERT_EQ(light.extensions().size(), 9u);
    // Index 0, index 5 and the last index 8 pin the order: the appended dialog default comes after
    // all of the theme's own records.
    EXPECT_EQ(light.extensions()[0].type(), typeid(QVButtonThemeExtension));
    EXPECT_EQ(light.extensions()[5].type(), typeid(QVApplicationScaffoldThemeExtension));
    EXPECT_EQ(light.extensions()[8].type(), typeid(QVDialogThemeExtension));
    const auto* button = light.extension<QVButtonThemeExtension>();
    ASSERT_TRUE(button);
    // minHeight 37.5 comes from MIRVO's record and not from the button default of 50 that
    // OwnDialog gets below.
    EXPECT_EQ(button->minHeight, 37.5);
    EXPECT_EQ(button->showFilledButtonIcon, false);
    EXPECT_EQ(hex(light.extension<QVApplicationScaffoldThemeExtension>()->color1), "#FFF7F7F7");
    EXPECT_EQ(hex(dark.extension<QVApplicationScaffoldThemeExtension>()->color1),
              hex(ColorExtension::darken(QColor::fromRgba(0xFFF7F7F7), 200)));
    EXPECT_EQ(hex(dark.extension<QVDrawerMenuThemeExtension>()->color2),
              hex(ColorExtension::darken(Qt::white, 100)));
    EXPECT_EQ(hex(light.extension<QVDrawerMenuItemThemeExtension>()->color4), "#FFE4007A");
    const auto* form = light.extension<QVFormFieldThemeExtension>();
    ASSERT_TRUE(form);
    // padding1 is an optional the record leaves empty, while padding2 is set.
    EXPECT_FALSE(form->padding1);
    EXPECT_EQ(form->padding2, (EdgeInsets{0, 5, 0, 5}));
    EXPECT_EQ(hex(form->decoration2->color), "#FFF6F5F5");
    EXPECT_EQ(light.extension<QVDesktopThemeExtension>()->size, 50);
    // #DD000000 is a translucent black; hex() uses QColor::HexArgb, so the alpha is part of the
    // comparison.
    EXPECT_EQ(hex(light.extension<QVDesktopThemeExtension>()->color2), "#DD000000");
}

// Checks the remaining derived styles on Orbelt light and, at the end, the MIRVO variants, whose
// button themes carry no shapes.
TEST(BaseThemeDerivation, ButtonsTooltipsAndTexts) {
    const ThemeData& orbelt = *ThemeOrbelt::instance().light();
    const auto* button = orbelt.extension<QVButtonThemeExtension>();
    ASSERT_TRUE(button);
    // Designated initialisers leave every other field at its default, so this also checks that
    // Orbelt sets no flags in its button record.
    EXPECT_EQ(*button, (QVButtonThemeExtension{.minWidth = 50, .minHeight = 50, .spareSize = 10, .spacing = 5}));

    const ButtonStyle& elevated = orbelt.elevatedButtonTheme;
    EXPECT_EQ(hex(elevated.backgroundColor->resolve(true, false)), "#FF005CB2");
    EXPECT_EQ(hex(elevated.foregroundColor->normal), W);
    // resolve() takes two state flags; the overlay has alpha 25 for one combination and 15 for
    // another, both low, over the primary fill.
    EXPECT_EQ(elevated.overlayColor->resolve(true, false)->alpha(), 25);
    EXPECT_EQ(elevated.overlayColor->resolve(false, false)->alpha(), 15);
    EXPECT_EQ(elevated.padding, EdgeInsets{});
    EXPECT_EQ(elevated.mouseCursor, Qt::PointingHandCursor);
    ASSERT_TRUE(elevated.shape);
    EXPECT_EQ(elevated.shape->radius, BorderRadius::circular(5));
    EXPECT_EQ(elevated.shape->side.width, 2);
    // The border is 2 wide but fully transparent, so it takes up space without drawing a visible
    // edge.
    EXPECT_EQ(elevated.shape->side.color.alpha(), 0);
    // The filled button style equals the elevated one as a whole struct, so any field that differs
    // fails here.
    EXPECT_EQ(orbelt.filledButtonTheme, elevated);
    EXPECT_EQ(orbelt.outlinedButtonTheme.shape, ShapeBorder::rounded(5));
    EXPECT_EQ(hex(orbelt.outlinedButtonTheme.side->color), "#FF005CB2");
    EXPECT_FALSE(orbelt.outlinedButtonTheme.foregroundColor); // left to the toolkit
    // Text buttons use the base scheme, not the derived surfaces.
    EXPECT_EQ(hex(orbelt.textButtonTheme.foregroundColor->resolve(false, true)), "#FFDCDCDC");
    // The normal text-button foreground is the stock light onSurface, while the state resolved
    // just above gives #FFDCDCDC, the theme's disabledColor.
    EXPECT_EQ(hex(orbelt.textButtonTheme.foregroundColor->normal), hex(ThemeData::light().colorScheme.onSurface));

    // Square tooltip corners although the radius 5 is passed; radius 0 gives none.
    const BoxDecoration tip = *orbelt.tooltipTheme.decoration;
    EXPECT_EQ(tip.borderRadius, BorderRadius{});
    // all(0) leaves the radius empty rather than setting a zero radius.
    EXPECT_FALSE(ToolTipBorderDecoration::all(0).borderRadius);
    // The tooltip fill #FF009688 is not one of Orbelt's brand colours; its border uses the
    // highlight colour #FFCFD8DC.
    EXPECT_EQ(hex(tip.color), "#FF009688");
    EXPECT_EQ(tip.border->left.width, 1);
    EXPECT_EQ(hex(tip.border->left.color), "#FFCFD8DC");
    // A third of 20 cannot be stored exactly, so EXPECT_DOUBLE_EQ compares it with a tolerance.
    EXPECT_DOUBLE_EQ(orbelt.tooltipTheme.padding->top, 20.0 / 3.0);
    EXPECT_EQ(hex(orbelt.tooltipTheme.textStyle->color), W);

    EXPECT_EQ(orbelt.textTheme.bodyLarge.fontSize, 16);
    EXPECT_EQ(orbelt.textTheme.bodySmall.fontSize, 12);
    EXPECT_EQ(orbelt.textTheme.titleLarge.fontSize, 18);
    EXPECT_EQ(orbelt.textTheme.titleSmall.fontSize, 12);
    EXPECT_EQ(orbelt.textTheme.titleSmall.fontWeight, 500);
    // The primary text theme reuses titleMedium unchanged, while bodyMedium is checked by size
    // only.
    EXPECT_EQ(orbelt.primaryTextTheme.titleMedium, orbelt.textTheme.titleMedium);
    EXPECT_EQ(orbelt.primaryTextTheme.bodyMedium.fontSize, 14);
    EXPECT_EQ(orbelt.appBarTheme.toolbarHeight, 56);
    EXPECT_EQ(orbelt.appBarTheme.centerTitle, false);
    EXPECT_EQ(orbelt.dialogTheme.shape, ShapeBorder::rounded(10));
    EXPECT_EQ(orbelt.drawerTheme.shape, ShapeBorder::rectangle());
    EXPECT_FALSE(orbelt.datePickerTheme.todayForegroundColor);
    // The light variant leaves the date picker's today foreground unset, while the dark variant
    // sets it, with white in the normal state.
    EXPECT_EQ(hex(ThemeOrbelt::instance().dark()->datePickerTheme.todayForegroundColor->normal), W);

    // withDefaultButtonShapes: no button theme sets a shape.
    for (const auto& t : {ThemeMIRVO::instance().light(), ThemeMIRVO::instance().dark()}) {
        EXPECT_FALSE(t->elevatedButtonTheme.shape);
        EXPECT_FALSE(t->filledButtonTheme.shape);
        EXPECT_FALSE(t->outlinedButtonTheme.shape);
        EXPECT_FALSE(t->textButtonTheme.shape);
    }
}

// Vexal and Fremko set their own app bar values on top of derivation; in dark the bar background
// is darken(white, 100).
TEST(ThemeOverrides, VexalAndFremkoApplyTheirAppBarsToBothVariants) {
    const QString lightGrey = hex(ColorExtension::darken(Qt::white, 100));
    // Pinning the darken result first means a later mismatch points at the theme and not at
    // darken.
    ASSERT_EQ(lightGrey, "#FFD8D8D8");

    const ThemeData& vexalLight = *ThemeVexal::instance().light();
    const ThemeData& vexalDark = *ThemeVexal::instance().dark();
    EXPECT_EQ(hex(vexalLight.appBarTheme.backgroundColor), W);
    EXPECT_EQ(hex(vexalLight.appBarTheme.foregroundColor), "#FF1E358C");
    EXPECT_EQ(hex(vexalLight.appBarTheme.iconTheme->color), "#FF1E358C");
    EXPECT_EQ(hex(vexalDark.appBarTheme.backgroundColor), lightGrey);
    EXPECT_EQ(hex(vexalDark.appBarTheme.foregroundColor), K);
    // The whole bar is replaced: the derived toolbar height and actions icons are gone.
    EXPECT_FALSE(vexalDark.appBarTheme.toolbarHeight);
    EXPECT_FALSE(vexalLight.appBarTheme.actionsIconTheme);

    const ThemeData& fremkoLight = *ThemeFremko::instance().light();
    const ThemeData& fremkoDark = *ThemeFremko::instance().dark();
    EXPECT_EQ(hex(fremkoLight.iconTheme.color), K);
    EXPECT_EQ(fremkoLight.iconTheme.size, ThemeData::light().iconTheme.size); // other settings kept
    EXPECT_EQ(hex(fremkoDark.iconTheme.color), "#FFC0C0C0");
    EXPECT_EQ(hex(fremkoLight.appBarTheme.backgroundColor), "#FFF7F7F7");
    EXPECT_EQ(hex(fremkoLight.appBarTheme.foregroundColor), "#FF1A255E");
    // Fremko keeps the derived toolbar height 56, while Vexal loses it, so Fremko changes single
    // app bar fields instead of replacing the bar.
    EXPECT_EQ(fremkoLight.appBarTheme.toolbarHeight, 56);
    EXPECT_EQ(hex(fremkoDark.appBarTheme.backgroundColor), lightGrey);
    EXPECT_EQ(hex(fremkoDark.appBarTheme.foregroundColor), K);
    EXPECT_EQ(hex(fremkoDark.appBarTheme.iconTheme->color), K);
    // Fremko's drawer record leaves its second colour absent.
    EXPECT_FALSE(fremkoLight.extension<QVDrawerMenuThemeExtension>()->color2);
}

// A theme that gives only a light dialog record keeps it in light and gets the dialog default only
// in dark.
TEST(BaseThemeDerivation, ARecordOfItsOwnReplacesTheDefaultOfThatTypeOnlyWhereGiven) {
    class OwnDialog final : public BaseTheme {
    public:
        OwnDialog()
            : BaseTheme(Qt::red, Qt::darkBlue, Qt::cyan, Qt::yellow,
                        Options{.extensionsLight = {QVDialogThemeExtension{.color1 = QColor(Qt::green)}}}) {
            // derive() is called in the subclass constructor, since BaseTheme's constructor does
            // not derive.
            derive();
        }
    } theme;
    const ThemeData& light = *theme.light();
    const ThemeData& dark = *theme.dark();
    ASSERT_EQ(light.extensions().size(), 2u); // its dialog record and the button default
    EXPECT_EQ(hex(light.extension<QVDialogThemeExtension>()->color1), "#FF00FF00");
    // A field the theme's own record leaves unset stays unset, so the default record is not merged
    // into it field by field.
    EXPECT_FALSE(light.extension<QVDialogThemeExtension>()->color2);
    // The button default brings minHeight 50, the same as in Orbelt's record.
    EXPECT_EQ(light.extension<QVButtonThemeExtension>()->minHeight, 50);
    // The dark variant was given none, so it gets the default.
    EXPECT_EQ(hex(dark.extension<QVDialogThemeExtension>()->color2), K);
}

// A theme class of the test: counts from() and marks what it derived.
class MarkingTheme final : public BaseTheme {
public:
    // Unlike OwnDialog, the constructor does not derive, so the test decides when derivation
    // happens.
    MarkingTheme() : BaseTheme(Qt::red, Qt::darkBlue, Qt::cyan, Qt::yellow) {}
    using BaseTheme::derive;
    using BaseTheme::setLight;
    // Runs the base derivation and then sets divider thickness 7, a marker whose presence on both
    // variants shows that derive() went through this override.
    ThemeData from(const ThemeData& base) const override {
        // calls is mutable because from() is const; a correct derive() raises it to exactly 2,
        // once per variant.
        ++calls;
        ThemeData t = BaseTheme::from(base);
        t.dividerTheme.thickness = 7;
        return t;
    }
    mutable int calls = 0;
};

TEST(BaseThemeConstruction, DerivesBothVariantsThroughTheOverrideAndOnlyOnce) {
    MarkingTheme theme;
    EXPECT_EQ(theme.calls, 0); // nothing virtual runs during construction
    // Before derive(), light() is an empty pointer.
    EXPECT_FALSE(theme.light());
    theme.derive();
    EXPECT_EQ(theme.calls, 2);
    EXPECT_EQ(theme.light()->dividerTheme.thickness, 7);
    EXPECT_EQ(theme.dark()->dividerTheme.thickness, 7);
    EXPECT_TRUE(isLight(*theme.light()));
    EXPECT_FALSE(isLight(*theme.dark()));

    const auto before = theme.light();
    // Both a second derive() and a later setLight() throw std::logic_error, and light() still
    // returns the same pointer afterwards, so a derived theme cannot be replaced.
    EXPECT_THROW(theme.derive(), std::logic_error);
    EXPECT_THROW(theme.setLight(ThemeData::light()), std::logic_error);
    EXPECT_EQ(theme.light(), before);
}

} // namespace
