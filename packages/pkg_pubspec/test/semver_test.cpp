/*
 * Tests Version parsing, ordering and nextBreaking, then VersionConstraint parsing, normal text
 * forms and allows. Both classes report bad input with SemverFormatException. The helper v parses
 * a UTF-8 literal, so every table entry goes through Version::parse.
 */
#include "pkg_pubspec/src/semver/semver_format_exception.h"
#include "pkg_pubspec/src/semver/version.h"
#include "pkg_pubspec/src/semver/version_constraint.h"
#include "test_printers.h"

#include <gtest/gtest.h>

namespace {

// Throws like Version::parse, so a bad entry in any table fails that test with an exception rather
// than a wrong value.
Version v(const char* text) { return Version::parse(QString::fromUtf8(text)); }

TEST(VersionTest, ParsesPartsAndKeepsItsText) {
    const Version version = v("2.0.0-beta.1+5");
    EXPECT_EQ(version.major(), 2);
    EXPECT_EQ(version.minor(), 0);
    EXPECT_EQ(version.patch(), 0);
    EXPECT_EQ(version.preRelease(), QStringList({"beta", "1"}));
    EXPECT_EQ(version.build(), QStringList({"5"}));
    EXPECT_TRUE(version.isPreRelease());
    EXPECT_EQ(version.toString(), "2.0.0-beta.1+5");
    // The build part keeps its leading zeros in toString.
    EXPECT_EQ(v("1.2.3+001").toString(), "1.2.3+001");
    // The largest signed 64-bit value is accepted as the major part; one more is refused in the
    // next test.
    EXPECT_EQ(v("9223372036854775807.0.0").major(), 9223372036854775807LL);
    // Pre-release and build are passed as dot-separated text and joined with "-" and "+".
    EXPECT_EQ(Version(1, 2, 3, "rc.1", "b").toString(), "1.2.3-rc.1+b");
}

TEST(VersionTest, RefusesWhatIsNoSemanticVersion) {
    // Each text breaks one rule: too few or too many parts, a leading zero in a numeric part or
    // numeric pre-release identifier, an empty identifier or suffix, a leading v, sign or space, a
    // character outside letters, digits and hyphen, a second "+", a number past the 64-bit range,
    // or a full-width digit.
    for (const char* text : {"", "1", "1.2", "1.2.3.4", "01.2.3", "1.02.3", "1.2.03", "1.2.3-", "1.2.3+",
                             "1.2.3-a..b", "1.2.3-01", "v1.2.3", " 1.2.3", "1.2.3 ", "1.2.3-a_b", "-1.0.0",
                             "1.2.3-+b", "9223372036854775808.0.0", "1.2.x", "1..3", "1.2.3+a+b", "１.2.3"}) {
        EXPECT_THROW(v(text), SemverFormatException) << text;
    }
    // The message must quote the refused text; FAIL is reached only if parse returned normally.
    try {
        v("abc");
        FAIL();
    } catch (const SemverFormatException& e) {
        EXPECT_TRUE(e.message().contains("abc")) << e.message().toStdString();
    }
}

// Each version is lower than every one after it.
TEST(VersionTest, OrderingTable) {
    // Pre-release identifiers that are numbers compare as numbers and rank below alphanumeric
    // ones, a shorter identifier list ranks lower when the rest is equal, and a release ranks
    // above its pre-releases. Build metadata also orders: it ranks a version above the same
    // version without build, "+1" and "+01" differ, and numeric builds rank below alphanumeric
    // ones.
    const std::vector<const char*> ordered = {
        "0.0.0",          "0.0.1",         "0.1.0",          "1.0.0-0",       "1.0.0-1",       "1.0.0-2",
        "1.0.0-10",       "1.0.0-alpha",   "1.0.0-alpha.1",  "1.0.0-alpha.beta", "1.0.0-beta",  "1.0.0-beta.2",
        "1.0.0-beta.11",  "1.0.0-rc.1",    "1.0.0-rc.1+1",   "1.0.0",         "1.0.0+1",       "1.0.0+01",
        "1.0.0+2",        "1.0.0+10",      "1.0.0+build",    "1.0.0+build.1", "1.0.1-0",       "1.0.1",
        "1.1.0",          "1.2.0",         "1.10.0",         "2.0.0-dev",     "2.0.0",         "10.0.0",
    };
    // Every pair is checked both ways, so comparison must be a strict total order that agrees with
    // equality; 30 entries give 435 pairs.
    for (size_t i = 0; i < ordered.size(); ++i) {
        EXPECT_EQ(v(ordered[i]), v(ordered[i])) << ordered[i];
        EXPECT_TRUE((v(ordered[i]) <=> v(ordered[i])) == 0) << ordered[i];
        for (size_t j = i + 1; j < ordered.size(); ++j) {
            EXPECT_LT(v(ordered[i]), v(ordered[j])) << ordered[i] << " < " << ordered[j];
            EXPECT_GT(v(ordered[j]), v(ordered[i])) << ordered[j] << " > " << ordered[i];
            EXPECT_NE(v(ordered[i]), v(ordered[j]));
        }
    }
}

TEST(VersionTest, APreReleaseIsNotNewerThanItsRelease) {
    EXPECT_FALSE(v("1.0.0") < v("1.0.0-beta.1"));
    EXPECT_TRUE(v("0.0.1") < v("0.0.2"));
}

TEST(VersionTest, NextBreaking) {
    EXPECT_EQ(v("1.2.3").nextBreaking().toString(), "2.0.0");
    EXPECT_EQ(v("0.2.3").nextBreaking().toString(), "0.3.0");
    EXPECT_EQ(v("0.0.3").nextBreaking().toString(), "0.0.4");
    EXPECT_THROW(v("9223372036854775807.0.0").nextBreaking(), SemverFormatException);
}

// One row per constraint text: the kind parse must give, its normal text form, and the versions it
// must allow and refuse.
struct ConstraintCase {
    const char* text;
    VersionConstraint::Kind kind;
    const char* written;
    std::vector<const char*> allowed;
    std::vector<const char*> refused;
};

using K = VersionConstraint::Kind;

TEST(VersionConstraintTest, ParsingTextFormsAndAllowedVersions) {
    // The rows show that an exclusive release upper bound also shuts out that release's
    // pre-releases unless the lower bound is one of them. Build metadata counts in single versions
    // and bounds. Spacing is free, bounds in either order are sorted, overlapping bounds collapse
    // to the tightest pair, equal inclusive bounds become single, and crossing bounds become
    // empty, written "<empty>".
    const std::vector<ConstraintCase> cases = {
        {"any", K::any, "any", {"0.0.0", "1.0.0-dev", "99.0.0"}, {}},
        {"1.2.3", K::single, "1.2.3", {"1.2.3"}, {"1.2.4", "1.2.3-dev", "1.2.3+1"}},
        {"^1.2.3", K::caret, "^1.2.3", {"1.2.3", "1.2.4", "1.9.9", "1.3.0-dev"}, {"1.2.2", "1.2.3-beta", "2.0.0", "2.0.0-dev"}},
        {"^0.2.3", K::caret, "^0.2.3", {"0.2.3", "0.2.9"}, {"0.3.0", "0.2.2", "1.0.0"}},
        {"^0.0.3", K::caret, "^0.0.3", {"0.0.3"}, {"0.0.4", "0.0.2"}},
        {"^2.0.0-beta.1", K::caret, "^2.0.0-beta.1", {"2.0.0-beta.1", "2.0.0-beta.2", "2.0.0", "2.5.0"}, {"2.0.0-alpha", "3.0.0"}},
        {">=3.0.0 <4.0.0", K::range, ">=3.0.0 <4.0.0", {"3.0.0", "3.9.9", "3.10.0-dev"}, {"2.19.0", "4.0.0", "4.0.0-dev.1"}},
        {">=1.0.0", K::range, ">=1.0.0", {"1.0.0", "100.0.0"}, {"0.9.9", "1.0.0-rc.1"}},
        {">1.0.0", K::range, ">1.0.0", {"1.0.1", "1.0.1-dev"}, {"1.0.0", "0.1.0"}},
        {"<=2.0.0", K::range, "<=2.0.0", {"2.0.0", "2.0.0-dev", "0.0.0"}, {"2.0.1"}},
        {"<2.0.0", K::range, "<2.0.0", {"1.99.99", "0.0.0"}, {"2.0.0", "2.0.0-dev"}},
        {">=2.0.0-dev <2.0.0", K::range, ">=2.0.0-dev <2.0.0", {"2.0.0-dev", "2.0.0-dev.1", "2.0.0-rc"}, {"2.0.0", "1.9.0"}},
        {"<2.0.0-dev", K::range, "<2.0.0-dev", {"1.0.0", "2.0.0-a"}, {"2.0.0-dev", "2.0.0"}},
        {">= 1.0.0   < 2.0.0", K::range, ">=1.0.0 <2.0.0", {"1.5.0"}, {"2.0.0"}},
        {">=1.0.0<2.0.0", K::range, ">=1.0.0 <2.0.0", {"1.5.0"}, {"2.0.0"}},
        {"  ^1.0.0  ", K::caret, "^1.0.0", {"1.0.0"}, {"2.0.0"}},
        {"<2.0.0 >=1.0.0", K::range, ">=1.0.0 <2.0.0", {"1.0.0"}, {"2.0.0"}},
        {">=1.0.0 >1.5.0", K::range, ">1.5.0", {"1.5.1"}, {"1.5.0"}},
        {">1.0.0 >=1.0.0 <3.0.0 <=2.0.0", K::range, ">1.0.0 <=2.0.0", {"2.0.0", "1.0.1"}, {"1.0.0", "2.0.1"}},
        {">=1.0.0 <=1.0.0", K::single, "1.0.0", {"1.0.0"}, {"1.0.1", "0.9.0"}},
        {">=2.0.0 <1.0.0", K::empty, "<empty>", {}, {"1.5.0", "2.0.0", "0.0.0"}},
        {">1.0.0 <1.0.0", K::empty, "<empty>", {}, {"1.0.0"}},
        {">=1.0.0+5 <2.0.0", K::range, ">=1.0.0+5 <2.0.0", {"1.0.0+6", "1.0.0+5"}, {"1.0.0", "1.0.0+4"}},
    };
    // SCOPED_TRACE tags every failure with the source text; parsing toString again must give an
    // equal constraint, so the normal form is a fixed point.
    for (const ConstraintCase& c : cases) {
        SCOPED_TRACE(c.text);
        const VersionConstraint constraint = VersionConstraint::parse(QString::fromUtf8(c.text));
        EXPECT_EQ(constraint.kind(), c.kind);
        EXPECT_EQ(constraint.toString(), c.written);
        EXPECT_EQ(VersionConstraint::parse(constraint.toString()), constraint) << "text form reads back";
        for (const char* a : c.allowed) EXPECT_TRUE(constraint.allows(v(a))) << a;
        for (const char* r : c.refused) EXPECT_FALSE(constraint.allows(v(r))) << r;
    }
}

TEST(VersionConstraintTest, RefusesWhatIsNoConstraint) {
    // Refused: empty or blank text, an operator without a full version, two bare versions, the "~"
    // and "=" operators, trailing words, a caret or bare version mixed with bounds, doubled
    // operators, and a caret whose upper bound would overflow.
    for (const char* text : {"", "  ", "^", "^1.2", ">=", ">=1.0", "1.0.0 2.0.0", "~1.0.0", "=1.0.0", "any more",
                             ">=1.0.0 foo", "^1.0.0 <2.0.0", "1.0.0 <2.0.0", ">=1.0.0 ^2.0.0", "<>1.0.0", ">=>1.0.0",
                             ">=1.0.0 <", "^9223372036854775807.0.0"}) {
        EXPECT_THROW(VersionConstraint::parse(QString::fromUtf8(text)), SemverFormatException) << text;
    }
}

// range with no bounds is any, equal inclusive bounds equal single, equal bounds with one side
// exclusive are empty, and caret's max is nextBreaking of its version.
TEST(VersionConstraintTest, FactoriesNormalise) {
    EXPECT_EQ(VersionConstraint::range(std::nullopt, true, std::nullopt, false).kind(), K::any);
    EXPECT_EQ(VersionConstraint::range(v("1.0.0"), true, v("1.0.0"), true), VersionConstraint::single(v("1.0.0")));
    EXPECT_EQ(VersionConstraint::range(v("1.0.0"), true, v("1.0.0"), false).kind(), K::empty);
    EXPECT_EQ(VersionConstraint::caret(v("1.2.3")).max()->toString(), "2.0.0");
}

} // namespace
