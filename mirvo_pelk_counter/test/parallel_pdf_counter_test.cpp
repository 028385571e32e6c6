/*
 * Checks that countPdfPagesInParallel returns the same PdfPageCount as the one-by-one
 * countPdfPages, for every thread count tried. It also covers an empty list, a missing tool,
 * overflowing sums and which of several failures is reported. The fixture writes a fake pdfinfo
 * into a "tools" folder in the temp folder. The helpers run each count inside onFreshThread with
 * that folder as the only tool folder.
 */
#include "mirvo_pelk_counter/src/process/parallel_pdf_counter.h"

#include "fake_pdfinfo.h"
#include "sample_pdf.h"
#include "test_files.h"

#include "pkg_local_services/src/exceptions/local_service_not_present_exception.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

class ParallelPdfCounterTest : public TempFolderTest {
protected:
    // The fake tool must exist before any test counts, so a failed mkpath aborts the test here.
    void SetUp() override {
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("tools")));
        writeFakePdfinfo(path(QStringLiteral("tools")));
    }

    QStringList tools() const { return {path(QStringLiteral("tools"))}; }

    // Runs the reference count; r is filled by reference inside the lambda, so onFreshThread must
    // finish the call before this returns.
    PdfPageCount oneByOne(const QStringList& files) {
        PdfPageCount r;
        onFreshThread(tools(), [&] { r = countPdfPages(files); });
        return r;
    }
    PdfPageCount parallel(const QStringList& files, int threads) {
        PdfPageCount r;
        onFreshThread(tools(), [&] { r = countPdfPagesInParallel(files, threads); });
        return r;
    }
};

TEST_F(ParallelPdfCounterTest, EqualsTheOneByOneCountInEveryDetail) {
    // Formats interleaved so that first appearance, not completion, fixes the order;
    // missing and broken files among them so the unreadable list keeps list order too.
    QStringList files;
    // Index (i * 7) % 4 interleaves the formats: i = 0, 1, 2, 3 give 90x90, 210x297, unknown-size,
    // 130x78, so no format's files sit together.
    const char* formats[] = {"90x90", "130x78", "unknown-size", "210x297"};
    for (int i = 0; i < 24; ++i) {
        const QString name = QStringLiteral("%1 run%2 %3x drukken%4.pdf")
                                 .arg(QLatin1String(formats[(i * 7) % 4]))
                                 .arg(i)
                                 .arg(1 + i % 3)
                                 .arg(i % 5 == 0 ? QStringLiteral(" EZ") : QString());
        // i = 4, 13 and 22 become paths that are never written; i = 3, 10 and 17 get content
        // "broken" instead of a page number.
        if (i % 9 == 4) {
            files << path(QStringLiteral("missing ") + name);
        } else {
            files << write(name, i % 7 == 3 ? QByteArray("broken") : QByteArray::number(1 + i % 5));
        }
    }
    const PdfPageCount expected = oneByOne(files);
    // Guards against a list with no unreadable files, which would leave the order check with
    // nothing to check.
    ASSERT_FALSE(expected.unreadable.isEmpty());
    // 64 threads is more than the 24 files, so surplus threads are exercised as well.
    for (int threads : {1, 3, 8, 64}) {
        const PdfPageCount got = parallel(files, threads);
        EXPECT_EQ(got.sheets, expected.sheets) << threads;
        EXPECT_EQ(got.unreadable, expected.unreadable) << threads;
    }
}

TEST_F(ParallelPdfCounterTest, EmptyListGivesEmptyMap) {
    const PdfPageCount got = parallel({}, 4);
    EXPECT_TRUE(got.sheets.isEmpty());
    EXPECT_TRUE(got.unreadable.isEmpty());
}

TEST_F(ParallelPdfCounterTest, MissingToolFailsAsBeforeEvenForAnEmptyList) {
    const QString empty = path(QStringLiteral("no-tools"));
    QDir().mkpath(empty);
    // The empty list must still throw, so the tool check cannot depend on there being work.
    for (const QStringList& files : {QStringList{}, QStringList{write(QStringLiteral("90x90.pdf"), "2")}}) {
        EXPECT_THROW(onFreshThread({empty}, [&] { countPdfPagesInParallel(files, 4); }),
                     LocalServiceNotPresentException);
    }
}

TEST_F(ParallelPdfCounterTest, TheErrorOfTheFirstFailingFileInListOrderIsThrown) {
    // copies x pages beyond 64 bits fails that file; the later bad file must not win.
    QStringList files;
    for (int i = 0; i < 12; ++i) {
        // Files 3 and 7 both fail; with 12 threads they may finish in either order.
        const bool bad = i == 3 || i == 7;
        files << write(QStringLiteral("90x90 %1 %2x printen.pdf").arg(i).arg(bad ? "9223372036854775807" : "1"),
                       bad ? "2" : "1");
    }
    for (int threads : {1, 4, 12}) {
        try {
            parallel(files, threads);
            ADD_FAILURE() << "no error with " << threads << " threads";
        } catch (const std::exception& e) {
            // Matching "90x90 3 " ties the message to file 3 rather than file 7.
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("90x90 3 "))) << e.what();
        }
    }
}

TEST_F(ParallelPdfCounterTest, ASumBeyond64BitsFailsAsBefore) {
    // Each file alone fits in 64 bits; only their sum overflows.
    const QStringList files{write(QStringLiteral("90x90 a 9223372036854775807x printen EZ.pdf"), "1"),
                            write(QStringLiteral("90x90 b 9223372036854775807x printen EZ.pdf"), "1")};
    EXPECT_THROW(oneByOne(files), std::exception);
    EXPECT_THROW(parallel(files, 2), std::exception);
}

TEST_F(ParallelPdfCounterTest, CountsRealPdfsWithTheRealTool) {
    if (ToolLookup().withToolFolders(QStringLiteral("pdfinfo")).isEmpty()) GTEST_SKIP() << "pdfinfo not installed";
    QStringList files;
    for (int i = 0; i < 6; ++i) {
        files << path(QStringLiteral("130x78 %1 2x printen.pdf").arg(i));
        writeSamplePdf(files.last(), 1 + i);
    }
    PdfPageCount got;
    // A plain std::thread with no fake tools folder, so the installed pdfinfo found by ToolLookup
    // is used.
    std::thread([&] { got = countPdfPagesInParallel(files, 3); }).join();
    // 2 copies of 1..6 pages, double-sided: 1+2+3+4+5+6 sheets.
    EXPECT_EQ(got.sheets, (SheetCounts{{QStringLiteral("130x78"), 21}}));
    EXPECT_TRUE(got.unreadable.isEmpty());
}

} // namespace
