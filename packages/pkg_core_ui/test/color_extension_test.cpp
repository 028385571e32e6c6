#include "pkg_core_ui/src/extensions/color_extension.h"

#include "pkg_colors/src/color/colors.h"

#include <gtest/gtest.h>

namespace {

QColor rgb8(int r, int g, int b, int a = 255) { return QColor(r, g, b, a); }

void expectChannels(const QColor& c, int r, int g, int b, int a = 255) {
    EXPECT_EQ(c.red(), r);
    EXPECT_EQ(c.green(), g);
    EXPECT_EQ(c.blue(), b);
    EXPECT_EQ(c.alpha(), a);
}

} // namespace

TEST(ColorExtension, FromTextIsStableAndPutsGreenInTheLowByte) {
    expectChannels(ColorExtension::fromText(QString()), 0, 0, 0);
    expectChannels(ColorExtension::fromText(QStringLiteral("A")), 0, 65, 0);
    expectChannels(ColorExtension::fromText(QStringLiteral("AB")), 0, 33, 8);
    // A long text wraps the 64-bit hash without undefined behaviour and stays stable.
    const QString title = QStringLiteral("MIRVO - PELK Dozivuvur Counter").repeated(20);
    EXPECT_EQ(ColorExtension::fromText(title), ColorExtension::fromText(title));
    EXPECT_EQ(ColorExtension::fromText(title).alpha(), 255);
}

TEST(ColorExtension, ShadesMoveLightnessByTheRoundedPercentage) {
    expectChannels(ColorExtension::lighten(rgb8(0, 0, 0), 75), 29, 29, 29);
    const QColor teal = rgb8(0, 128, 128);
    expectChannels(ColorExtension::darken(teal, 0), 0, 128, 128);
    // Half-transparent colours keep their alpha.
    EXPECT_EQ(ColorExtension::darken(rgb8(200, 100, 50, 128), 75).alpha(), 128);
    const QColor darker = ColorExtension::darken(teal, 75);
    EXPECT_LT(darker.lightness(), teal.lightness());
}

TEST(ColorExtension, ContrastGreyAndRoundTrip) {
    expectChannels(ColorExtension::mostContrastingBlackOrWhite(rgb8(255, 0, 0)), 255, 255, 255);
    expectChannels(ColorExtension::mostContrastingBlackOrWhite(rgb8(255, 255, 0)), 0, 0, 0);
    expectChannels(ColorExtension::monochrome(rgb8(255, 0, 0)), 76, 76, 76);

    const QColor c = QColor::fromRgbF(0.2f, 0.4f, 0.6f, 0.5f);
    const QColor back = RgbExtension::toColor(ColorExtension::toRGB(c));
    EXPECT_NEAR(back.redF(), 51 / 255.0, 1e-4);
    EXPECT_NEAR(back.greenF(), 102 / 255.0, 1e-4);
    EXPECT_NEAR(back.alphaF(), 128 / 255.0, 1e-4);
    // Alpha beyond 8 bits keeps its low byte; colour channels are clamped.
    EXPECT_EQ(RgbExtension::toColor(RGB(256 + 10, 300, -5, 0)).alpha(), 10);
    EXPECT_EQ(RgbExtension::toColor(RGB(255, 300, -5, 0)).red(), 255);
}
