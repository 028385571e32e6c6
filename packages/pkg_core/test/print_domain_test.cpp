/*
 * Tests how a print file's name maps to a MediaSides value, and test PdfRect, a rectangle in PDF
 * points given by two corners; the case tables serve as the specification of both.
 */
#include "pkg_core/src/enums/media_sides.h"
#include "pkg_core/src/vo/pdf_rect.h"

#include <gtest/gtest.h>
#include <unordered_set>

TEST(MediaSides, FromFileName) {
    struct Case { const char* name; MediaSides expected; };
    const Case cases[] = {
        {"Flyer_A5_EZ.pdf", MediaSides::ez},      {"Flyer A5 DZ.pdf", MediaSides::dzab},
        {"Flyer-DZAB.pdf", MediaSides::dzab},     {"Flyer_dzbl.pdf", MediaSides::dzbl},
        {"Flyer DZZB.pdf", MediaSides::dzzb},     {"Poster.pdf", MediaSides::unknown},
        {"Flyer_EZ_DZ.pdf", MediaSides::unknown}, {"flyer_ez.pdf", MediaSides::ez},
        {"flyerez.pdf", MediaSides::unknown},     {"TREZOR.pdf", MediaSides::ez},
        {"Card_EZ_DZBL.pdf", MediaSides::dzbl},   {"Card - DOUBLE - x.pdf", MediaSides::dzab},
        {"card-dz.pdf", MediaSides::dzab},        {"Kaart Ezinge.pdf", MediaSides::ez},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MediaSidesInfo::fromString(QString::fromUtf8(c.name)), c.expected) << c.name;
    }
    EXPECT_EQ(MediaSidesInfo::toString(MediaSides::ez), QStringLiteral("MediaSides.ez"));
    EXPECT_EQ(MediaSidesInfo::code(MediaSides::dzab), QStringLiteral("DZ"));
}

TEST(PdfRect, SizeInMillimetresToTheHalf) {
    // Points convert at 25.4/72 mm each and are shown to the nearest half millimetre: 612 pt is
    // 215.9 mm, shown as 216, and 792 pt is 279.4 mm, shown as 279.5.
    EXPECT_EQ(PdfRect(0, 0, 595.28, 841.89).toDimensionsInMm(), QStringLiteral("210x297"));
    EXPECT_EQ(PdfRect(0, 0, 612, 792).toDimensionsInMm(), QStringLiteral("216x279.5"));
    // The corners may come in either order; width and height stay positive.
    const PdfRect flipped(100, 0, 0, 50);
    EXPECT_DOUBLE_EQ(flipped.width(), 100);
    EXPECT_DOUBLE_EQ(flipped.height(), 50);
}

TEST(PdfRect, EqualityHashTextAndJson) {
    const PdfRect a(0, 0, 10, 10), b(10, 10, 0, 0);
    EXPECT_EQ(a.width(), b.width());
    // Equality compares the corners, not the size, so a and b differ although their widths match.
    EXPECT_NE(a, b);
    EXPECT_EQ(a, PdfRect(0, 0, 10, 10));
    EXPECT_TRUE(PdfRect().isEmpty());
    // A zero width alone does not make a rectangle empty.
    EXPECT_FALSE(PdfRect(0, 0, 0, 1).isEmpty());
    std::unordered_set<PdfRect> set{a, PdfRect(0, 0, 10, 10), b};
    // The copy of a collapses into a in the set, leaving a and b.
    EXPECT_EQ(set.size(), 2u);

    const PdfRect a4(0, 0, 595.28, 841.89);
    EXPECT_EQ(a4.toString(), QStringLiteral("PdfRect(llx=0.0, lly=0.0, urx=595.28, ury=841.89, size: 210x297)"));
    EXPECT_EQ(a4.toJson().dump(), R"({"llx":0.0,"lly":0.0,"urx":595.28,"ury":841.89})");
}
