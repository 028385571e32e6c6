// The rows the tables are known by, and names that must find nothing.

#include "pkg_colors/src/color/colors.h"
#include "pkg_colors/src/color/p_cmyk_coated.h"
#include "pkg_colors/src/color/p_cmyk_uncoated.h"
#include "pkg_colors/src/color/p_guide_coated.h"
#include "pkg_colors/src/color/p_guide_uncoated.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct Row {
    const char* name;
    const char* hex; // "" for a name no table holds
};

void PrintTo(const Row& r, std::ostream* os) { *os << '"' << r.name << "\" -> \"" << r.hex << '"'; }

class KnownRows : public testing::TestWithParam<Row> {};

TEST_P(KnownRows, ResolveThroughTheLookup) {
    EXPECT_EQ(name2hex(QString::fromUtf8(GetParam().name)), QString::fromUtf8(GetParam().hex));
}

INSTANTIATE_TEST_SUITE_P(
    Named, KnownRows,
    testing::Values(Row{"AliceBlue", "F0F8FF"}, Row{"YellowGreen", "9ACD32"}, Row{"black", "000000"},
                    Row{"white", "FFFFFF"}, Row{"gray", "BEBEBE"}, Row{"purple", "A020F0"}, Row{"maroon", "B03060"},
                    Row{"gold1", "FFD702"}, Row{"gray30", "4D4D4E"}, Row{"light", "EEDD82"}, Row{"blue4", "00008B"},
                    Row{"NavyBlue", "000080"}, Row{"LightGoldenrod", ""}, Row{"gold", ""}, Row{"red", ""},
                    Row{"green", ""}, Row{"blue", ""}, Row{"grey", ""}, Row{"Gray", ""}, Row{"DarkBlue", ""},
                    Row{"DarkGray", ""}));

INSTANTIATE_TEST_SUITE_P(
    Ral, KnownRows,
    testing::Values(Row{"RAL 1000", "BEBD7F"}, Row{"RAL 2000", "ED760E"}, Row{"RAL 3000", "AF2B1E"},
                    Row{"RAL 3020", "CC0605"}, Row{"RAL 4001", "6D3F5B"}, Row{"RAL 5000", "354D73"},
                    Row{"RAL 6000", "316650"}, Row{"RAL 7000", "78858B"}, Row{"RAL 7035", "CBD0CC"},
                    Row{"RAL 8000", "826C34"}, Row{"RAL 9001", "FDF4E3"}, Row{"RAL 9005", "0A0A0B"},
                    Row{"RAL 9010", "FFFFFE"}, Row{"RAL 9016", "F6F6F6"}, Row{"RAL 9023", "828283"},
                    Row{"RAL 4000", ""}, Row{"ral 9010", ""}, Row{"RAL9005", ""}));

INSTANTIATE_TEST_SUITE_P(
    ProcessUncoated, KnownRows,
    testing::Values(Row{"P 1-1 U", "FCFAF1"}, Row{"P 1-8 U", "FFEA2E"}, Row{"P 1-9 U", "F9F6E5"},
                    Row{"P 1-11 U", "F3EAB3"}, Row{"P 11-1 U", "E4CEA1"}, Row{"P 100-9 U", "D0CEDC"},
                    Row{"P 100-10 U", "B1ACC3"}, Row{"P 179-16 U", "544F4B"}, Row{"P 001-01 U", ""},
                    Row{"P 100-09 U", ""}, Row{"p 1-1 u", ""}, Row{" P 1-1 U", ""}, Row{"P 1-1 U ", ""},
                    Row{"P 0-1 U", ""}, Row{"P 180-1 U", ""}, Row{"P 1-0 U", ""}, Row{"P 1-17 U", ""},
                    Row{"P 01-1 U", ""}, Row{"P 1-01 U", ""}));

INSTANTIATE_TEST_SUITE_P(
    ProcessCoated, KnownRows,
    testing::Values(Row{"P 1-1 C", "F8F7F2"}, Row{"P 1-8 C", "FFE700"}, Row{"P 1-9 C", "F6F4EA"},
                    Row{"P 1-11 C", "F2ECC3"}, Row{"P 11-1 C", "E5D2A7"}, Row{"P 100-9 C", "D4D4E2"},
                    Row{"P 100-10 C", "B7B7CF"}, Row{"P 179-16 C", "2D2A29"}, Row{"P 001-01 C", ""},
                    Row{"P 100-09 C", ""}, Row{"P 1-1 c", ""}, Row{"p 1-1 C", ""}, Row{"P 0-1 C", ""},
                    Row{"P 180-16 C", ""}, Row{"P 1-17 C", ""}, Row{"P 098-01 C", ""}));

INSTANTIATE_TEST_SUITE_P(
    Guides, KnownRows,
    testing::Values(Row{"Yellow 012 C", "FFD700"}, Row{"100 C", "F6EB61"}, Row{"Black 7 C", "3D3935"},
                    Row{"Yellow 012 U", "FFE000"}, Row{"100 U", "FEF380"}, Row{"Cool Gray 1 U", "DAD9D6"},
                    Row{"0100 C", ""}, Row{"0100 U", ""}, Row{"Yellow 12 C", ""}, Row{"cool gray 1 C", ""},
                    Row{"Cool Gray 01 U", ""}, Row{"588 C", ""}, Row{"599 U", ""}));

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
    EXPECT_EQ(at("Cool Gray 10 C"), at("Cool Gray 1 C") + 1);
}

} // namespace
