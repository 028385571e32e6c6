/*
 * Tests for the string, integer and double helpers and for the shape checks of looks_like_util,
 * each written as a table of inputs and expected outputs with the input echoed on failure. They
 * fix how slicing counts from the end and clamps, and which calls throw instead of clamping. They
 * also fix how runs of white space collapse and how text turns into a number or a byte count.
 * Overflowing or non-finite values end up as zero or as no result.
 */
#include "pkg_core/src/extensions/double_extension.h"
#include "pkg_core/src/extensions/int_extension.h"
#include "pkg_core/src/extensions/string_extension.h"
#include "pkg_core/src/utils/looks_like_util.h"

#include <gtest/gtest.h>

#include <limits>

using namespace StringExtension;

TEST(StringExtension, SliceCountsFromTheEndAndClamps) {
    const QString t = QStringLiteral("hello");
    struct Case { qsizetype start; std::optional<qsizetype> end; const char* expected; };
    // Negative indices count from the end of 'hello', which has length 5: -3 starts at 2 and gives
    // 'llo', while -6 gives -1 and clamps to 0. An end before the start, or a start past the end,
    // gives empty text.
    const Case cases[] = {
        {0, std::nullopt, "hello"}, {-6, std::nullopt, "hello"}, {-100, std::nullopt, "hello"},
        {-3, std::nullopt, "llo"},  {0, -1, "hell"},             {0, 64, "hello"},
        {9, std::nullopt, ""},      {3, 2, ""},                  {-1, -1, ""},
        {1, 3, "el"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(slice(t, c.start, c.end), QString::fromUtf8(c.expected)) << c.start;
    }
    // A start of -6 on eight characters begins at index 2.
    EXPECT_EQ(stringSlice(QStringLiteral("abcdefgh"), -6), QStringLiteral("cdefgh"));
}

TEST(StringExtension, GetRangeRejectsStartOutsideTheText) {
    // getRange clamps only its end: an end of 99 on 'abc' stops at 3. A negative start, an end
    // below the start or a start past the length throws.
    EXPECT_EQ(getRange(QStringLiteral("abc"), 1, 99), QStringLiteral("bc"));
    EXPECT_THROW(getRange(QStringLiteral("abc"), -1), std::out_of_range);
    EXPECT_THROW(getRange(QStringLiteral("abc"), 2, 1), std::out_of_range);
    EXPECT_THROW(getRange(QStringLiteral("abc"), 4), std::out_of_range);
}

TEST(StringExtension, PatternSplitsKeepTheWholeTextWhenAbsent) {
    EXPECT_EQ(afterLast(QStringLiteral("Pages: 3"), QStringLiteral(" ")), QStringLiteral("3"));
    EXPECT_EQ(between(QStringLiteral("Page 12 rot: 0"), QStringLiteral("Page "), QStringLiteral(" ")),
              QStringLiteral("12"));
    EXPECT_EQ(afterFirst(QStringLiteral("a/b/c"), QStringLiteral("/")), QStringLiteral("b/c"));
    EXPECT_EQ(beforeFirst(QStringLiteral("a/b/c"), QStringLiteral("/")), QStringLiteral("a"));
    EXPECT_EQ(beforeLast(QStringLiteral("50.5%"), QStringLiteral("%")), QStringLiteral("50.5"));
    // When the pattern is absent, all four splits return the whole text rather than an empty one.
    for (const auto& f : {afterFirst, afterLast, beforeFirst, beforeLast}) {
        EXPECT_EQ(f(QStringLiteral("abc"), QStringLiteral("x")), QStringLiteral("abc"));
    }
    EXPECT_EQ(surround(QStringLiteral("me"), QStringLiteral("/")), QStringLiteral("/me/"));
}

TEST(StringExtension, WhiteSpaceRunsCollapseButSingleCharactersStay) {
    EXPECT_EQ(trimMid(QStringLiteral("a \n b")), QStringLiteral("a b"));
    // A lone newline is a single white-space character and stays; only runs of two or more become
    // one space.
    EXPECT_EQ(trimMid(QStringLiteral("a\nb")), QStringLiteral("a\nb"));
    EXPECT_EQ(trimMid(QStringLiteral("a\t\tb")), QStringLiteral("a b"));
    // Unicode spaces count too (no-break space and em space).
    EXPECT_EQ(trimMid(QString::fromUtf8("a\u00A0\u2003b")), QStringLiteral("a b"));
    // trimAll trims both ends and also collapses the inner runs.
    EXPECT_EQ(trimAll(QStringLiteral("  x   y  ")), QStringLiteral("x y"));
}

// Runs collapse where trimming trims: one idea of white space for both.
TEST(StringExtension, TrimmingAndCollapsingAgreeOnWhiteSpace) {
    // Every BMP code point is tried as a run of two, which checks trimMid and trimAll against
    // QChar::isSpace one character at a time. ASSERT stops at the first mismatch instead of
    // flooding the output.
    for (int u = 1; u <= 0xFFFF; ++u) {
        if (u >= 0xD800 && u <= 0xDFFF) continue; // surrogates are no characters
        const QChar c{char16_t(u)};
        const QString run(2, c);
        ASSERT_EQ(trimMid(QStringLiteral("a") + run + QStringLiteral("b")) == QStringLiteral("a b"), c.isSpace()) << "U+" << std::hex << int(u);
        // For a space, the trimmed text is just 'a' of length 1; otherwise nothing is removed and
        // all five characters remain.
        ASSERT_EQ(trimAll(run + QStringLiteral("a") + run).size(), c.isSpace() ? 1 : 5) << "U+" << std::hex << int(u);
    }
}

TEST(StringExtension, RemoveTrailingAndSoftHyphens) {
    EXPECT_EQ(removeTrailing(QString(), QStringLiteral(".")), QString());
    EXPECT_EQ(removeTrailing(QStringLiteral("a."), QStringLiteral(".")), QStringLiteral("a"));
    // Only one trailing copy is removed: 'a..' loses a single dot.
    EXPECT_EQ(removeTrailing(QStringLiteral("a.."), QStringLiteral(".")), QStringLiteral("a."));
    EXPECT_EQ(removeTrailing(QStringLiteral("a"), QStringLiteral(".")), QStringLiteral("a"));

    const QString shy(QChar(0x00AD));
    // A pair of hyphens between letters becomes a soft hyphen, U+00AD. On its own, '--' stays as
    // it is, and in '---' the first pair becomes one soft hyphen.
    EXPECT_EQ(resolveSoftHyphen(QStringLiteral("--")), QStringLiteral("--"));
    EXPECT_EQ(resolveSoftHyphen(QStringLiteral("a--b")), QStringLiteral("a") + shy + QStringLiteral("b"));
    EXPECT_EQ(resolveSoftHyphen(QStringLiteral("---")), shy + QStringLiteral("-"));
}

TEST(StringExtension, ControlCharactersAreEscapedOntoOneLine) {
    const struct {
        QString text;
        QString escaped;
    } cases[] = {
        {QStringLiteral("plain \u00E9t\u00E9 C:\\x"), QStringLiteral("plain \u00E9t\u00E9 C:\\x")},
        {QStringLiteral("a\nb\r\nc\td"), QStringLiteral("a\\nb\\r\\nc\\td")},
        {QString(QChar(0)) + QStringLiteral("\x1b[31m\x7f"), QStringLiteral("\\x00\\x1B[31m\\x7F")},
        {QStringLiteral("next\u0085line\u2028sep\u2029"), QStringLiteral("next\\x85line\\u2028sep\\u2029")},
    };
    for (const auto& c : cases) EXPECT_EQ(escapeControlCharacters(c.text), c.escaped) << c.text.toStdString();
}

TEST(StringExtension, CompareIgnoringCase) {
    EXPECT_EQ(compareToIgnoreCase(QStringLiteral("ABC"), QStringLiteral("abc")), 0);
    EXPECT_LT(compareToIgnoreCase(QStringLiteral("abc"), QStringLiteral("ABD")), 0);
    EXPECT_GT(compareToIgnoreCase(QStringLiteral("b"), QStringLiteral("A")), 0);
    // notEquals is case-sensitive, unlike compareToIgnoreCase.
    EXPECT_TRUE(notEquals(QStringLiteral("a"), QStringLiteral("A")));
}

TEST(StringExtension, ToIntTriesIntegerThenFloatThenBytes) {
    struct Case { const char* text; std::int64_t expected; };
    const Case cases[] = {
        {" 42 ", 42}, {"0x1F", 31}, {"-0x10", -16}, {"+7", 7}, {"7.9", 7}, {"-7.9", -7}, {"1e3", 1000},
        {".5", 0}, {"2 KB", 2000}, {"abc", 0}, {"", 0},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        // Beyond 64 bits, or with no integer value at all: 0, never undefined behaviour.
        {"99999999999999999999", 0}, {"1e300", 0}, {"NaN", 0}, {"-Infinity", 0},
    };
    // Whole numbers, signed hex and a leading '+' parse as integers. Decimals and exponents go
    // through a double and truncate toward zero, so -7.9 gives -7 and 1e3 gives 1000, while '2 KB'
    // falls back to a byte count of 2000.
    for (const auto& c : cases) EXPECT_EQ(toInt(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(IntExtension, TryParseBytes) {
    struct Case { const char* text; std::optional<std::int64_t> expected; };
    const Case cases[] = {
        {"12 kB", 12000}, {"12 KiB", 12288}, {"1.5 KiB", 1536}, {"3 B", 3}, {"2 bits", 2},
        {"12 xB", 0}, {"5000 foo", 5}, {"1 GiB", 1073741824}, {"-2 MB", -2000000},
        {"1024", std::nullopt}, {"no number", std::nullopt}, {"", std::nullopt},
        // Multipliers or products beyond 64 bits have no result.
        {"1 ZB", std::nullopt}, {"1 YiB", std::nullopt}, {"9 EiB", std::nullopt}, {"7 EiB", 8070450532247928832},
    };
    // Decimal units multiply by 1000 and binary ones by 1024, so '1.5 KiB' is 1536. 8 EiB is
    // already 2^63, beyond int64, so '9 EiB' has no result while '7 EiB' gives 7 × 2^60.
    for (const auto& c : cases) EXPECT_EQ(IntExtension::tryParseBytes(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(DoubleExtension, ToInt8KeepsTheLowEightBits) {
    struct Case { double x; int expected; };
    const Case cases[] = {{1.0, 255}, {0.5, 128}, {0.0, 0}, {-0.1, 230}, {2.0, 254},
                          {std::numeric_limits<double>::infinity(), 0}, {1e300, 0}};
    // Going by the cases, the fraction is scaled by 255 and rounded, and only the low eight bits
    // are kept. For example, 2.0 gives 510, whose low byte is 254, and -0.1 gives -25.5, rounded
    // to -26, which is 230 as a byte. Infinity and 1e300 give 0.
    for (const auto& c : cases) EXPECT_EQ(DoubleExtension::toInt8(c.x), c.expected) << c.x;
}

TEST(DoubleExtension, PrecisionIntegerAndText) {
    // toPrecision rounds to one decimal: 210.46 becomes 210.5, and -0.04 becomes negative zero.
    EXPECT_DOUBLE_EQ(DoubleExtension::toPrecision(210.46), 210.5);
    EXPECT_DOUBLE_EQ(DoubleExtension::toPrecision(-0.04), -0.0);
    EXPECT_TRUE(DoubleExtension::isInteger(3.0));
    EXPECT_FALSE(DoubleExtension::isInteger(3.5));
    EXPECT_FALSE(DoubleExtension::isInteger(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(DoubleExtension::isInteger(std::numeric_limits<double>::infinity()));
    // toText shows a decimal point even for zero and prints enough digits to give back the same
    // double, hence 0.30000000000000004.
    EXPECT_EQ(DoubleExtension::toText(0), QStringLiteral("0.0"));
    EXPECT_EQ(DoubleExtension::toText(595.28), QStringLiteral("595.28"));
    EXPECT_EQ(DoubleExtension::toText(0.1 + 0.2), QStringLiteral("0.30000000000000004"));
}

TEST(LooksLike, JsonAndHexColourShapes) {
    struct Case { const char* text; bool json; bool hex; };
    const Case cases[] = {
        {" {}", false, false}, {"{}", true, false}, {"[1,2]", true, false}, {"{a}", false, false},
        {"[1,", false, false}, {"#abc", false, true}, {"#A1B2C3", false, true}, {"#abcd", false, false},
        {"abc", false, false}, {"#ggg", false, false}, {"#abc\n", false, false},
    };
    for (const auto& c : cases) {
        // The cases expect looksLikeJson to accept an object or array that parses, with nothing
        // before it, and looksLikeHexColor to accept '#' and three or six hex digits with nothing
        // after them.
        EXPECT_EQ(looksLikeJson(QString::fromUtf8(c.text)), c.json) << c.text;
        EXPECT_EQ(looksLikeHexColor(QString::fromUtf8(c.text)), c.hex) << c.text;
    }
    // isJsonParsable accepts any JSON value, including a bare number.
    EXPECT_TRUE(isJsonParsable(QStringLiteral("42")));
    EXPECT_FALSE(isJsonParsable(QStringLiteral("{")));
}
