// Walks every entry of the six colour tables and checks what the tables
// promise their readers: counts, names, order, distinct codes, runs of tints.

#include "pkg_colors/src/color/colors.h"
#include "pkg_colors/src/color/p_cmyk_coated.h"
#include "pkg_colors/src/color/p_cmyk_uncoated.h"
#include "pkg_colors/src/color/p_guide_coated.h"
#include "pkg_colors/src/color/p_guide_uncoated.h"
#include "pkg_colors/src/color/p_named.h"
#include "pkg_colors/src/color/p_ral.h"
#include "pkg_core/src/extensions/string_extension.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace {

// A table holds its list behind the colors pointer; this dereferences it.
const ColorList& entries(const ColorTable& table) { return *table.colors; }

std::string str(const QString& s) { return s.toStdString(); }

// Brightness of a code with weights 0.299, 0.587 and 0.114, used only to compare neighbouring
// entries.
double luminance(const QString& hex) {
    const RGB c = HEX2RGB(hex);
    return double(c.red()) * 0.299 + double(c.green()) * 0.587 + double(c.blue()) * 0.114;
}

// One table: a label used as the test name, the accessor returning the table, and the number of
// entries it must hold.
struct TableCase {
    const char* label;
    const ColorTable& (*table)();
    qsizetype count;
};

class EveryTable : public testing::TestWithParam<TableCase> {};

TEST_P(EveryTable, HoldsDistinctNamesAndWellFormedCodesInSortedOrder) {
    const ColorTable& table = GetParam().table();
    const ColorList& list = entries(table);
    // The list and the name2hex map must both hold exactly the expected number of entries.
    ASSERT_EQ(qsizetype(list.size()), GetParam().count);
    EXPECT_EQ(table.name2hex.size(), GetParam().count);

    static const QRegularExpression sixHex(QStringLiteral("^[0-9A-F]{6}$"));
    QSet<QString> lowerFullNames;
    QSet<QString> fullNames;
    for (const ColorEntry& e : list) {
        // Every code is exactly six upper-case hex digits, and each lookup name maps to its own
        // entry's code.
        EXPECT_TRUE(sixHex.match(e.hex).hasMatch()) << str(e.fullName) << " " << str(e.hex);
        EXPECT_EQ(table.name2hex.value(e.name), e.hex) << str(e.name);
        lowerFullNames.insert(e.fullName.toLower());
        fullNames.insert(e.fullName);
    }
    // A lower-cased set as large as the table shows that no two full names differ only in letter
    // case.
    EXPECT_EQ(lowerFullNames.size(), GetParam().count);
    // A lookup name that differs from its own full name may not be the full name of another entry.
    for (const ColorEntry& e : list) {
        if (e.name != e.fullName) {
            EXPECT_FALSE(fullNames.contains(e.name)) << str(e.name);
        }
    }
    // Full names must rise strictly in case-insensitive order, so equal neighbours fail as well.
    for (size_t i = 1; i < list.size(); ++i) {
        ASSERT_LT(StringExtension::compareToIgnoreCase(list[i - 1].fullName, list[i].fullName), 0)
            << str(list[i - 1].fullName) << " / " << str(list[i].fullName);
    }
}

// The lambda turns each label into the name of the instantiated test.
INSTANTIATE_TEST_SUITE_P(Tables, EveryTable,
                         testing::Values(TableCase{"named", p_named, 501}, TableCase{"guide_coated", p_guide_coated, 2140},
                                         TableCase{"guide_uncoated", p_guide_uncoated, 2140},
                                         TableCase{"cmyk_coated", p_cmyk_coated, 2864},
                                         TableCase{"cmyk_uncoated", p_cmyk_uncoated, 2864},
                                         TableCase{"ral", p_ral, 213}),
                         [](const auto& info) { return std::string(info.param.label); });

// Names and codes are gathered across every table of aCOLORS, and any repeat fails.
TEST(AllTables, NoLookupNameOrCodeStandsTwice) {
    QSet<QString> names;
    QSet<QString> codes;
    qsizetype total = 0;
    for (const ColorTable* table : aCOLORS()) {
        for (const ColorEntry& e : entries(*table)) {
            ++total;
            EXPECT_FALSE(names.contains(e.name)) << str(e.name);
            EXPECT_FALSE(codes.contains(e.hex)) << str(e.hex) << " of " << str(e.name);
            names.insert(e.name);
            codes.insert(e.hex);
        }
    }
    // 10722 is the sum of the six table counts: 501 + 2140 + 2140 + 2864 + 2864 + 213.
    EXPECT_EQ(total, 10722);
}

// In the named and RAL tables the lookup name equals the full name.
TEST(NamedAndRal, FullNameIsTheLookupName) {
    for (const auto* table : {&p_named(), &p_ral()}) {
        for (const ColorEntry& e : entries(*table)) EXPECT_EQ(e.name, e.fullName);
    }
    const ColorList& named = entries(p_named());
    EXPECT_EQ(named.front().name, "AliceBlue");
    EXPECT_EQ(named.front().hex, "F0F8FF");
    EXPECT_EQ(named.back().name, "YellowGreen");
    EXPECT_EQ(named.back().hex, "9ACD32");

    // RAL numbers have four digits with no leading zero and must increase strictly down the table.
    // previous starts at 0, below any such number.
    int previous = 0;
    static const QRegularExpression ral(QStringLiteral("^RAL ([1-9][0-9]{3})$"));
    for (const ColorEntry& e : entries(p_ral())) {
        const auto m = ral.match(e.name);
        ASSERT_TRUE(m.hasMatch()) << str(e.name);
        EXPECT_GT(m.captured(1).toInt(), previous);
        previous = m.captured(1).toInt();
    }
}

// ------------------------------------------------------------ process colours

QString processName(int page, int position, QChar stock, bool padded) {
    // Full names pad the page to three digits and the position to two; lookup names do not. Page
    // 98, position 1 on coated stock gives "P 098-01 C" and "P 98-1 C".
    return padded ? QString::asprintf("P %03d-%02d ", page, position) + stock
                  : QString::asprintf("P %d-%d ", page, position) + stock;
}

struct ProcessCase {
    const char* label;
    const ColorTable& (*table)();
    char stock;
};

class ProcessTable : public testing::TestWithParam<ProcessCase> {};

TEST_P(ProcessTable, HoldsPagesOfSixteenInOrder) {
    const ColorList& list = entries(GetParam().table());
    const QChar stock = QLatin1Char(GetParam().stock);
    int sameText = 0;
    // The 2864 entries are 179 pages of 16. Entry i sits on page i/16 + 1 at position i%16 + 1, so
    // entry 17 is page 2, position 2.
    for (int i = 0; i < 2864; ++i) {
        const int page = i / 16 + 1;
        const int position = i % 16 + 1;
        ASSERT_EQ(list[size_t(i)].fullName, processName(page, position, stock, true));
        ASSERT_EQ(list[size_t(i)].name, processName(page, position, stock, false));
        sameText += list[size_t(i)].name == list[size_t(i)].fullName;
    }
    // Padding changes nothing only when the page has three digits and the position two. That is
    // pages 100 to 179 times positions 10 to 16, 80 × 7 = 560 entries.
    EXPECT_EQ(sameText, 560);
}

// Positions 1–8 and 9–16 of each page form two runs, each of which must get strictly darker.
TEST_P(ProcessTable, EveryRunOfEightGoesFromLightToDark) {
    const ColorList& list = entries(GetParam().table());
    const bool coated = GetParam().stock == 'C';
    int darkerStarts = 0;
    for (int page = 1; page <= 179; ++page) {
        const auto lum = [&](int position) { return luminance(list[size_t((page - 1) * 16 + position - 1)].hex); };
        for (int position = 2; position <= 16; ++position) {
            // Position 9 opens the second run, so it is not held to be darker than 8. Instead the
            // pages where it is darker anyway are counted.
            if (position == 9) {
                darkerStarts += lum(9) < lum(8);
                continue;
            }
            // One step runs the other way: on coated page 1, position 11 is a shade lighter than 10.
            if (coated && page == 1 && position == 11) {
                EXPECT_GT(lum(11), lum(10));
                continue;
            }
            EXPECT_LT(lum(position), lum(position - 1)) << "page " << page << " position " << position;
        }
    }
    // Some pages, but fewer than 89 (179 / 2 in integer division), may open their second run
    // darker.
    EXPECT_GT(darkerStarts, 0);
    EXPECT_LT(darkerStarts, 179 / 2);
}

INSTANTIATE_TEST_SUITE_P(Stocks, ProcessTable,
                         testing::Values(ProcessCase{"coated", p_cmyk_coated, 'C'},
                                         ProcessCase{"uncoated", p_cmyk_uncoated, 'U'}),
                         [](const auto& info) { return std::string(info.param.label); });

// -------------------------------------------------------------- guide colours

const QStringList& guideNamedUncoated() {
    // The 46 named guide colours in the order of the uncoated table. Their full names pad the
    // greys' numbers, so Cool Gray 1 to 9 come before 10 and 11.
    static const QStringList names = {
        "Black 2 U",     "Black 3 U",     "Black 4 U",      "Black 5 U",      "Black 6 U",       "Black 7 U",
        "Black U",       "Blue 072 U",    "Bright Red U",   "Cool Gray 1 U",  "Cool Gray 2 U",   "Cool Gray 3 U",
        "Cool Gray 4 U", "Cool Gray 5 U", "Cool Gray 6 U",  "Cool Gray 7 U",  "Cool Gray 8 U",   "Cool Gray 9 U",
        "Cool Gray 10 U", "Cool Gray 11 U", "Dark Blue U",  "Green U",        "Medium Purple U", "Orange 021 U",
        "Pink U",        "Process Blue U", "Purple U",      "Red 032 U",      "Reflex Blue U",   "Rhodamine Red U",
        "Rubine Red U",  "Violet U",      "Warm Gray 1 U",  "Warm Gray 2 U",  "Warm Gray 3 U",   "Warm Gray 4 U",
        "Warm Gray 5 U", "Warm Gray 6 U", "Warm Gray 7 U",  "Warm Gray 8 U",  "Warm Gray 9 U",   "Warm Gray 10 U",
        "Warm Gray 11 U", "Warm Red U",   "Yellow 012 U",   "Yellow U"};
    return names;
}

// The same colours named for coated paper: the greys' full names have no
// leading zero there, so they sort 1, 10, 11, 2 and on to 9.
const QStringList& guideNamedCoated() {
    // Swaps the trailing U for C and sorts case-insensitively again, as the coated table orders
    // these names.
    static const QStringList names = [] {
        QStringList out;
        for (const QString& n : guideNamedUncoated()) out << n.chopped(1) + "C";
        std::sort(out.begin(), out.end(),
                  [](const QString& a, const QString& b) { return StringExtension::compareToIgnoreCase(a, b) < 0; });
        return out;
    }();
    return names;
}

struct GuideCase {
    const char* label;
    const ColorTable& (*table)();
    char stock;
    const QStringList& (*named)();
};

class GuideTable : public testing::TestWithParam<GuideCase> {};

// The first 2094 entries are numbered, and the 46 named colours follow, making the 2140 entries of
// each guide table.
TEST_P(GuideTable, NumbersFirstInNumericOrderThenTheNamedColours) {
    const ColorList& list = entries(GetParam().table());
    const QString suffix = QStringLiteral(" ") + QLatin1Char(GetParam().stock);
    int previous = 0;
    int belowThousand = 0;
    for (int i = 0; i < 2094; ++i) {
        const ColorEntry& e = list[size_t(i)];
        // The number is the text before the first blank. It must rise strictly, stay at most 7771
        // and skip 588 to 599.
        const int n = StringExtension::beforeFirst(e.name, " ").toInt();
        ASSERT_GT(n, previous) << str(e.name);
        ASSERT_LE(n, 7771);
        EXPECT_FALSE(n >= 588 && n <= 599) << n;
        EXPECT_EQ(e.name, QString::number(n) + suffix);
        // Full names pad the number to four digits, so 100 becomes "0100 C".
        EXPECT_EQ(e.fullName, QString::asprintf("%04d", n) + suffix);
        belowThousand += n < 1000;
        previous = n;
    }
    EXPECT_EQ(list.front().name, "100" + suffix);
    EXPECT_EQ(list[2093].name, "7771" + suffix);
    // 621 numbers lie below 1000, the entries whose full name gets a leading zero.
    EXPECT_EQ(belowThousand, 621);
    QStringList named;
    for (size_t i = 2094; i < list.size(); ++i) named << list[i].name;
    EXPECT_EQ(named, GetParam().named());
}

TEST_P(GuideTable, NamesArePlainCapitalisedAsciiOfAtMostFifteenCharacters) {
    // One or more words of ASCII letters and digits separated by single blanks, ending in a blank
    // and the stock letter.
    static const QRegularExpression shape(QStringLiteral("^[A-Za-z0-9]+( [A-Za-z0-9]+)* [CU]$"));
    const QString suffix = QStringLiteral(" ") + QLatin1Char(GetParam().stock);
    int differing = 0;
    for (const ColorEntry& e : entries(GetParam().table())) {
        for (const QString& text : {e.name, e.fullName}) {
            EXPECT_TRUE(shape.match(text).hasMatch()) << str(text);
            EXPECT_LE(text.size(), 15) << str(text);
            EXPECT_TRUE(text.endsWith(suffix)) << str(text);
            for (const QString& word : text.split(' ')) {
                // A word that begins with a letter must begin upper-case; words that begin with a
                // digit are not checked.
                if (word[0].isLetter()) {
                    EXPECT_TRUE(word[0].isUpper()) << str(text);
                }
            }
        }
        if (e.name != e.fullName) {
            ++differing;
            // The lookup name is the full name without the number's leading zero.
            EXPECT_EQ(QString(e.fullName).replace(QRegularExpression(QStringLiteral("\\b0")), ""), e.name);
        }
    }
    // On coated stock only the 621 numbers below 1000 differ. Uncoated adds Cool Gray and Warm
    // Gray 1 to 9 with padded full names: 621 + 18 = 639.
    EXPECT_EQ(differing, GetParam().stock == 'C' ? 621 : 639);
}

INSTANTIATE_TEST_SUITE_P(Stocks, GuideTable,
                         testing::Values(GuideCase{"coated", p_guide_coated, 'C', guideNamedCoated},
                                         GuideCase{"uncoated", p_guide_uncoated, 'U', guideNamedUncoated}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(GuideTables, NameTheSameColoursIndexForIndexButForTheGreys) {
    const ColorList& coated = entries(p_guide_coated());
    const ColorList& uncoated = entries(p_guide_uncoated());
    for (size_t i = 0; i < coated.size(); ++i) {
        // At indexes 2104 to 2113 and 2127 to 2136 the grey numbers sort differently on the two
        // stocks: 1, 10, 11, 2 and on to 9 on coated, 1 to 11 on uncoated. There only "Gray" is
        // checked.
        const bool grey = (i >= 2104 && i <= 2113) || (i >= 2127 && i <= 2136);
        const QString asCoated = uncoated[i].name.chopped(1) + "C";
        if (grey) {
            EXPECT_TRUE(coated[i].name.contains("Gray")) << i;
        } else {
            EXPECT_EQ(asCoated, coated[i].name) << i;
        }
    }
    // The padded single-digit greys keep 9, 10 and 11 in numeric order in the uncoated table.
    EXPECT_EQ(uncoated[2111].fullName, "Cool Gray 09 U");
    EXPECT_EQ(uncoated[2112].fullName, "Cool Gray 10 U");
    EXPECT_EQ(uncoated[2113].fullName, "Cool Gray 11 U");
    EXPECT_EQ(uncoated[2114].fullName, "Dark Blue U");
}

TEST(ProcessTables, NameTheSamePatchesIndexForIndex) {
    const ColorList& coated = entries(p_cmyk_coated());
    const ColorList& uncoated = entries(p_cmyk_uncoated());
    for (size_t i = 0; i < coated.size(); ++i) {
        // The same index holds the same patch on both stocks; only the last letter of both names
        // differs.
        ASSERT_EQ(coated[i].name.chopped(1) + "U", uncoated[i].name);
        ASSERT_EQ(coated[i].fullName.chopped(1) + "U", uncoated[i].fullName);
    }
}

} // namespace
