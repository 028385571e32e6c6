/*
 * Tests the colour helpers. It pins the text-hash colour, checks lightening and darkening, checks
 * black-or-white contrast, grey and RGB round trips, and checks the contrast-ratio formula. It
 * also tests the two functions that shift a colour's lightness until it reaches a 4.5 contrast
 * ratio against a background. expectChannels and expectSameHue are the shared checks: the first
 * compares every 8-bit channel including alpha, the second allows a small hue drift.
 */
#include "pkg_core_ui/src/extensions/color_extension.h"

#include "pkg_colors/src/color/colors.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

QColor rgb8(int r, int g, int b, int a = 255) { return QColor(r, g, b, a); }

void expectChannels(const QColor& c, int r, int g, int b, int a = 255) {
    EXPECT_EQ(c.red(), r);
    EXPECT_EQ(c.green(), g);
    EXPECT_EQ(c.blue(), b);
    EXPECT_EQ(c.alpha(), a);
}

// A shade keeps the colour's hue, to within rounding; a grey stays a grey.
void expectSameHue(const QColor& shade, const QColor& color) {
    // The hue distance is taken around the 360-degree circle, so hues 358 and 2 are 4 apart, not
    // 356. A grey has no meaningful hue, so only its zero saturation is checked.
    const int turn = std::abs(shade.hslHue() - color.hslHue());
    if (color.hslSaturation() > 0) { EXPECT_LE(std::min(turn, 360 - turn), 3); }
    else EXPECT_EQ(shade.hslSaturation(), 0);
}

} // namespace

TEST(ColorExtension, FromTextIsStableAndPutsGreenInTheLowByte) {
    // Exact expected channels pin the hash, so any change to how text is mixed fails here. An
    // empty text gives opaque black.
    expectChannels(ColorExtension::fromText(QString()), 0, 0, 0);
    expectChannels(ColorExtension::fromText(QStringLiteral("A")), 0, 65, 0);
    expectChannels(ColorExtension::fromText(QStringLiteral("AB")), 0, 33, 8);
    // A long text wraps the 64-bit hash without undefined behaviour and stays stable.
    const QString title = QStringLiteral("MIRVO - PELK Dozivuvur Counter").repeated(20);
    EXPECT_EQ(ColorExtension::fromText(title), ColorExtension::fromText(title));
    EXPECT_EQ(ColorExtension::fromText(title).alpha(), 255);
}

TEST(ColorExtension, ShadesMoveLightnessByTheRoundedPercentage) {
    // The exact grey that comes from lightening black pins how the percentage is applied.
    // Darkening by 0 must return the colour unchanged.
    expectChannels(ColorExtension::lighten(rgb8(0, 0, 0), 75), 29, 29, 29);
    const QColor teal = rgb8(0, 128, 128);
    expectChannels(ColorExtension::darken(teal, 0), 0, 128, 128);
    // Half-transparent colours keep their alpha.
    EXPECT_EQ(ColorExtension::darken(rgb8(200, 100, 50, 128), 75).alpha(), 128);
    const QColor darker = ColorExtension::darken(teal, 75);
    // For a 75 percent darkening only the direction is checked, not exact channels.
    EXPECT_LT(darker.lightness(), teal.lightness());
}

TEST(ColorExtension, ContrastGreyAndRoundTrip) {
    expectChannels(ColorExtension::mostContrastingBlackOrWhite(rgb8(255, 0, 0)), 255, 255, 255);
    expectChannels(ColorExtension::mostContrastingBlackOrWhite(rgb8(255, 255, 0)), 0, 0, 0);
    expectChannels(ColorExtension::monochrome(rgb8(255, 0, 0)), 76, 76, 76);

    // 0.2, 0.4 and 0.5 of 255 are 51, 102 and 127.5. The round trip therefore comes back in 8-bit
    // steps, with alpha rounded to 128.
    const QColor c = QColor::fromRgbF(0.2f, 0.4f, 0.6f, 0.5f);
    const QColor back = RgbExtension::toColor(ColorExtension::toRGB(c));
    EXPECT_NEAR(back.redF(), 51 / 255.0, 1e-4);
    EXPECT_NEAR(back.greenF(), 102 / 255.0, 1e-4);
    EXPECT_NEAR(back.alphaF(), 128 / 255.0, 1e-4);
    // Alpha beyond 8 bits keeps its low byte; colour channels are clamped.
    EXPECT_EQ(RgbExtension::toColor(RGB(256 + 10, 300, -5, 0)).alpha(), 10);
    EXPECT_EQ(RgbExtension::toColor(RGB(255, 300, -5, 0)).red(), 255);
}

TEST(ColorExtension, ContrastRatioFollowsTheAccessibilityFormula) {
    // Black on white gives the formula's maximum of 21, and equal colours give its minimum of 1.
    // Grey 0x76 on white sits just above the 4.5 threshold the legibility tests use.
    EXPECT_NEAR(ColorExtension::contrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(ColorExtension::contrastRatio(Qt::white, Qt::white), 1.0, 1e-9);
    EXPECT_NEAR(ColorExtension::contrastRatio(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.01);
    EXPECT_NEAR(ColorExtension::relativeLuminance(QColor(0xFF, 0xC1, 0x07)), 0.6, 0.01);
}

TEST(ColorExtension, LegibleOnKeepsTheHueAndReachesTheRatio) {
    struct Case {
        QColor text, background;
    };
    // Every case starts below 4.5, which is asserted, so legibleOn must change it. The result has
    // to reach 4.5 yet stay under 5.0 and keep the hue.
    const Case cases[] = {
        {QColor(0xFF, 0xC1, 0x07), Qt::white},             // amber on white: darker
        {QColor(0x21, 0x96, 0xF3), Qt::white},             // blue 500 on white
        {QColor(0x19, 0x87, 0x54), QColor(0x4A, 0x4A, 0x4A)}, // green on dark grey: lighter
        {QColor(0xDC, 0x35, 0x45), QColor(0x4A, 0x4A, 0x4A)},
        {Qt::white, QColor(0xB8, 0xCF, 0xE6)},             // white on a pale bar: a grey
        {QColor(0xDC, 0xDC, 0xDC), Qt::white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.name().toStdString() + " on " + c.background.name().toStdString());
        // Without this precondition an already legible case would pass without testing any shift.
        ASSERT_LT(ColorExtension::contrastRatio(c.text, c.background), 4.5);
        const QColor shade = ColorExtension::legibleOn(c.text, c.background);
        const double ratio = ColorExtension::contrastRatio(shade, c.background);
        EXPECT_GE(ratio, 4.5);
        EXPECT_LT(ratio, 5.0) << "the nearest legible shade, not the extreme";
        expectSameHue(shade, c.text);
    }
    // Already legible, or half transparent: unchanged, alpha kept.
    EXPECT_EQ(ColorExtension::legibleOn(QColor(0x00, 0x5C, 0xB2), Qt::white), QColor(0x00, 0x5C, 0xB2));
    // A half-transparent colour keeps its alpha of 128 through the shift.
    EXPECT_EQ(ColorExtension::legibleOn(QColor(255, 193, 7, 128), Qt::white).alpha(), 128);
}

TEST(ColorExtension, FaintestLegibleOnStopsJustAboveTheRatio) {
    struct Case {
        QColor color, background;
    };
    // faintestLegibleOn may also move an already legible colour toward the background, as with
    // pale grey on black. It stops between 4.5 and 4.75.
    const Case cases[] = {
        {QColor(0xDC, 0xDC, 0xDC), Qt::black},             // pale grey on black: dimmed
        {QColor(0xE6, 0xE0, 0xE9), QColor(0x14, 0x12, 0x18)}, // pale lilac on a dark surface
        {QColor(0x1D, 0x1B, 0x20), Qt::white},             // near black on white: lightened
        {QColor(0xDC, 0xDC, 0xDC), Qt::white},             // too pale on white: darkened, as legibleOn
        {QColor(0x19, 0x87, 0x54), QColor(0x4A, 0x4A, 0x4A)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.color.name().toStdString() + " on " + c.background.name().toStdString());
        const QColor shade = ColorExtension::faintestLegibleOn(c.color, c.background);
        const double ratio = ColorExtension::contrastRatio(shade, c.background);
        EXPECT_GE(ratio, 4.5);
        EXPECT_LT(ratio, 4.75) << "no further from the background than it must be";
        expectSameHue(shade, c.color);
        // The two functions must agree only for colours that start below 4.5. A colour that is
        // already legible is dimmed instead.
        if (ColorExtension::contrastRatio(c.color, c.background) < 4.5) {
            EXPECT_EQ(shade, ColorExtension::legibleOn(c.color, c.background));
        }
    }
    // The alpha survives dimming as it does darkening.
    EXPECT_EQ(ColorExtension::faintestLegibleOn(QColor(220, 220, 220, 128), Qt::black).alpha(), 128);
}
