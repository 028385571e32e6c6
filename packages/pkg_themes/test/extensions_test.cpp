/*
 * Checks how theme extension records interpolate and how ThemeData stores them. lerp(), on the
 * type-erased ThemeExtension and on each concrete record, returns the receiver when the other side
 * is null or of another type. With the same type, numbers, margins, colours and text styles move
 * linearly with t; an absent value counts as zero or transparent, and flags are taken from the
 * other side. The last test shows that setExtensions keeps one record per type and that copies of
 * ThemeData share those records.
 */
#include "pkg_themes/src/base/theme_data.h"
#include "pkg_themes/src/extensions/qv_theme_extensions.h"
#include "theme_test_util.h"

#include <gtest/gtest.h>

namespace {

// Opaque red as a fixed ARGB value, so the expected hex strings follow from it exactly.
const QColor kRed = QColor::fromRgba(0xFFFF0000);

TEST(ThemeExtensionLerp, WithAnotherTypeOrNothingGivesTheReceiverItself) {
    const ThemeExtension button = QVButtonThemeExtension{.minWidth = 50, .spareFlag = true};
    const ThemeExtension desktop = QVDesktopThemeExtension{.size = 50};
    EXPECT_TRUE(button.lerp(nullptr, 0.5).sameRecord(button));
    EXPECT_TRUE(button.lerp(&desktop, 0.5).sameRecord(button));
    EXPECT_TRUE(desktop.lerp(&button, 1.0).sameRecord(desktop));
    // The records' own lerp says the same by value.
    const QVButtonThemeExtension& b = *button.as<QVButtonThemeExtension>();
    // The concrete lerp takes a ThemeExtension pointer, so the type mismatch goes through the same
    // path as in the type-erased call.
    EXPECT_EQ(b.lerp(&desktop, 0.7), b);
    EXPECT_EQ(b.lerp(nullptr, 0.7), b);
}

TEST(ThemeExtensionLerp, ButtonSizesInterpolateAndFlagsComeFromTheOther) {
    // At t 0.5: minWidth (50 + 100) / 2 = 75, minHeight (50 + 0) / 2 = 25, and at t 1 minHeight
    // reaches 0.
    const QVButtonThemeExtension a{.minWidth = 50, .minHeight = 50, .spareSize = 10, .spacing = std::nullopt,
                                   .spareFlag = false, .showFilledButtonIcon = std::nullopt, .showIconButtonIcon = true};
    const QVButtonThemeExtension b{.minWidth = 100, .minHeight = std::nullopt, .spareSize = 10, .spacing = std::nullopt,
                                   .spareFlag = true, .showFilledButtonIcon = false, .showIconButtonIcon = std::nullopt};
    const ThemeExtension other = b;

    const auto at0 = a.lerp(&other, 0.0);
    EXPECT_EQ(at0.minWidth, 50);
    EXPECT_EQ(at0.minHeight, 50); // present on one side only: a number, never absent
    EXPECT_EQ(at0.spareSize, 10);
    EXPECT_EQ(at0.spacing, std::nullopt); // absent on both sides stays absent
    EXPECT_EQ(at0.spareFlag, true);       // flags: other's, whatever t is
    EXPECT_EQ(at0.showFilledButtonIcon, false);
    EXPECT_EQ(at0.showIconButtonIcon, std::nullopt);

    const auto half = a.lerp(&other, 0.5);
    EXPECT_EQ(half.minWidth, 75);
    EXPECT_EQ(half.minHeight, 25); // the absent one counts 0
    EXPECT_EQ(half.spareFlag, true);

    const auto at1 = a.lerp(&other, 1.0);
    EXPECT_EQ(at1.minWidth, 100);
    EXPECT_EQ(at1.minHeight, 0);
}

TEST(ThemeExtensionLerp, AnAbsentColourFadesThePresentOneInsteadOfStayingAbsent) {
    const QVApplicationScaffoldThemeExtension a{.color1 = std::nullopt, .color2 = kRed};
    const ThemeExtension b = QVApplicationScaffoldThemeExtension{.color1 = kRed, .color2 = std::nullopt};
    // At t 0.25, color1 is absent on the receiver, giving red at alpha 0.25 * 255 ≈ 64 = 0x40;
    // color2 is absent on the other side, giving red at 0.75 * 255 ≈ 191 = 0xBF.
    const auto r = a.lerp(&b, 0.25);
    ASSERT_TRUE(r.color1);
    EXPECT_EQ(hex(r.color1), "#40FF0000"); // other's colour at opacity t
    EXPECT_EQ(hex(r.color2), "#BFFF0000"); // own colour at opacity 1 - t
    // Present on both sides: each channel moves.
    EXPECT_EQ(hex(lerpColor(QColor(0, 0, 0), QColor(255, 255, 255), 0.5)), "#FF808080");
    EXPECT_EQ(lerpColor(std::nullopt, std::nullopt, 0.5), std::nullopt);
}

TEST(ThemeExtensionLerp, DesktopSizeIsAlwaysPresent) {
    const QVDesktopThemeExtension a{.size = 50, .color1 = kRed};
    const ThemeExtension b = QVDesktopThemeExtension{.size = 50};
    EXPECT_EQ(a.lerp(&b, 0.3).size, 50);
    const ThemeExtension c = QVDesktopThemeExtension{.size = 70};
    // (50 + 70) / 2 = 60.
    EXPECT_DOUBLE_EQ(a.lerp(&c, 0.5).size, 60);
}

TEST(ThemeExtensionLerp, MarginsDecorationsAndTextStyles) {
    const QVFormFieldThemeExtension a{.padding2 = EdgeInsets::symmetric(0, 5),
                                      .decoration2 = BoxDecoration{kRed, std::nullopt, std::nullopt}};
    const ThemeExtension b = QVFormFieldThemeExtension{.padding1 = EdgeInsets::all(10),
                                                       .padding2 = EdgeInsets::all(10)};
    const auto r = a.lerp(&b, 0.5);
    // padding1 exists only on the other side: all(10) scaled by 0.5 gives all(5).
    EXPECT_EQ(r.padding1, EdgeInsets::all(5)); // absent on one side: scaled by t
    EXPECT_EQ(r.padding2, (EdgeInsets{5, 7.5, 5, 7.5}));
    EXPECT_EQ(r.decoration1, std::nullopt);
    ASSERT_TRUE(r.decoration2);
    // decoration2 exists only on the receiver, so its red keeps 255 * (1 - 0.5) ≈ 128 of its
    // alpha.
    EXPECT_EQ(r.decoration2->color->alpha(), 128); // fading out

    const QVDialogThemeExtension d1{.textStyle = TextStyle{.fontSize = 10, .fontWeight = 400, .color = kRed}};
    const ThemeExtension d2 = QVDialogThemeExtension{
        .textStyle = TextStyle{.fontSize = 20, .fontWeight = 700, .color = QColor(0, 0, 255)}};
    const auto ds = d1.lerp(&d2, 0.5).textStyle;
    ASSERT_TRUE(ds);
    EXPECT_EQ(ds->fontSize, 15);
    // The plain average of 400 and 700 would be 550, so font weights are not simply averaged.
    EXPECT_EQ(ds->fontWeight, 600);
    // Red and blue each reach 128 = 0x80 at the midpoint, which gives #FF800080.
    EXPECT_EQ(hex(ds->color), "#FF800080");
}

TEST(ThemeData, HoldsOneRecordPerTypeAndFindsItByType) {
    ThemeData t = ThemeData::light();
    // A stock theme starts with no records, so a lookup gives nullptr.
    EXPECT_EQ(t.extension<QVButtonThemeExtension>(), nullptr);
    t.setExtensions({QVButtonThemeExtension{.minWidth = 1}, QVDesktopThemeExtension{.size = 50},
                     QVButtonThemeExtension{.minWidth = 2}});
    ASSERT_EQ(t.extensions().size(), 2u);
    EXPECT_EQ(t.extensions()[0].type(), typeid(QVButtonThemeExtension)); // in the place of the first
    EXPECT_EQ(t.extension<QVButtonThemeExtension>()->minWidth, 2);        // the later one wins
    EXPECT_EQ(t.extension<QVDrawerMenuThemeExtension>(), nullptr);
    // Copies of a theme share their records.
    const ThemeData copy = t;
    // Both copies return the same address, so copying a ThemeData does not duplicate its records.
    EXPECT_EQ(copy.extension<QVButtonThemeExtension>(), t.extension<QVButtonThemeExtension>());
}

} // namespace
