#include "pkg_core/src/exceptions/overflow_exception.h"
#include "mirvo_pelk_counter/src/process/report_writer.h"

#include "test_files.h"

#include "pkg_core/src/exceptions/file_system_exception.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <sys/resource.h>

namespace {

using ReportTest = TempFolderTest;

const QString k90 = QStringLiteral("90x90");
const QString k130 = QStringLiteral("130x78");

TEST_F(ReportTest, EmptyJobWritesTheThreeNotes) {
    const QString file = path(QStringLiteral("rapport.md"));
    writeReport({}, {}, file, {});
    EXPECT_EQ(read(file), QByteArray("# MIRVO PELK Dozivuvur Rapport\n"
                                     "\n"
                                     "## Aantal kaarten verdeeld over campagne en folder\n"
                                     "\n"
                                     "_No TSV files processed._\n"
                                     "\n"
                                     "## Digitaal aantal vel per formaat\n"
                                     "\n"
                                     "_No impo PDF files processed._\n"
                                     "\n"
                                     "## Offset aantal vel per formaat\n"
                                     "\n"
                                     "_No offset PDF files processed._\n"));
}

TEST_F(ReportTest, MixedJobKeepsInputOrderAndRoundsSheetsUp) {
    const QString file = path(QStringLiteral("rapport.md"));
    const TsvTotalsByFormat tsv{{k90, {140, 0}}, {k130, {100, 30}}, {QStringLiteral("999x1"), {5, -2}}};
    writeReport({{k130, 7}, {k90, 3}}, {{k90, 12}}, file, tsv);
    EXPECT_EQ(read(file), QByteArray("# MIRVO PELK Dozivuvur Rapport\n"
                                     "\n"
                                     "## Aantal kaarten verdeeld over campagne en folder\n"
                                     "\n"
                                     "| Type | Formaat | Campagne | Folder | Totaal |\n"
                                     "|------|------|----------|--------| -------|\n"
                                     "| Wobbler | 90x90 | 140 | 0 |  140 |\n"
                                     "| Schapkaart | 130x78 | 100 | 30 |  130 |\n"
                                     "| unknown | 999x1 | 5 | -2 |  3 |\n"
                                     "\n"
                                     "## Digitaal aantal vel per formaat\n"
                                     "\n"
                                     "| Type | Formaat | Campagne | Folder | Vellen |\n"
                                     "|------|------|-------|-------|-------|\n"
                                     "| Schapkaart | 130x78 | 8 | 3 | 7 |\n"
                                     "| Wobbler | 90x90 | 12 | 0 | 3 |\n"
                                     "\n"
                                     "## Offset aantal vel per formaat\n"
                                     "\n"
                                     "| Type | Formaat | Campagne | Folder | Vellen |\n"
                                     "|------|------|-------|-------|-------|\n"
                                     "| Wobbler | 90x90 | 12 | 0 | 12 |\n"));
}

TEST_F(ReportTest, SheetsNeededAreATrueCeilingAlsoBelowZero) {
    const std::int64_t min = std::numeric_limits<std::int64_t>::min();
    const std::int64_t max = std::numeric_limits<std::int64_t>::max();
    const struct {
        std::int64_t items;
        std::int64_t sheets; // at 12 per sheet
    } cases[] = {{0, 0},   {1, 1},   {12, 1},  {13, 2},  {-1, 0},  {-11, 0},
                 {-12, -1}, {-13, -1}, {-24, -2}, {-25, -2}, {max, max / 12 + 1}, {min, min / 12}};
    const QString file = path(QStringLiteral("rapport.md"));
    for (const auto& c : cases) {
        writeReport({{k90, 0}}, {}, file, {{k90, {c.items, 0}}});
        const QByteArray row = "| Wobbler | 90x90 | " + QByteArray::number(qint64(c.sheets)) + " | 0 | 0 |\n";
        EXPECT_TRUE(read(file).contains(row)) << c.items << "\n" << read(file).toStdString();
    }
}

TEST_F(ReportTest, PdfFormatWithoutTotalsOrItemsPerSheetFailsAndKeepsTheEarlierReport) {
    const QString file = write(QStringLiteral("rapport.md"), "earlier report\n");
    const struct {
        SheetCounts impo;
        SheetCounts offset;
        TsvTotalsByFormat tsv;
        const char* message;
    } cases[] = {
        {{{k130, 4}}, {}, {{k90, {1, 1}}}, "Format 130x78 has impo sheets but no TSV totals"},
        {{}, {{k90, 0}}, {}, "Format 90x90 has offset sheets but no TSV totals"},
        {{{QStringLiteral("unknown"), 2}}, {}, {{QStringLiteral("unknown"), {1, 1}}},
         "Format unknown has impo sheets but no items-per-sheet count"},
        {{}, {{QStringLiteral("100x100"), 2}}, {{QStringLiteral("100x100"), {1, 1}}},
         "Format 100x100 has offset sheets but no items-per-sheet count"},
    };
    for (const auto& c : cases) {
        try {
            writeReport(c.impo, c.offset, file, c.tsv);
            ADD_FAILURE() << "no error: " << c.message;
        } catch (const QVException& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
        EXPECT_EQ(read(file), QByteArray("earlier report\n"));
    }
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("rapport.md")});
}

TEST_F(ReportTest, TotalOutsideSixtyFourBitsNamesTheFormat) {
    const QString file = write(QStringLiteral("rapport.md"), "earlier report\n");
    try {
        writeReport({}, {}, file, {{k130, {std::numeric_limits<std::int64_t>::max(), 1}}});
        ADD_FAILURE() << "no error";
    } catch (const OverflowException& e) {
        EXPECT_FALSE(e.stackTrace().isEmpty());
        EXPECT_NE(std::string(e.what()).find("130x78"), std::string::npos) << e.what();
    }
    EXPECT_EQ(read(file), QByteArray("earlier report\n"));
}

TEST_F(ReportTest, SecondRunReplacesTheReport) {
    const QString file = path(QStringLiteral("rapport.md"));
    writeReport({{k90, 5}}, {}, file, {{k90, {1, 2}}});
    writeReport({}, {}, file, {});
    EXPECT_TRUE(read(file).startsWith("# MIRVO PELK Dozivuvur Rapport\n"));
    EXPECT_EQ(read(file).count("# MIRVO PELK Dozivuvur Rapport"), 1);
    EXPECT_FALSE(read(file).contains("Wobbler"));
}

TEST_F(ReportTest, MissingFolderIsAFileSystemError) {
    const QString file = path(QStringLiteral("nope/rapport.md"));
    try {
        writeReport({}, {}, file, {});
        ADD_FAILURE() << "no error";
    } catch (const FileSystemException& e) {
        EXPECT_EQ(e.path(), file);
    }
}

// A disk that fills up half-way: the earlier report must survive whole.
TEST_F(ReportTest, FailedWriteLeavesTheEarlierReport) {
    const QString file = write(QStringLiteral("rapport.md"), "earlier report\n");
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool threw = false;
    try {
        writeReport({}, {}, file, {});
    } catch (const FileSystemException& e) {
        threw = true;
        EXPECT_TRUE(e.message().contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << e.what();
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);
    EXPECT_TRUE(threw);
    EXPECT_EQ(read(file), QByteArray("earlier report\n"));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("rapport.md")});
}

TEST(TypeNames, BothTablesHoldTheEightFormatsInOrder) {
    struct Row {
        const char* key;
        const char* typeName;
        std::int64_t perSheet;
    };
    const Row expected[] = {
        {"130x78", "Schapkaart", 14}, {"90x90", "Wobbler", 12},    {"296x210", "A4 folder", 2},
        {"210x297", "A4 kaart", 2},   {"594x840", "A1 poster", 1}, {"148x210", "A5 flyer", 4},
        {"148x205", "A5 PvdM", 4},    {"80x78", "OTC kaart", 15},
    };
    std::vector<std::pair<QString, QString>> names;
    for (const auto& [key, name] : typeNameBySize()) names.emplace_back(key, name);
    std::vector<std::pair<QString, std::int64_t>> perSheet;
    for (const auto& [key, n] : itemsPerSheetBySize()) perSheet.emplace_back(key, n);
    ASSERT_EQ(names.size(), std::size(expected));
    ASSERT_EQ(perSheet.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].key);
        EXPECT_EQ(names[i], std::pair(QString::fromLatin1(expected[i].key), QString::fromUtf8(expected[i].typeName)));
        EXPECT_EQ(perSheet[i], std::pair(QString::fromLatin1(expected[i].key), expected[i].perSheet));
        EXPECT_EQ(typeNameOf(QString::fromLatin1(expected[i].key)), QString::fromUtf8(expected[i].typeName));
    }
    EXPECT_EQ(typeNameOf(QStringLiteral("205x148")), QStringLiteral("unknown"));
    EXPECT_EQ(typeNameOf(QStringLiteral("unknown")), QStringLiteral("unknown"));
}

} // namespace
