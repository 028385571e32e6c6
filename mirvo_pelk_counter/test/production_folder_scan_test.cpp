#include "mirvo_pelk_counter/src/callbacks/production_folder_scan.h"

#include "test_files.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class ProductionFolderScanTest : public TempFolderTest {
protected:
    // The production folder "Week 12" inside the temporary folder.
    QString folder() const { return path(QStringLiteral("Week 12")); }

    void touch(const QString& relative) {
        const QString p = folder() + QLatin1Char('/') + relative;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(p).absolutePath()));
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << p.toStdString();
    }

    QStringList absolute(const QStringList& relative) const {
        QStringList out;
        for (const QString& r : relative) out << folder() + QLatin1Char('/') + r;
        return out;
    }
};

TEST_F(ProductionFolderScanTest, SortsAndSortsOutTheFilesOfAFolderTree) {
    const QStringList tree{
        // TSV lists, any case of the extension, at any depth
        "lists/b 90x90.tsv", "lists/A 130x78.TSV", "lists/a 130x78.tsv", "Verdeling 210x297.Tsv",
        // offset beats impo; "offset" anywhere in the relative path, any case
        "Offset/90x90 impo.pdf", "drukwerk/210x297 OFFSET 2x drukken.PDF",
        "impo/130x78 EZ.pdf", "impo/90x90 500x printen.pdf", "Impo 148x210.pdf", "IMPO/zz.pdf",
        // ignored: a PDF neither impo nor offset, other kinds, hidden entries, an earlier report
        "proof 90x90.pdf", "impo/readme.txt", "lists/90x90.tsv.bak", ".hidden.tsv",
        ".cache/impo 90x90.pdf", "impo/.offset 90x90.pdf", "Week 12.md", "tsv", "impo/pdf",
    };
    for (const QString& t : tree) touch(t);

    const ProductionFolderInputs got = scanProductionFolder(folder());
    EXPECT_EQ(got.file, folder() + QStringLiteral("/Week 12.md"));
    // Case-insensitive order of relative paths; equal when folded, the exact order ("A" before "a").
    EXPECT_EQ(got.tsvFiles, absolute({"lists/A 130x78.TSV", "lists/a 130x78.tsv", "lists/b 90x90.tsv",
                                      "Verdeling 210x297.Tsv"}));
    // " " sorts before "/".
    EXPECT_EQ(got.impoFiles, absolute({"Impo 148x210.pdf", "impo/130x78 EZ.pdf", "impo/90x90 500x printen.pdf",
                                       "IMPO/zz.pdf"}));
    EXPECT_EQ(got.offsetFiles, absolute({"drukwerk/210x297 OFFSET 2x drukken.PDF", "Offset/90x90 impo.pdf"}));
}

TEST_F(ProductionFolderScanTest, RepeatsItsAnswerAndTakesTheFolderWithATrailingSlash) {
    for (const QString& t : {QStringLiteral("z.tsv"), QStringLiteral("Y.tsv"), QStringLiteral("x/impo.pdf")}) touch(t);
    const ProductionFolderInputs first = scanProductionFolder(folder());
    EXPECT_EQ(scanProductionFolder(folder() + QLatin1Char('/')), first);
    EXPECT_EQ(first.tsvFiles, absolute({"Y.tsv", "z.tsv"}));
}

TEST_F(ProductionFolderScanTest, AnEmptyFolderStillNamesItsReport) {
    ASSERT_TRUE(QDir().mkpath(folder()));
    const ProductionFolderInputs got = scanProductionFolder(folder());
    EXPECT_EQ(got.file, folder() + QStringLiteral("/Week 12.md"));
    EXPECT_TRUE(got.tsvFiles.isEmpty() && got.impoFiles.isEmpty() && got.offsetFiles.isEmpty());
}

TEST_F(ProductionFolderScanTest, NoReportWithoutAnExistingFolder) {
    EXPECT_EQ(scanProductionFolder(folder()), ProductionFolderInputs{});
    EXPECT_EQ(scanProductionFolder(write(QStringLiteral("a file"), "x")), ProductionFolderInputs{});
    EXPECT_EQ(scanProductionFolder(QStringLiteral("/")).file, QString());
}

TEST_F(ProductionFolderScanTest, DoesNotFollowLinksToFolders) {
    touch(QStringLiteral("own.tsv"));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("elsewhere"))));
    write(QStringLiteral("elsewhere/other.tsv"), "");
    ASSERT_TRUE(QFile::link(path(QStringLiteral("elsewhere")), folder() + QStringLiteral("/linked")));
    EXPECT_EQ(scanProductionFolder(folder()).tsvFiles, absolute({"own.tsv"}));
}

} // namespace
