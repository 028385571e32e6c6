/*
 * Checks the RGB and HSL value types and the free functions between them: clamped channel reads
 * against stored values, equality, hashing, ordering, text forms, parsing colour text and hex,
 * grey and contrast colours, and lightness shifts. Both constructors take alpha first, then the
 * three channels or components. ColorsLog captures the messages of the "Colors" logger, so the hex
 * tests can check which inputs log. Each parameterised suite prints its cases as their input text
 * through a PrintTo overload.
 */
#include "pkg_colors/src/color/colors.h"
#include "pkg_core/src/utils/logger.h"

#include <gtest/gtest.h>

#include <QSet>
#include <cmath>
#include <limits>

namespace {

// Collects the records of the "Colors" logger while it lives.
class ColorsLog {
public:
    // Keeps only records of the logger named "Colors". The lambda captures this, so the listener
    // has to be removed before the object goes, which the destructor does with the stored id.
    ColorsLog() {
        m_id = Logger::addListener([this](const LogRecord& r) {
            if (r.loggerName == QLatin1String("Colors")) messages.append(r.message);
        });
    }
    ~ColorsLog() { Logger::removeListener(m_id); }
    QStringList messages;

private:
    // Id returned by Logger::addListener, needed to unregister in the destructor.
    int m_id;
};

struct Channels {
    std::int64_t r, g, b;
};

// Parameter cases print as their text.
template <typename Case>
void printText(const Case& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

// Alpha defaults to 255, the alpha that most results in these tests carry.
void expectChannels(const RGB& c, Channels want, std::int64_t alpha = 255) {
    EXPECT_EQ(c.red(), want.r);
    EXPECT_EQ(c.green(), want.g);
    EXPECT_EQ(c.blue(), want.b);
    EXPECT_EQ(c.alpha(), alpha);
}

// The first argument is alpha. Red 300 reads as 255 and green -5 reads as 0, while storedRed and
// storedGreen keep 300 and -5. Equality and hash follow the clamped channels, so RGB(300, 255, 0,
// 128) equals it. Alpha is not clamped, so 300 against 255 differs.
TEST(RgbValue, ReadsClampChannelsButKeepTheStoredValues) {
    const RGB c(300, 300, -5, 128);
    expectChannels(c, {255, 0, 128}, 300);
    EXPECT_EQ(c.storedRed(), 300);
    EXPECT_EQ(c.storedGreen(), -5);
    EXPECT_EQ(c, RGB(300, 255, 0, 128));
    EXPECT_EQ(qHash(c), qHash(RGB(300, 255, 0, 128)));
    EXPECT_NE(c, RGB(255, 255, 0, 128)); // alpha is compared as stored
}

// Channels decide before alpha: the first case turns on green 1 < 2 although blue and alpha are
// larger. The clamped reads are compared, so green 400 ties with 255.
TEST(RgbValue, CompareToOrdersRedGreenBlueThenAlpha) {
    EXPECT_EQ(RGB(255, 1, 9, 9).compareTo(RGB(255, 2, 0, 0)), -1);
    EXPECT_EQ(RGB(255, 2, 1, 0).compareTo(RGB(255, 2, 0, 9)), 1);
    EXPECT_EQ(RGB(255, 2, 0, 8).compareTo(RGB(255, 2, 0, 9)), -1);
    EXPECT_EQ(RGB(0, 2, 0, 9).compareTo(RGB(255, 2, 0, 9)), -1);
    EXPECT_EQ(RGB(255, 400, 0, 0).compareTo(RGB(255, 255, 0, 0)), 0);
}

// toString shows the three channels without alpha. toValues gives the clamped channels, so RGB(7,
// 300, -1, 12) becomes "255, 0, 12".
TEST(RgbValue, TextForms) {
    EXPECT_EQ(RGB(255, 255, 0, 0).toString(), "RGB(255, 0, 0)");
    EXPECT_EQ(RGB(7, 300, -1, 12).toValues(), "255, 0, 12");
}

// Components are rounded to six decimals before comparing and hashing. 10.0000004 rounds to
// 10.000000, 10.000001 stays apart, and -0.0000001 hashes like 0.0. Alpha, the first argument,
// also counts.
TEST(HslValue, EqualityRoundsToSixDecimals) {
    EXPECT_EQ(HSL(255, 10.0000004, 0.5, 0.5), HSL(255, 10.0, 0.5, 0.5));
    EXPECT_NE(HSL(255, 10.000001, 0.5, 0.5), HSL(255, 10.0, 0.5, 0.5));
    EXPECT_NE(HSL(255, 10, 0.5, 0.5), HSL(254, 10, 0.5, 0.5));
    EXPECT_EQ(qHash(HSL(255, 10.0000004, 0.5, 0.5)), qHash(HSL(255, 10.0, 0.5, 0.5)));
    EXPECT_EQ(qHash(HSL(255, -0.0000001, 0, 0)), qHash(HSL(255, 0.0, 0, 0)));
}

// Order is hue, saturation, lightness, then alpha. Doubles compare with -0.0 below 0.0, NaN above
// every number including 1e300, and NaN equal to NaN.
TEST(HslValue, CompareToOrdersDoublesLikeNumbersWithSignedZeroAndNaN) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(HSL(255, -0.0, 0, 0).compareTo(HSL(255, 0.0, 0, 0)), -1);
    EXPECT_EQ(HSL(255, nan, 0, 0).compareTo(HSL(255, 1e300, 0, 0)), 1);
    EXPECT_EQ(HSL(255, nan, 0, 0).compareTo(HSL(255, nan, 0, 0)), 0);
    EXPECT_EQ(HSL(255, 1, 0.2, 0).compareTo(HSL(255, 1, 0.3, 0)), -1);
    EXPECT_EQ(HSL(255, 1, 0.2, 0.5).compareTo(HSL(255, 1, 0.2, 0.4)), 1);
    EXPECT_EQ(HSL(1, 1, 0.2, 0.5).compareTo(HSL(2, 1, 0.2, 0.5)), -1);
}

// Doubles print with at least one decimal and as many digits as read back to the same value. Grey
// 128 has lightness 128/255, printed as 0.5019607843137255.
TEST(HslValue, TextFormsUseShortestRoundTripDoubles) {
    EXPECT_EQ(HSL(255, 0, 1, 0.5).toString(), "HSL(0.0, 1.0, 0.5)");
    EXPECT_EQ(RGB2HSL(RGB(255, 128, 128, 128)).toString(), "HSL(0.0, 0.0, 0.5019607843137255)");
}

// One parse case: the input text, the expected channels and the expected alpha.
struct FromStringCase {
    const char* text;
    Channels want;
    std::int64_t alpha;
};

// gtest calls this overload to print a parameter in failure messages; it shows the input text.
void PrintTo(const FromStringCase& c, std::ostream* os) { printText(c, os); }

class RgbFromString : public testing::TestWithParam<FromStringCase> {};

TEST_P(RgbFromString, Reads) {
    const auto& c = GetParam();
    expectChannels(RGB::fromString(QString::fromUtf8(c.text)), c.want, c.alpha);
}

// The cases pin these rules. "transparent" matches in any letter case and gives alpha 0, and empty
// text gives opaque black. A '#' is optional before hex digits and before a table name. Table
// names are case-sensitive, so "aliceblue" does not get AliceBlue's code. The fourth value of rgba
// leaves alpha at 255, and 50% of 255 rounds to 128. Numbers may carry a sign or a 0x prefix, and
// a missing third value reads as 0.
INSTANTIATE_TEST_SUITE_P(Cases, RgbFromString,
                         testing::Values(FromStringCase{"transparent", {0, 0, 0}, 0},
                                         FromStringCase{"TRANSPARENT", {0, 0, 0}, 0},
                                         FromStringCase{"", {0, 0, 0}, 255},
                                         FromStringCase{"#FF0000", {255, 0, 0}, 255},
                                         FromStringCase{"F0F8FF", {240, 248, 255}, 255},
                                         FromStringCase{"AliceBlue", {240, 248, 255}, 255},
                                         FromStringCase{"#AliceBlue", {240, 248, 255}, 255},
                                         FromStringCase{"RAL 1000", {0xBE, 0xBD, 0x7F}, 255},
                                         FromStringCase{"P 1-1 U", {0xFC, 0xFA, 0xF1}, 255},
                                         FromStringCase{"aliceblue", {206, 0, 0}, 255},
                                         FromStringCase{"rgb(10, 20, 30)", {10, 20, 30}, 255},
                                         FromStringCase{"rgba(10,20,30,0.5)", {10, 20, 30}, 255},
                                         FromStringCase{"rgb(50%,100%,0%)", {128, 255, 0}, 255},
                                         FromStringCase{"rgb( 0x10 , -0X1 , +7 )", {16, 0, 7}, 255},
                                         FromStringCase{"rgb(1.5,99999999999999999999,7 %)", {0, 0, 18}, 255},
                                         FromStringCase{"rgb(nan%,inf%,x%)", {0, 255, 0}, 255},
                                         FromStringCase{"rgb(1,2)", {1, 2, 0}, 255},
                                         FromStringCase{"#abc", {0xAA, 0xBB, 0xCC}, 255}));

// The blue text "x" reads as 0. Red 300 and green -5 are kept as read and only clamped by red()
// and green().
TEST(RgbFromStringStored, KeepsOutOfRangeChannelsAsRead) {
    const RGB c = RGB::fromString("rgb(300,-5,x)");
    EXPECT_EQ(c.storedRed(), 300);
    EXPECT_EQ(c.storedGreen(), -5);
    EXPECT_EQ(c.storedBlue(), 0);
    expectChannels(c, {255, 0, 0});
}

// Both spellings of the name and a six-digit code parse without any message on the "Colors"
// logger.
TEST(RgbFromStringLog, ATableNameOrSixDigitsLogNothing) {
    ColorsLog log;
    RGB::fromString("aliceblue");
    RGB::fromString("AliceBlue");
    RGB::fromString("#FF0000");
    EXPECT_TRUE(log.messages.isEmpty()) << log.messages.join('\n').toStdString();
}

// Takes the text after the first '#', upper-cases it and keeps its last six characters.
// "x#ab#cdef12" gives "ab#cdef12" and then "CDEF12". Shorter results stay short, so "#abc" gives
// "ABC". Text without a '#' comes back lower-cased.
TEST(ShortHex, KeepsTheLastSixUpperCasedCharactersAfterTheFirstHash) {
    EXPECT_EQ(shortHex("#ff00ff00"), "00FF00");
    EXPECT_EQ(shortHex("x#ab#cdef12"), "CDEF12");
    EXPECT_EQ(shortHex("#abc"), "ABC");
    EXPECT_EQ(shortHex("Transparent"), "transparent");
    EXPECT_EQ(shortHex(""), "");
}

// One hex case: the input, the expected channels, and whether HEX2RGB should log one "Invalid hex
// color" message.
struct HexCase {
    const char* text;
    Channels want;
    bool logs;
};

void PrintTo(const HexCase& c, std::ostream* os) { printText(c, os); }

class Hex2Rgb : public testing::TestWithParam<HexCase> {};

// A fresh ColorsLog for each case, so only this call's messages are counted.
TEST_P(Hex2Rgb, ReadsPairsWithinTheTextAndLogsShortCodes) {
    const auto& c = GetParam();
    ColorsLog log;
    expectChannels(HEX2RGB(QString::fromUtf8(c.text)), c.want);
    if (c.logs) {
        ASSERT_EQ(log.messages.size(), 1);
        EXPECT_EQ(log.messages[0], QStringLiteral("colors Invalid hex color ") + QString::fromUtf8(c.text));
    } else {
        EXPECT_TRUE(log.messages.isEmpty());
    }
}

// "#12345" reads the pairs 12 and 34 and the lone 5, giving 18, 52 and 5 with a message.
// "FF00FF00" keeps its last six digits, 00FF00. "zz00zz" reads its non-hex pairs as 0 and logs
// nothing.
INSTANTIATE_TEST_SUITE_P(Cases, Hex2Rgb,
                         testing::Values(HexCase{"null", {0, 0, 0}, false}, HexCase{"#12345", {18, 52, 5}, true},
                                         HexCase{"FF00FF00", {0, 255, 0}, false},
                                         HexCase{"transparent", {0, 0, 0}, true},
                                         HexCase{"#f0f8ff", {240, 248, 255}, false},
                                         // Three digits are the short form of six.
                                         HexCase{"#abc", {0xAA, 0xBB, 0xCC}, false},
                                         HexCase{"abc", {0xAA, 0xBB, 0xCC}, false},
                                         // Short or malformed: what is there is read, the rest is 0.
                                         HexCase{"red", {0, 13, 0}, true}, HexCase{"#", {0, 0, 0}, true},
                                         HexCase{"", {0, 0, 0}, true}, HexCase{"#A", {10, 0, 0}, true},
                                         HexCase{"#1234", {0x12, 0x34, 0}, true},
                                         HexCase{"zz00zz", {0, 0, 0}, false},
                                         HexCase{"#-1+F 0", {0, 15, 0}, false}));

// The grey level is truncated, not rounded: grey 128 comes out as 127 and grey 1 as 0. Alpha is
// carried over unchanged, as the last check shows with 17.
TEST(Monochrome, TruncatesTheWeightedSum) {
    const struct {
        Channels in;
        std::int64_t level;
    } cases[] = {{{128, 128, 128}, 127}, {{255, 255, 255}, 255}, {{1, 1, 1}, 0}, {{200, 150, 100}, 159}};
    for (const auto& c : cases) {
        const RGB grey = RGB(255, c.in.r, c.in.g, c.in.b).monochrome();
        expectChannels(grey, {c.level, c.level, c.level});
    }
    EXPECT_EQ(RGB(17, 255, 255, 255).monochrome().alpha(), 17);
}

// Greys up to 160 get white and greys from 161 get black. The result is opaque even for a fully
// transparent input.
TEST(ContrastColor, WhiteUpToLevel160BlackFrom161) {
    const RGB white(255, 255, 255, 255);
    const RGB black(255, 0, 0, 0);
    EXPECT_EQ(RGB(255, 160, 160, 160).mostContrastingBlackOrWhite(), white);
    EXPECT_EQ(RGB(255, 161, 161, 161).mostContrastingBlackOrWhite(), black);
    EXPECT_EQ(RGB(255, 0, 92, 178).mostContrastingBlackOrWhite(), white);
    EXPECT_EQ(RGB(0, 255, 255, 255).mostContrastingBlackOrWhite(), black); // always opaque
}

// Pure yellow ties red and green at the maximum and gets hue 60. Magenta gets 300, not -60. The
// HSL result is opaque even from an alpha-0 colour.
TEST(Rgb2Hsl, RedWinsTiesAndHueStaysBelow360) {
    EXPECT_EQ(RGB2HSL(RGB(255, 255, 0, 0)).toString(), "HSL(0.0, 1.0, 0.5)");
    EXPECT_DOUBLE_EQ(RGB2HSL(RGB(255, 255, 255, 0)).hue(), 60.0);
    EXPECT_DOUBLE_EQ(RGB2HSL(RGB(255, 255, 0, 255)).hue(), 300.0);
    EXPECT_EQ(RGB2HSL(RGB(0, 10, 20, 30)).alpha(), 255);
}

// Hue is taken modulo 360 with negatives wrapped upward, so -60 acts as 300. Saturation 1.5 acts
// as 1, and lightness just above 1 yields white. Alpha comes back 255 whatever the input's alpha.
TEST(Hsl2Rgb, WrapsHueAndClampsSaturationAndLightness) {
    const RGB at0 = HSL2RGB(HSL(255, 0, 0.8, 0.4));
    EXPECT_EQ(HSL2RGB(HSL(255, 360, 0.8, 0.4)), at0);
    EXPECT_EQ(HSL2RGB(HSL(255, 720, 0.8, 0.4)), at0);
    EXPECT_EQ(HSL2RGB(HSL(255, -60, 0.8, 0.4)), HSL2RGB(HSL(255, 300, 0.8, 0.4)));
    EXPECT_EQ(HSL2RGB(HSL(255, 120, 1.5, 0.4)), HSL2RGB(HSL(255, 120, 1, 0.4)));
    expectChannels(HSL2RGB(HSL(255, 120, 0.5, 1.0000000001)), {255, 255, 255});
    EXPECT_EQ(HSL2RGB(HSL(3, 0, 0, 0)).alpha(), 255);
}

// Only an opaque result and a red read of at most 255 are checked, for NaN hue, infinite hue, and
// NaN saturation and lightness.
TEST(Hsl2Rgb, NonFiniteInputGivesAColourNotACrash) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const HSL& hsl : {HSL(255, nan, 0.5, 0.5), HSL(255, inf, 0.5, 0.5), HSL(255, 0, nan, nan)}) {
        const RGB c = HSL2RGB(hsl);
        EXPECT_EQ(c.alpha(), 255);
        EXPECT_LE(c.red(), 255);
    }
}

TEST(RgbHslRoundTrip, EveryColourSurvivesUnchanged) {
    // Every channel value in each position, and a spread of mixed colours.
    for (int v = 0; v < 256; ++v) {
        // Every value 0..255 is tried as red alone, as green beside full blue, as a grey, against
        // its complement in red and green, and in a mix whose green and blue step by 7 and 13
        // modulo 256. ASSERT stops at the first colour that does not come back equal.
        for (const RGB& c : {RGB(255, v, 0, 0), RGB(255, 0, v, 255), RGB(255, v, v, v), RGB(255, 255 - v, v, 128),
                             RGB(255, v, (v * 7) % 256, (v * 13 + 5) % 256)}) {
            ASSERT_EQ(HSL2RGB(RGB2HSL(c)), c) << c.toString().toStdString();
        }
    }
}

// The amount is divided by 255 and taken off the lightness. Pure red has lightness 0.5; darkening
// by 51 takes it to 0.3 and its red channel to 0.3 × 2 × 255 = 153. Results clamp at black and
// white, and a negative amount lightens instead. An amount of zero changes nothing, and alpha
// comes back 255.
TEST(DarkenLighten, MoveLightnessByAmountOver255) {
    expectChannels(darken(RGB(255, 255, 0, 0), 51), {153, 0, 0});
    expectChannels(lighten(RGB(255, 0, 0, 0), 29), {29, 29, 29});
    expectChannels(lighten(RGB(255, 255, 255, 255), 100), {255, 255, 255});
    expectChannels(darken(RGB(255, 10, 10, 10), 1000), {0, 0, 0});
    expectChannels(darken(RGB(255, 0, 0, 0), -29), {29, 29, 29}); // a negative amount goes the other way
    EXPECT_EQ(darken(RGB(0, 200, 100, 50), 10).alpha(), 255);
    EXPECT_EQ(darken(RGB(255, 12, 34, 56), 0), RGB(255, 12, 34, 56));
}

} // namespace
