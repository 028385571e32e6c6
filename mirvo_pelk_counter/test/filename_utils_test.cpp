/*
 * Checks how a print format key is read from a file name, and that the format map keeps and
 * compares its keys in the order they were first inserted.
 */
#include "mirvo_pelk_counter/src/process/filename_utils.h"

#include <gtest/gtest.h>

namespace {

// Each case pairs a name with its expected key. The key is the first run of digits, an x or X,
// then more digits, written with a lowercase x and with leading zeros kept. "2x drukken" has no
// digits after its x, so the later 90x90 is taken. A name with no such run gives unknown.
TEST(PrintFormatOf, TakesTheFirstDigitsXDigits) {
    const struct {
        const char* name;
        const char* key;
    } cases[] = {
        {"Schapkaart 130x78.tsv", "130x78"},
        {"130x78", "130x78"},
        {"lijst_130x78_week12.tsv", "130x78"},
        {"A4 210X297 kaart.pdf", "210x297"},
        {"2x drukken 90x90 EZ.pdf", "90x90"},
        {"210x297 2x drukken.pdf", "210x297"},
        {"080x078.pdf", "080x078"},
        {"90x90x12.pdf", "90x90"},
        {"x90 90x.pdf", "unknown"},
        {"90 x 90.pdf", "unknown"},
        {"Poster.pdf", "unknown"},
        {"", "unknown"},
        {"\xD9\xA1\xD9\xA2x34.pdf", "unknown"}, // Arabic-Indic digits are no format
    };
    for (const auto& c : cases) {
        EXPECT_EQ(printFormatOf(QString::fromUtf8(c.name)), QString::fromUtf8(c.key)) << c.name;
    }
}

// Two maps holding the same pairs in a different order compare unequal. Calling find on a key that
// is not present returns null and adds nothing.
TEST(FormatMap, KeepsTheOrderKeysWereFirstMet) {
    FormatMap<int> m;
    m[QStringLiteral("90x90")] += 1;
    m[QStringLiteral("130x78")] += 2;
    m[QStringLiteral("90x90")] += 3;
    EXPECT_EQ(m, (FormatMap<int>{{QStringLiteral("90x90"), 4}, {QStringLiteral("130x78"), 2}}));
    EXPECT_NE(m, (FormatMap<int>{{QStringLiteral("130x78"), 2}, {QStringLiteral("90x90"), 4}}));
    EXPECT_EQ(m.find(QStringLiteral("unknown")), nullptr);
}

} // namespace
