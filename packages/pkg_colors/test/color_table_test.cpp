/*
 * Tests the colour tables from the entry fields upward: how ColorTable and Name2HexMap map lookup
 * names, the sort done by buildColorList, the inline name comparison against StringExtension's,
 * the lookup order of aCOLORS, per-thread table objects, shared characters between the name
 * fields, and colorsInit's upper-casing. Tests that depend on per-thread state run on fresh
 * threads, so each starts with no tables built and no colorsInit call.
 */
#include "pkg_colors/src/color/color_rows.h"
#include "pkg_colors/src/color/colors.h"
#include "pkg_colors/src/color/p_cmyk_coated.h"
#include "pkg_colors/src/color/p_cmyk_uncoated.h"
#include "pkg_colors/src/color/p_guide_coated.h"
#include "pkg_colors/src/color/p_guide_uncoated.h"
#include "pkg_colors/src/color/p_named.h"
#include "pkg_colors/src/color/p_ral.h"
#include "pkg_core/src/extensions/string_extension.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <random>
#include <thread>

namespace {

std::shared_ptr<ColorList> listOf(std::initializer_list<ColorEntry> entries) {
    return std::make_shared<ColorList>(entries);
}

TEST(ColorEntry, TakesHexFullNameNameInThatOrder) {
    // The full name is the second argument and the lookup name the third, which differs from the
    // field order.
    const ColorEntry e("fcfaf1", "P 001-01 U", "P 1-1 U");
    EXPECT_EQ(e.hex, "fcfaf1");
    EXPECT_EQ(e.fullName, "P 001-01 U");
    EXPECT_EQ(e.name, "P 1-1 U");
}

TEST(ColorTable, KeepsTheVeryListAndMapsEveryLookupName) {
    const auto list = listOf({{"AAAAAA", "0100 C", "100 C"}, {"BBBBBB", "0101 C", "101 C"}});
    const ColorTable table(list);
    EXPECT_EQ(table.colors.get(), list.get());
    EXPECT_EQ(table.name2hex.size(), 2);
    EXPECT_EQ(table.name2hex.value(u"101 C"), "BBBBBB");
    // Only lookup names are keys, so the full name "0101 C" misses and value gives the empty text.
    EXPECT_FALSE(table.name2hex.contains(u"0101 C"));
    EXPECT_EQ(table.name2hex.value(u"0101 C"), "");
}

TEST(ColorTable, ALookupNameMetTwiceKeepsItsPlaceAndTakesTheLaterCode) {
    // "x" comes first and third, so the map keeps "x" at the front with the later code.
    const ColorTable table(listOf({{"111111", "a", "x"}, {"222222", "b", "y"}, {"333333", "c", "x"}}));
    EXPECT_EQ(table.name2hex.value(u"x"), "333333");
    QStringList order;
    for (const auto& [key, hex] : table.name2hex) order << key + "=" + hex;
    EXPECT_EQ(order, QStringList({"x=333333", "y=222222"}));
}

TEST(Name2HexMap, GrowsWithoutLosingKeysOrTheirOrder) {
    Name2HexMap map;
    // A thousand keys force several rehashes from 16 slots; setting "7" again must neither add a
    // key nor move it from eighth place.
    for (int i = 0; i < 1000; ++i) map.insertOrAssign(QString::number(i), QString::number(i * 2));
    map.insertOrAssign("7", "again");
    ASSERT_EQ(map.size(), 1000);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(map.value(QString::number(i)), i == 7 ? "again" : QString::number(i * 2)) << i;
    }
    EXPECT_EQ(std::next(map.begin(), 7)->first, "7");
    EXPECT_EQ(map.find(u"1000"), nullptr);
    // A default map has no slots, which exercises find's early return.
    EXPECT_EQ(Name2HexMap().find(u"x"), nullptr);
}

TEST(ColorTable, MapKeepsTheCodesItWasMadeWith) {
    const ColorTable table(listOf({{"abcdef", "Test Lower", "Test Lower"}}));
    // The entry is changed in the shared list, but the map still holds the text it was given when
    // the table was built.
    detail::upperCaseHexCodes(table);
    EXPECT_EQ(table.colors->front().hex, "ABCDEF");
    EXPECT_EQ(table.name2hex.value(u"Test Lower"), "abcdef");
}

TEST(BuildColorList, SortsRowsInAnyOrderByFullNameIgnoringCase) {
    std::vector<std::u16string> names;
    for (int i = 0; i < 300; ++i) {
        // 7919 shares no factor with 1000, so the 300 numbers are distinct and a strict order can
        // hold; every third name is lower-case with an "x" suffix.
        const std::u16string n = QString::number(i * 7919 % 1000).toStdU16String();
        names.push_back(i % 3 ? u"Name " + n : u"name " + n + u"x");
    }
    std::vector<ColorRow> rows;
    for (const auto& n : names) rows.push_back({u"ABCDEF", n});
    const auto check = [](const ColorList& list, size_t count) {
        ASSERT_EQ(list.size(), count);
        for (size_t i = 1; i < list.size(); ++i) {
            // ASSERT_LT rather than LE, because any tie or inversion must fail.
            ASSERT_LT(StringExtension::compareToIgnoreCase(list[i - 1].fullName, list[i].fullName), 0) << i;
        }
    };
    check(*buildColorList(rows), rows.size());
    std::reverse(rows.begin(), rows.end()); // every row its own run
    check(*buildColorList(rows), rows.size());
    // The fixed seed gives the same shuffle on every run.
    std::shuffle(rows.begin(), rows.end(), std::mt19937(7));
    check(*buildColorList(rows), rows.size());
    // An empty span and a one-row span are the edge cases of the sort.
    check(*buildColorList({}), 0);
    check(*buildColorList(std::span(rows).first(1)), 1);
    // A row without a lookup name is looked up by its full name, the same text.
    const auto one = buildColorList(std::span(rows).first(1));
    // Comparing pointers proves the characters are shared, which == on the texts could not show.
    EXPECT_EQ(one->front().name.constData(), one->front().fullName.constData());
}

TEST(CompareFullNames, AgreesWithCompareToIgnoreCase) {
    // "_" and "[" lie between the upper- and lower-case ASCII letters; the escaped UTF-8 names
    // probe the edges of the Latin-1 folding.
    const char* names[] = {"", "a", "A", "ab", "Ab", "B", "_", "P 001-01 U", "p 001-01 u", "P 001-01 C", "0100 C",
                           "Black C", "Black 2 C", "Cool Gray 10 C", "Cool Gray 1 C", "Z", "[", "\xc3\x80", "\xc3\xa0",
                           "\xc3\x97", "\xc3\xb7", "\xc3\x9e", "\xc3\xbe"};
    for (const char* x : names) {
        for (const char* y : names) {
            const ColorEntry a("", QString::fromUtf8(x), "");
            const ColorEntry b("", QString::fromUtf8(y), "");
            // Exact equality: the inline version must return the very same number, not merely the
            // same sign.
            EXPECT_EQ(compareFullNamesIgnoringCase(a, b), StringExtension::compareToIgnoreCase(a.fullName, b.fullName))
                << x << " vs " << y;
        }
    }
}

TEST(NameLookup, FindsTheFirstTableThatHoldsTheExactName) {
    // Each name with the table expected to answer it and its code; the last seven must miss in
    // every table.
    const struct {
        const char* name;
        const ColorTable* table;
        const char* hex;
    } cases[] = {
        {"AliceBlue", &p_named(), "F0F8FF"},
        {"100 C", &p_guide_coated(), "F6EB61"},
        {"Cool Gray 1 U", &p_guide_uncoated(), "DAD9D6"},
        {"P 1-1 C", &p_cmyk_coated(), "F8F7F2"},
        {"P 1-1 U", &p_cmyk_uncoated(), "FCFAF1"},
        {"RAL 9005", &p_ral(), "0A0A0B"},
        {"aliceblue", nullptr, ""},
        {"RAL9005", nullptr, ""},
        {"", nullptr, ""},
        {"P 001-01 U", nullptr, ""},
        {"0100 C", nullptr, ""},
        {" AliceBlue", nullptr, ""},
        {"AliceBlue ", nullptr, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(name2table(c.name), c.table) << c.name;
        EXPECT_EQ(name2hex(c.name), c.hex) << c.name;
    }
    // RAL 1000 must come from the last slot of aCOLORS.
    EXPECT_EQ(name2table("RAL 1000"), aCOLORS().back());
}

TEST(ColorTables, AreListedInLookupOrder) {
    const std::array<const ColorTable*, 6> order{&p_named(),       &p_guide_coated(),  &p_guide_uncoated(),
                                                 &p_cmyk_coated(), &p_cmyk_uncoated(), &p_ral()};
    // std::array compares element by element, so both the order and the identity of each table
    // pointer count.
    EXPECT_EQ(aCOLORS(), order);
}

TEST(ColorTables, EachTableIsOneObjectOverItsEntryListPerThread) {
    EXPECT_EQ(&p_cmyk_coated(), &p_cmyk_coated());
    const std::pair<const ColorTable*, const std::shared_ptr<ColorList>*> tables[] = {
        {&p_named(), &detail::aNAMED()},
        {&p_ral(), &detail::aRAL()},
        {&p_guide_coated(), &detail::aGUIDE_COATED()},
        {&p_guide_uncoated(), &detail::aGUIDE_UNCOATED()},
        {&p_cmyk_coated(), &detail::aCMYK_COATED()},
        {&p_cmyk_uncoated(), &detail::aCMYK_UNCOATED()},
    };
    // Each table's list is the very vector its detail accessor returns.
    for (const auto& [table, list] : tables) EXPECT_EQ(table->colors.get(), list->get());

    // Another thread builds its own tables from the same constant texts.
    const ColorTable* mine = &p_cmyk_uncoated();
    const ColorTable* theirs = nullptr;
    QString theirFirstName;
    std::thread([&] {
        theirs = &p_cmyk_uncoated();
        theirFirstName = theirs->colors->front().name;
    }).join();
    // The objects differ across threads, but the content built from the shared constants matches.
    EXPECT_NE(mine, theirs);
    EXPECT_EQ(theirFirstName, "P 1-1 U");
}

TEST(ColorTables, EntriesReferToTheConstantTextsWithoutCopies) {
    // Where both names are one text, both fields point at the same characters.
    for (const ColorEntry& e : *p_cmyk_coated().colors) {
        // Only entries whose two names match as text are checked, since only those can share
        // characters.
        if (e.name == e.fullName) {
            ASSERT_EQ(e.name.constData(), e.fullName.constData()) << e.name.toStdString();
        }
    }
    const ColorEntry& first = p_named().colors->front();
    EXPECT_EQ(first.name.constData(), first.fullName.constData());
}

TEST(ColorsInit, UpperCasesEveryCodeAndChangesNothingTwice) {
    colorsInit();
    for (const ColorTable* table : aCOLORS()) {
        for (const ColorEntry& e : *table->colors) {
            ASSERT_EQ(e.hex, e.hex.toUpper());
            // For every name in all six tables, the map and the entry must give the same code
            // after the call.
            ASSERT_EQ(table->name2hex.value(e.name), e.hex) << e.name.toStdString();
        }
    }
    const QString before = p_ral().colors->front().hex;
    colorsInit();
    // A second call must leave codes that are already upper case untouched.
    EXPECT_EQ(p_ral().colors->front().hex, before);
    EXPECT_EQ(before.constData(), p_ral().colors->front().hex.constData()); // not even a new copy
}

TEST(ColorsInit, BuildsNothingAndUpperCasesTheListsMadeAfterIt) {
    // Each case on a fresh thread: the tables and the colorsInit call are per thread.
    const auto made = [](bool initFirst) {
        QStringList codes;
        std::thread([&] {
            if (initFirst) colorsInit();
            const auto list = detail::madeOnThisThread(
                listOf({{"fcfaF1", "P 001-01 U", "P 1-1 U"}, {"ABCDEF", "P 002", "P 2"}, {"éab", "X", "X"}}));
            for (const ColorEntry& e : *list) codes << e.hex;
        }).join();
        return codes;
    };
    EXPECT_EQ(made(true), QStringList({"FCFAF1", "ABCDEF", "ÉAB"}));
    // Without colorsInit on that thread, the codes stay exactly as given.
    EXPECT_EQ(made(false), QStringList({"fcfaF1", "ABCDEF", "éab"}));

    // A list built before the call is upper-cased by it, with its table.
    std::thread([] {
        const ColorTable& ral = p_ral();
        // Lowering a code by hand first lets the later call show that it reaches lists built
        // before it.
        ral.colors->front().hex = QStringLiteral("abc123");
        colorsInit();
        EXPECT_EQ(ral.colors->front().hex, "ABC123");
    }).join();
}

} // namespace
