/*
 * Tests the PDF counter. copyCountOf reads a copy count from a file name, and countPdfPages asks
 * pdfinfo for each file's pages and adds up sheets per format. Each count runs on a fresh thread
 * whose tool lookup sees only one folder: the folder holding the fake pdfinfo written in SetUp, or
 * /usr/bin in the last test. A result pairs the per-format sheet totals, in the order formats are
 * first met, with the files that could not be read. A total beyond 64 bits throws
 * OverflowException.
 */
#include "pkg_core/src/exceptions/overflow_exception.h"
#include "mirvo_pelk_counter/src/process/pdf_counter.h"

#include "fake_pdfinfo.h"
#include "sample_pdf.h"
#include "test_files.h"

#include "pkg_local_services/src/exceptions/local_service_not_present_exception.h"
#include "pkg_local_services/src/services/tool_lookup.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <stdexcept>
#include <thread>

namespace {

// Service instances are per thread: each run gets a fresh one that sees only
// the given tool folder, never the machine's /usr/local/bin.
PdfPageCount countOnFreshThread(const QStringList& toolFolders, const QStringList& files) {
    PdfPageCount result;
    // The lambda fills result by reference, so the value returned is the one countPdfPages
    // produced inside onFreshThread.
    onFreshThread(toolFolders, [&] { result = countPdfPages(files); });
    return result;
}

class PdfCounterTest : public TempFolderTest {
protected:
    void SetUp() override {
        // SetUp makes the tools folder and writes the fake pdfinfo into it; count() below points
        // the lookup at that same folder.
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("tools")));
        writeFakePdfinfo(path(QStringLiteral("tools")));
    }

    // In these tests a file's content is the answer the fake pdfinfo is expected to give for it,
    // such as "5" for five pages or "broken" for a failing file.
    QString pdf(const QString& name, const QByteArray& pages) { return write(name, pages); }
    PdfPageCount count(const QStringList& files) { return countOnFreshThread({path(QStringLiteral("tools"))}, files); }
};

// The count is the number before an "x" that a separator and printen or drukken follow, in any
// case; without that word it is 1. The underscore and "exemplaren" names give 1, "007x" gives 7, a
// number too large for 64 bits gives 1, and the largest 64-bit value is kept as it is.
TEST(CopyCountOf, ReadsTheCopyCountInAnyCase) {
    const struct {
        const char* name;
        std::int64_t copies;
    } cases[] = {
        {"90x90 500x printen.pdf", 500},
        {"90x90 500 X Printen.pdf", 500},
        {"90x90 500 x DRUKKEN.pdf", 500},
        {"90x90 500x\xC2\xA0" "drukken.pdf", 500},
        {"90x90 500x_printen.pdf", 1},
        {"90x90 500 exemplaren.pdf", 1},
        {"210x297 2x drukken.pdf", 2},
        {"2x drukken 90x90.pdf", 2},
        {"007x printen.pdf", 7},
        {"0x printen.pdf", 0},
        {"130x78.pdf", 1},
        {"99999999999999999999x printen.pdf", 1},
        {"9223372036854775807x printen.pdf", 9223372036854775807LL},
    };
    for (const auto& c : cases) EXPECT_EQ(copyCountOf(QString::fromUtf8(c.name)), c.copies) << c.name;
}

// Sheets are pages times copies, halved and rounded up unless the name says EZ. At 2x, 5 pages
// with EZ give 10 sheets. Without EZ the same 10 pages make 5 sheets. At 3x, 3 pages make 9 pages,
// so 5 sheets. A single page marked DZ still takes 1 sheet, and 0 copies or 0 pages give 0.
TEST_F(PdfCounterTest, SheetsFromPagesCopiesAndSides) {
    const struct {
        const char* name;
        const char* pages;
        std::int64_t sheets;
    } cases[] = {
        {"130x78 2x drukken EZ.pdf", "5", 10},
        {"130x78 2x drukken.pdf", "5", 5},
        {"130x78 3x printen.pdf", "3", 5},
        {"130x78 DZ.pdf", "1", 1},
        {"130x78_EZ.pdf", "1", 1},
        {"130x78 0x printen.pdf", "9", 0},
        {"130x78 1x printen.pdf", "0", 0},
    };
    for (const auto& c : cases) {
        const SheetCounts expected{{QStringLiteral("130x78"), c.sheets}};
        EXPECT_EQ(count({pdf(QString::fromUtf8(c.name), c.pages)}).sheets, expected) << c.name;
    }
}

// 90x90 EZ gives 4 sheets. For 130x78, a has 3 pages on both sides, so 2 sheets, and b has 3 pages
// at 2x, so 3 sheets, 5 in all. Poster.pdf has no format, so its 2 pages make 1 sheet under
// "unknown". An empty list gives empty totals.
TEST_F(PdfCounterTest, AddsUpPerFormatInTheOrderFirstMet) {
    const QStringList files = {
        pdf(QStringLiteral("90x90 EZ.pdf"), "4"),
        pdf(QStringLiteral("130x78 a.pdf"), "3"),
        pdf(QStringLiteral("Poster.pdf"), "2"),
        pdf(QStringLiteral("130x78 b 2x drukken.pdf"), "3"),
    };
    const PdfPageCount result = count(files);
    EXPECT_EQ(result.sheets, (SheetCounts{{QStringLiteral("90x90"), 4},
                                          {QStringLiteral("130x78"), 5},
                                          {QStringLiteral("unknown"), 1}}));
    EXPECT_TRUE(result.unreadable.isEmpty());
    EXPECT_EQ(count({}).sheets, SheetCounts{});
}

// The missing file still puts its format 210x297 first, with 0 sheets. Unreadable files come back
// in input order, and the broken file's reason carries the fake tool's answer.
TEST_F(PdfCounterTest, UnreadableFilesCountZeroAndAreHandedBack) {
    const QString missing = path(QStringLiteral("210x297 missing.pdf"));
    const QString broken = pdf(QStringLiteral("80x78 broken.pdf"), "broken");
    const QString good = pdf(QStringLiteral("80x78 good EZ.pdf"), "6");
    const PdfPageCount result = count({missing, broken, good});
    EXPECT_EQ(result.sheets, (SheetCounts{{QStringLiteral("210x297"), 0}, {QStringLiteral("80x78"), 6}}));
    ASSERT_EQ(result.unreadable.size(), 2);
    EXPECT_EQ(result.unreadable[0].file, missing);
    EXPECT_EQ(result.unreadable[1].file, broken);
    EXPECT_TRUE(result.unreadable[1].reason.contains(QLatin1String("broken"))) << result.unreadable[1].reason.toStdString();
}

// A tool that succeeds without a page count has not counted the file: it is
// unreadable, not a PDF of 0 or -7 pages.
TEST_F(PdfCounterTest, AnswersWithoutAPageCountAreUnreadable) {
    const QStringList files = {pdf(QStringLiteral("90x90 silent.pdf"), "silent"),
                               pdf(QStringLiteral("90x90 garbage.pdf"), "garbage"),
                               pdf(QStringLiteral("90x90 250x drukken.pdf"), "-7"),
                               pdf(QStringLiteral("90x90 words.pdf"), "seven"),
                               pdf(QStringLiteral("90x90 good EZ.pdf"), "2")};
    const PdfPageCount result = count(files);
    EXPECT_EQ(result.sheets, (SheetCounts{{QStringLiteral("90x90"), 2}}));
    QList<UnreadablePdf> expected;
    // Each of the first four files is expected back with the same reason, whatever copy count its
    // name gives.
    for (qsizetype i = 0; i < 4; ++i) {
        expected.append({files[i], QStringLiteral("pdfinfo gave no valid page count on ") + files[i]});
    }
    EXPECT_EQ(result.unreadable, expected);
}

TEST_F(PdfCounterTest, MissingToolFailsEvenForAnEmptyList) {
    // The tool folder does not exist, so the count fails before any file is looked at.
    EXPECT_THROW(countOnFreshThread({path(QStringLiteral("nothing-here"))}, {}), LocalServiceNotPresentException);
}

// The largest 64-bit copy count times 2 pages overflows within one file, so the message names that
// file. In the second list each file fits on its own: 1 page at the largest count, single-sided.
// Adding the second file's sheet to the 90x90 total overflows, so that message names the format.
TEST_F(PdfCounterTest, CountOutsideSixtyFourBitsNamesFileOrFormat) {
    const QString huge = pdf(QStringLiteral("90x90 9223372036854775807x drukken.pdf"), "2");
    try {
        count({huge});
        ADD_FAILURE() << "no error";
    } catch (const OverflowException& e) {
        EXPECT_FALSE(e.stackTrace().isEmpty());
        EXPECT_NE(std::string(e.what()).find(huge.toStdString()), std::string::npos) << e.what();
    }
    const QStringList twoLarge = {pdf(QStringLiteral("90x90 a 9223372036854775807x drukken EZ.pdf"), "1"),
                                  pdf(QStringLiteral("90x90 b EZ.pdf"), "1")};
    try {
        count(twoLarge);
        ADD_FAILURE() << "no error";
    } catch (const OverflowException& e) {
        EXPECT_FALSE(e.stackTrace().isEmpty());
        EXPECT_NE(std::string(e.what()).find("format 90x90"), std::string::npos) << e.what();
    }
}

// The machine's pdfinfo on PDFs written here.
TEST_F(PdfCounterTest, RealPdfInfoCountsWrittenPdfs) {
    // Only /usr/bin is checked; when pdfinfo is not executable there, the test is skipped rather
    // than failed.
    const QString system = QFileInfo(QStringLiteral("/usr/bin/pdfinfo")).isExecutable() ? QStringLiteral("/usr/bin")
                                                                                         : QString();
    if (system.isEmpty()) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed in /usr/bin";
    const QString three = path(QStringLiteral("148x210 flyer 2x drukken.pdf"));
    const QString one = path(QStringLiteral("148x210 flyer EZ.pdf"));
    writeSamplePdf(three, 3);
    writeSamplePdf(one, 1);
    const QString damaged = write(QStringLiteral("594x840 poster.pdf"), "%PDF-1.4\nnot really\n");
    // 148x210 should total 4: 3 pages at 2x on both sides make 6 pages, so 3 sheets, plus 1
    // single-sided sheet. The damaged file keeps its format at 0 sheets and is the only unreadable
    // file.
    const PdfPageCount result = countOnFreshThread({system}, {three, one, damaged});
    EXPECT_EQ(result.sheets, (SheetCounts{{QStringLiteral("148x210"), 4}, {QStringLiteral("594x840"), 0}}));
    ASSERT_EQ(result.unreadable.size(), 1);
    EXPECT_EQ(result.unreadable[0].file, damaged);
}

} // namespace
