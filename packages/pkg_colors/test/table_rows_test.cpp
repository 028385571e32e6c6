// The rows the tables are known by, and names that must find nothing.

#include "pkg_colors/src/color/colors.h"
#include "pkg_colors/src/color/p_cmyk_coated.h"
#include "pkg_colors/src/color/p_cmyk_uncoated.h"
#include "pkg_colors/src/color/p_guide_coated.h"
#include "pkg_colors/src/color/p_guide_uncoated.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// One lookup row: a name and the code name2hex must give for it.
struct Row {
    std::string name;
    std::string hex; // "" for a name no table holds
};

void PrintTo(const Row& r, std::ostream* os) { *os << '"' << r.name << "\" -> \"" << r.hex << '"'; }

class KnownRows : public testing::TestWithParam<Row> {};

// One lookup serves names from every table; a name that no table holds gives an empty string.
TEST_P(KnownRows, ResolveThroughTheLookup) {
    EXPECT_EQ(name2hex(QString::fromStdString(GetParam().name)), QString::fromStdString(GetParam().hex));
}

// Lookup is exact: "gray" and "black" resolve, while "Gray", "grey", "red" and "LightGoldenrod"
// find nothing.
INSTANTIATE_TEST_SUITE_P(
    Named, KnownRows,
    testing::Values(Row{"AliceBlue", "F0F8FF"}, Row{"YellowGreen", "9ACD32"}, Row{"black", "000000"},
                    Row{"white", "FFFFFF"}, Row{"gray", "BEBEBE"}, Row{"purple", "A020F0"}, Row{"maroon", "B03060"},
                    Row{"gold1", "FFD702"}, Row{"gray30", "4D4D4E"}, Row{"light", "EEDD82"}, Row{"blue4", "00008B"},
                    Row{"NavyBlue", "000080"}, Row{"LightGoldenrod", ""}, Row{"gold", ""}, Row{"red", ""},
                    Row{"green", ""}, Row{"blue", ""}, Row{"grey", ""}, Row{"Gray", ""}, Row{"DarkBlue", ""},
                    Row{"DarkGray", ""}));

// A hit needs upper-case "RAL", a single blank and a number the table holds.
INSTANTIATE_TEST_SUITE_P(
    Ral, KnownRows,
    testing::Values(Row{"RAL 1000", "BEBD7F"}, Row{"RAL 2000", "ED760E"}, Row{"RAL 3000", "AF2B1E"},
                    Row{"RAL 3020", "CC0605"}, Row{"RAL 4001", "6D3F5B"}, Row{"RAL 5000", "354D73"},
                    Row{"RAL 6000", "316650"}, Row{"RAL 7000", "78858B"}, Row{"RAL 7035", "CBD0CC"},
                    Row{"RAL 8000", "826C34"}, Row{"RAL 9001", "FDF4E3"}, Row{"RAL 9005", "0A0A0B"},
                    Row{"RAL 9010", "FFFFFE"}, Row{"RAL 9016", "F6F6F6"}, Row{"RAL 9023", "828283"},
                    Row{"RAL 4000", ""}, Row{"ral 9010", ""}, Row{"RAL9005", ""}));

// Both process tables: the name without its stock letter, the uncoated and the coated code.
std::vector<Row> processRows() {
    static const struct {
        const char* stem;
        const char* uncoated;
        const char* coated;
    } known[] = {{"P 1-1", "FCFAF1", "F8F7F2"},     {"P 1-8", "FFEA2E", "FFE700"},
                 {"P 1-9", "F9F6E5", "F6F4EA"},     {"P 1-11", "F3EAB3", "F2ECC3"},
                 {"P 11-1", "E4CEA1", "E5D2A7"},    {"P 100-9", "D0CEDC", "D4D4E2"},
                 {"P 100-10", "B1ACC3", "B7B7CF"},  {"P 179-16", "544F4B", "2D2A29"}};
    // Full names, pages and positions out of the guide, leading zeros.
    static const char* const unknown[] = {"P 001-01", "P 100-09", "P 098-01", "P 0-1", "P 180-1",
                                          "P 1-0",    "P 1-17",   "P 01-1",   "P 1-01"};
    // Built once on first call. Each known stem adds an uncoated and a coated row, and each
    // unknown stem two misses.
    static std::vector<Row> rows = [] {
        std::vector<Row> out;
        for (const auto& k : known) {
            out.push_back({std::string(k.stem) + " U", k.uncoated});
            out.push_back({std::string(k.stem) + " C", k.coated});
        }
        for (const char* stem : unknown) {
            out.push_back({std::string(stem) + " U", ""});
            out.push_back({std::string(stem) + " C", ""});
        }
        // Keys are exact: letter case and blanks count.
        for (const char* name : {"p 1-1 u", "P 1-1 c", "p 1-1 C", " P 1-1 U", "P 1-1 U ", "P 1-1  C"}) {
            out.push_back({name, ""});
        }
        return out;
    }();
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Process, KnownRows, testing::ValuesIn(processRows()));

// Only lookup names resolve. The padded "0100 C" and "Cool Gray 01 U" miss, as do "Yellow 12 C",
// lower case, and the skipped numbers 588 to 599.
INSTANTIATE_TEST_SUITE_P(
    Guides, KnownRows,
    testing::Values(Row{"Yellow 012 C", "FFD700"}, Row{"100 C", "F6EB61"}, Row{"Black 7 C", "3D3935"},
                    Row{"Yellow 012 U", "FFE000"}, Row{"100 U", "FEF380"}, Row{"Cool Gray 1 U", "DAD9D6"},
                    Row{"0100 C", ""}, Row{"0100 U", ""}, Row{"Yellow 12 C", ""}, Row{"cool gray 1 C", ""},
                    Row{"Cool Gray 01 U", ""}, Row{"588 C", ""}, Row{"599 U", ""}));

// The stock letter is part of the key, so a name is found only in the table of its own stock.
TEST(ProcessTables, AnUncoatedNameIsNoKeyOfTheCoatedTableAndBack) {
    EXPECT_FALSE(p_cmyk_coated().name2hex.contains(u"P 1-1 U"));
    EXPECT_FALSE(p_cmyk_uncoated().name2hex.contains(u"P 1-1 C"));
    EXPECT_FALSE(p_guide_uncoated().name2hex.contains(u"100 C"));
    EXPECT_FALSE(p_guide_coated().name2hex.contains(u"100 U"));
    // Page 98 writes its rows with two digits like every other page.
    const ColorEntry& page98 = p_cmyk_coated().colors->at(1552);
    EXPECT_EQ(page98.fullName, "P 098-01 C");
    EXPECT_EQ(name2hex("P 98-1 C"), page98.hex);
}

TEST(GuideTables, SortOrderAroundTheGreys) {
    const ColorList& coated = *p_guide_coated().colors;
    EXPECT_EQ(coated[0].fullName, "0100 C");
    EXPECT_EQ(coated[1].fullName, "0101 C");
    EXPECT_EQ(coated[2].fullName, "0102 C");
    EXPECT_EQ(coated[2137].fullName, "Warm Red C");
    EXPECT_EQ(coated[2138].fullName, "Yellow 012 C");
    EXPECT_EQ(coated[2139].fullName, "Yellow C");
    const auto at = [&](const char* name) {
        return std::find_if(coated.begin(), coated.end(), [&](const ColorEntry& e) { return e.name == name; });
    };
    // Coated grey full names carry no leading zero, so "Cool Gray 10 C" sits directly after "Cool
    // Gray 1 C".
    EXPECT_EQ(at("Cool Gray 10 C"), at("Cool Gray 1 C") + 1);
}

} // namespace
