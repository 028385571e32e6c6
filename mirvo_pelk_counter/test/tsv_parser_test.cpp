#include "pkg_core/src/exceptions/overflow_exception.h"
#include "mirvo_pelk_counter/src/process/tsv_parser.h"

#include "test_files.h"

#include "pkg_core/src/exceptions/file_system_exception.h"

#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <chrono>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

void PrintTo(const TsvTotals& t, std::ostream* os) { *os << "(" << t.campagne << ", " << t.folder << ")"; }

namespace {

// A list, its totals and its warnings ("%1" standing for the file).
struct WarnedCase {
    const char* what;
    QByteArray content;
    TsvTotals expected;
    QStringList warnings;
};

class TsvTest : public TempFolderTest {
protected:
    // Read whole and in pieces that end anywhere, inside quoted cells too.
    void expectWarned(const WarnedCase& c) {
        SCOPED_TRACE(c.what);
        const QString file = write(QStringLiteral("130x78 %2.tsv"), c.content);
        QStringList expected;
        for (const QString& w : c.warnings) expected << QString(w).replace(QStringLiteral("%1"), file);
        for (qsizetype piece : {1, 3, 64, 1 << 20}) {
            QStringList warnings;
            EXPECT_EQ(detail::parseTsvInPieces(file, piece, &warnings), c.expected) << piece;
            EXPECT_EQ(warnings, expected) << piece << "\n" << warnings.join('\n').toStdString();
        }
        QStringList warnings;
        EXPECT_EQ(parseTsvBytes(c.content, file, &warnings), c.expected);
        EXPECT_EQ(warnings, expected);
    }
};

struct TsvCase {
    const char* what;
    QByteArray content;
    TsvTotals expected;
};

TEST_F(TsvTest, SumsCampagneAndFolderColumns) {
    const TsvCase cases[] = {
        {"empty file", "", {0, 0}},
        {"header only", "Winkel\tCampagne\tFolder", {0, 0}},
        {"header only with a line break", "Winkel\tCampagne\tFolder\n", {0, 0}},
        {"no quantity columns", "Winkel\tAantal\nA\t5\nB\t6\n", {0, 0}},
        {"one row", "Winkel\tCampagne\tFolder\nA\t3\t4\n", {3, 4}},
        {"last line without a break", "Winkel\tCampagne\tFolder\nA\t3\t4\nB\t10\t20", {13, 24}},
        {"header cells are trimmed", "Winkel\t Campagne \t Folder\nA\t3\t4\n", {3, 4}},
        {"header names are case-sensitive", "Winkel\tcampagne\tCAMPAGNE\tfolder\nA\t3\t4\t5\n", {0, 0}},
        {"two campagne columns", "Winkel\tCampagne\tFolder\tCampagne\nA\t1\t2\t10\nB\t100\t\t1000\n", {1111, 2}},
        {"row starting with @ is skipped", "Winkel\tCampagne\tFolder\n@totaal\t50\t60\nA\t1\t2\n", {1, 2}},
        {"blank first cell is skipped", "Winkel\tCampagne\tFolder\n\t50\t60\n   \t7\t8\nA\t1\t2\n", {1, 2}},
        {"first cell trimmed before the @ test", "Winkel\tCampagne\n  @x\t50\nA\t1\n", {1, 0}},
        {"empty lines are skipped", "Winkel\tCampagne\n\n\nA\t1\n\n", {1, 0}},
        {"short row counts what it has", "Winkel\tCampagne\tX\tFolder\nA\t5\nB\t6\tq\n", {11, 0}},
        {"cells past the header are ignored", "Winkel\tCampagne\nA\t5\t99\t99\n", {5, 0}},
        {"CR LF breaks", "Winkel\tCampagne\tFolder\r\nA\t3\t4\r\nB\t1\t1\r\n", {4, 5}},
        {"CR breaks", "Winkel\tCampagne\tFolder\rA\t3\t4\rB\t1\t1\r", {4, 5}},
        {"mixed breaks", "Winkel\tCampagne\nA\t1\r\nB\t2\rC\t4\n", {7, 0}},
        {"CR CR is an empty line between", "Winkel\tCampagne\r\rA\t1\r", {1, 0}},
        {"quantity in the first column", "Campagne\tFolder\n5\t1\n@5\t1\n x \t1\n", {5, 2}},
        {"header that looks like data", "1\t2\n3\t4\n", {0, 0}},
        {"unicode blanks and a byte-order mark are trimmed",
         "\xEF\xBB\xBFWinkel\t\xC2\xA0" "Campagne\nA\t\xE2\x80\x83" "12\xE3\x80\x80\n\xC2\xA0\t5\n", {12, 0}},
        {"non-ASCII text around", "Winkel\tCampagne\tFolder\nCaf\xC3\xA9 \xE2\x82\xAC\t2\t3\n", {2, 3}},
        {"long cells", "Omschrijving van de winkel\tCampagne\n" + QByteArray(70, 'w') + "\t" + QByteArray(40, ' ') +
                          "7" + QByteArray(40, ' ') + "\n", {7, 0}},
    };
    for (const TsvCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(parseTsv(write(QStringLiteral("90x90.tsv"), c.content)), c.expected);
    }
}

TEST_F(TsvTest, ReadsNumberCells) {
    const struct {
        const char* cell;
        std::int64_t value;
    } cases[] = {
        {"12", 12},
        {"  12 ", 12},
        {"+12", 12},
        {"-5", -5},
        {"007", 7},
        {"1.000", 0},
        {"1,5", 0},
        {"12 st", 0},
        {"", 0},
        {"+", 0},
        {"--5", 0},
        {"1e3", 0},
        {"0x1F", 31},
        {"0X1f", 31},
        {"-0x10", -16},
        {"0x", 0},
        {"0xG", 0},
        {"\xD9\xA3", 0}, // an Arabic-Indic digit
        {"9223372036854775807", 9223372036854775807LL},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"9223372036854775808", 0},
        {"99999999999999999999999", 0},
        {"0x7fffffffffffffff", 9223372036854775807LL},
        {"0x8000000000000000", 0},
        {"-0x8000000000000000", std::numeric_limits<std::int64_t>::min()},
        {"0xffffffffffffffff", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        const QByteArray content = QByteArray("Winkel\tFolder\nA\t") + c.cell + "\n";
        EXPECT_EQ(parseTsv(write(QStringLiteral("n.tsv"), content)), (TsvTotals{0, c.value}));
    }
}

TEST_F(TsvTest, InvalidUtf8NamesTheFile) {
    const QByteArray bad[] = {
        "Winkel\tCampagne\nA\t\xFF\n",
        "Winkel\tCampagne\nA\t\xC0\xAF\n",      // overlong "/"
        "Winkel\tCampagne\nA\t\xED\xA0\x80\n",  // a surrogate
        "Winkel\tCampagne\nA\t\xF4\x90\x80\x80\n", // past U+10FFFF
        "Winkel\tCampagne\nA\t5\xE2\x82",       // cut short at the end
        "Winkel\tCampagne\n@skipped \x80\t5\n", // in a skipped row too
    };
    for (const QByteArray& content : bad) {
        SCOPED_TRACE(content.toStdString());
        const QString file = write(QStringLiteral("130x78 lijst.tsv"), content);
        try {
            parseTsv(file);
            ADD_FAILURE() << "no error";
        } catch (const QVException& e) {
            EXPECT_TRUE(e.message().contains(file)) << e.what();
            EXPECT_TRUE(e.message().contains(QLatin1String("UTF-8"))) << e.what();
        }
    }
}

TEST_F(TsvTest, UnreadableFileIsAFileSystemError) {
    const QString missing = path(QStringLiteral("missing.tsv"));
    try {
        parseTsv(missing);
        ADD_FAILURE() << "no error";
    } catch (const FileSystemException& e) {
        EXPECT_EQ(e.path(), missing);
    }
    EXPECT_THROW(parseTsv(m_dir.path()), FileSystemException);
}

// A list swapped for a pipe or device after the folder's scan is refused, not
// read: nothing waits on it and nothing reads without end.
TEST_F(TsvTest, OnlyARegularFileIsRead) {
    const QString pipe = path(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(pipe, path(QStringLiteral("via link 90x90.tsv"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path(QStringLiteral("zero 90x90.tsv"))));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("map.tsv")));
    const struct {
        QString name;
        QString kind;
    } cases[] = {
        {QStringLiteral("pipe"), QStringLiteral("a named pipe")},
        {QStringLiteral("via link 90x90.tsv"), QStringLiteral("link to a named pipe")},
        {QStringLiteral("zero 90x90.tsv"), QStringLiteral("link to a device")},
        {QStringLiteral("map.tsv"), QStringLiteral("a folder")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString file = path(c.name);
        auto read = std::async(std::launch::async, [file]() -> QString {
            try {
                parseTsv(file);
                return QStringLiteral("read");
            } catch (const NotARegularFileException& e) {
                return e.path() == file ? e.kind() : QStringLiteral("wrong path");
            } catch (const std::exception& e) {
                return QString::fromUtf8(e.what());
            }
        });
        if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "the read waits on the pipe";
            // A writer that comes and goes ends the wait.
            ::close(::open(QFile::encodeName(pipe).constData(), O_WRONLY));
        }
        EXPECT_EQ(read.get(), c.kind);
    }
}

// A name that is not UTF-8 is opened by its bytes and shown as given.
TEST_F(TsvTest, AListIsOpenedByTheBytesOfItsName) {
    const QByteArray latin1 = QFile::encodeName(m_dir.path()) + "/\xE9t\xE9 90x90.tsv";
    const int fd = ::open(latin1.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    // Qt cannot name it to remove it with the folder.
    const std::shared_ptr<void> cleanUp(nullptr, [&latin1](void*) { ::unlink(latin1.constData()); });
    const QByteArray content = "Campagne\tFolder\n5\t1.5\n";
    ASSERT_EQ(::write(fd, content.constData(), size_t(content.size())), content.size());
    ::close(fd);
    const QString shown = path(QStringLiteral("\\xE9t\\xE9 90x90.tsv"));
    QStringList warnings;
    EXPECT_EQ(parseTsvAt({shown, latin1}, &warnings), (TsvTotals{5, 0}));
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("TSV file '%1', line 2").arg(shown))) << warnings[0].toStdString();
}

TEST_F(TsvTest, SumOutsideSixtyFourBitsNamesFileAndColumn) {
    const struct {
        const char* content;
        const char* column;
    } cases[] = {
        {"Winkel\tCampagne\nA\t9223372036854775807\nB\t1\n", "\"Campagne\" total is out of range at line 3"},
        {"Winkel\tFolder\nA\t-9223372036854775808\nB\t-1\n", "\"Folder\" total is out of range at line 3"},
        {"Winkel\tFolder\tFolder\nA\t9223372036854775807\t1\n", "\"Folder\" total is out of range at line 2"},
        {"Winkel\tCampagne\r\n@x\t1\r\n\r\nA\t9223372036854775807\rB\t1\r\n", "\"Campagne\" total is out of range at line 5"},
    };
    for (const auto& c : cases) {
        const QString file = write(QStringLiteral("80x78.tsv"), c.content);
        try {
            parseTsv(file);
            ADD_FAILURE() << "no error for " << c.content;
        } catch (const OverflowException& e) {
            EXPECT_FALSE(e.stackTrace().isEmpty());
            EXPECT_NE(std::string(e.what()).find(file.toStdString()), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.column), std::string::npos) << e.what();
        }
    }
    // Not being UTF-8 outweighs a sum out of range earlier in the file.
    const QString both = write(QStringLiteral("both.tsv"), "W\tCampagne\nA\t9223372036854775807\nB\t1\nC\t\xFF\n");
    for (qsizetype piece : {1, 4, 1 << 20}) EXPECT_THROW(detail::parseTsvInPieces(both, piece), QVException) << piece;
    // The sum may pass through large values and come back.
    EXPECT_EQ(parseTsv(write(QStringLiteral("ok.tsv"), "W\tCampagne\nA\t9223372036854775807\nB\t-7\nC\t5\n")),
              (TsvTotals{9223372036854775805LL, 0}));
}

// Quantities a person reads as numbers count 0 by the rule, but not silently.
TEST_F(TsvTest, QuantitiesThatAreNoWholeNumberAreNamed) {
    const struct {
        const char* cell;
        bool named;
    } cases[] = {
        {"1.250", true},
        {"1,250", true},
        {"1 250", true},
        {"1\xE2\x80\xAF" "250", true}, // a narrow no-break space
        {"1250.0", true},
        {"99999999999999999999", true},
        {"-9223372036854775809", true},
        {"12 st", true},
        {"0x", true},
        {"\xD9\xA3", true}, // an Arabic-Indic three
        {"12", false},
        {" +7 ", false},
        {"0x1F", false},
        {"", false},
        {"   ", false},
        {"n.v.t.", false},
        {"-", false},
        {"x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        // A "%2" in the name stays as it is.
        const QString file = write(QStringLiteral("90x90 %2.tsv"), QByteArray("Winkel\tCampagne\tFolder\nA\t5\t1\nB\t2\t") +
                                                                    c.cell + "\n@x\t1.5\t1.5\n");
        QStringList warnings;
        const TsvTotals totals = parseTsv(file, &warnings);
        EXPECT_EQ(totals.campagne, 7);
        if (!c.named) {
            EXPECT_EQ(warnings, QStringList());
            continue;
        }
        EXPECT_EQ(totals.folder, 1);
        EXPECT_EQ(warnings, QStringList{QStringLiteral("TSV file '%1', line 3, column \"Folder\": \"%2\" is not a whole "
                                                       "number, counted as 0")
                                            .arg(file, QString::fromUtf8(c.cell).trimmed())});
    }
}

TEST_F(TsvTest, TheFirstFewCellsAreNamedThenHowManyMore) {
    QByteArray text = "Winkel\tCampagne\tFolder\r\n";
    for (int i = 0; i < 9; ++i) text += "W\t1.000\t" + QByteArray(i % 2 ? "10" : "2,5") + "\r\n";
    text += "W\t" + QByteArray(300, '7') + "\t1\r\n";
    const QString file = write(QStringLiteral("130x78.tsv"), text);
    QStringList expected;
    for (const auto& [line, campagne] : {std::pair{2, true}, {2, false}, {3, true}, {4, true}, {4, false}}) {
        expected << QStringLiteral("TSV file '%1', line %2, column \"%3\": \"%4\" is not a whole number, counted as 0")
                        .arg(file)
                        .arg(line)
                        .arg(campagne ? QStringLiteral("Campagne") : QStringLiteral("Folder"),
                             campagne ? QStringLiteral("1.000") : QStringLiteral("2,5"));
    }
    expected << QStringLiteral("TSV file '%1': 10 more cells are not whole numbers, counted as 0").arg(file);
    for (qsizetype piece : {1, 5, 1 << 20}) {
        QStringList warnings;
        EXPECT_EQ(detail::parseTsvInPieces(file, piece, &warnings), (TsvTotals{0, 41}));
        EXPECT_EQ(warnings, expected) << warnings.join('\n').toStdString();
    }
    // A long cell is shown cut short.
    QStringList warnings;
    parseTsv(write(QStringLiteral("lang.tsv"), "W\tCampagne\nA\t" + QByteArray(300, '7') + "\n"), &warnings);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(QString(40, QLatin1Char('7')) + QChar(0x2026) + QLatin1Char('"'))) << warnings[0].toStdString();
}

// Spreadsheet programs put a cell that holds a tab, a line break or a quote
// between quotes, "" standing for one quote; a quote elsewhere is text.
TEST_F(TsvTest, QuotedCellsAreReadAsSpreadsheetProgramsWriteThem) {
    const TsvCase cases[] = {
        {"a line break in an address",
         "Winkel\tAdres\tCampagne\tFolder\nW1\t\"Kerkstraat 1\n1234 AB Utrecht\"\t100\t50\nW2\tMarkt 2\t10\t5\n", {110, 55}},
        {"a CR LF in an address",
         "Winkel\tAdres\tCampagne\tFolder\r\nW1\t\"Kerkstraat 1\r\n1234 AB\"\t100\t50\r\nW2\tMarkt 2\t10\t5\r\n", {110, 55}},
        {"a tab in a name", "Winkel\tNaam\tCampagne\tFolder\nW1\t\"Bakker\tzn\"\t100\t50\nW2\tX\t10\t5\n", {110, 55}},
        {"doubled quotes", "Winkel\tNaam\tCampagne\nW1\t\"De \"\"Hoek\"\"\n\"\t7\nW2\t\"\"\"\"\t1\nW3\t\"\"\t2\n",
         {10, 0}},
        {"an export with a line break, a tab and doubled quotes",
         "Winkel\tAdres\tNaam\tCampagne\tFolder\r\nW1\t\"Kerkstraat 1\r\nUtrecht\"\t\"Bakker\tzn\"\t5\t1\r\n"
         "W2\tMarkt 2\t\"De \"\"Hoek\"\"\"\t6\t2\r\n",
         {11, 3}},
        {"every cell quoted", "\"Winkel\"\t\"Campagne\"\t\"Folder\"\r\n\"W1\"\t\"12\"\t\" 3 \"\r\n\"W2\"\t\"1\"\t\"1\"", {13, 4}},
        {"a quote inside a cell is text", "Winkel\tNaam\tCampagne\nW1\t12\" scherm\t3\nW2\tDe \"Hoek\t4\n", {7, 0}},
        // An empty quoted first cell with a quantity is named: see below.
        {"a quoted first cell", "Winkel\tCampagne\n\"@totaal\n(alle)\"\t50\n\"\"\t0\n\"W1\"\t1\n", {1, 0}},
        {"a quote after a blank is text", "Winkel\tNaam\tCampagne\tX\nW1\t \"a\tb\"\t3\n", {0, 0}},
        {"a quoted last cell without a break", "Winkel\tCampagne\tNaam\nW1\t4\t\"a\nb\"", {4, 0}},
    };
    for (const TsvCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = write(QStringLiteral("90x90.tsv"), c.content);
        QStringList warnings;
        EXPECT_EQ(parseTsv(file, &warnings), c.expected);
        EXPECT_EQ(warnings, QStringList());
        EXPECT_EQ(parseTsvBytes(c.content, file), c.expected);
        // Pieces that end inside a quoted cell.
        for (qsizetype piece : {1, 2, 3, 7, 64}) EXPECT_EQ(detail::parseTsvInPieces(file, piece), c.expected) << piece;
    }
}

// What a spreadsheet program would not write is named: a quote still open at
// the end (its rows are read as plain cells and count), and a row with more
// cells than the header, whose numbers may sit in the wrong columns.
TEST_F(TsvTest, AnOpenQuoteAndRowsLongerThanTheHeaderAreNamed) {
    const WarnedCase cases[] = {
        {"a quote open at the end", "Winkel\tAdres\tCampagne\nW1\t\"Kerkstraat 1\t100\nW2\tMarkt 2\t10\n", {110, 0},
         {"TSV file '%1', line 2: a quote opens a cell and is not closed, read as plain text"}},
        {"after a closed one that spans lines",
         "Winkel\tAdres\tCampagne\r\nW1\t\"a\r\nb\"\t1\r\nW2\tx\t\"2\r\nW3\t\"\"y\t4\r\n", {5, 0},
         {"TSV file '%1', line 4: a quote opens a cell and is not closed, read as plain text",
          "TSV file '%1', line 4, column \"Campagne\": \"\"2\" is not a whole number, counted as 0",
          // "" followed by text closes nothing either.
          "TSV file '%1', line 5: a quote opens a cell and is not closed, read as plain text",
          // Stray quotes: the list is no export, its quoted line breaks are named.
          "TSV file '%1', lines 2 to 3: a quoted cell holds a tab or line break in a list with rows of another length "
          "or stray quotes: cells or rows may be joined"}},
        {"in the header", "Winkel\t\"Campagne\nW1\t5\n", {0, 0},
         {"TSV file '%1', line 1: a quote opens a cell and is not closed, read as plain text",
          "TSV file '%1': header cell \"\"Campagne\" is not read as the \"Campagne\" column, which the list lacks",
          "TSV file '%1' has no \"Campagne\" or \"Folder\" column, counted as 0"}},
        {"more cells than the header", "Winkel\tCampagne\nW1\t5\t9\nW2\t\"1\"\t\"x\"\nW3\t2\t \t\n@W4\t3\t3\n\t4\t4\n",
         {8, 0},
         {"TSV file '%1', line 2 has more cells than the header", "TSV file '%1', line 3 has more cells than the header"}},
        {"a tab in a name left unquoted", "Winkel\tNaam\tCampagne\tFolder\nW1\tBakker\tzn\t100\t50\n", {0, 100},
         {"TSV file '%1', line 2 has more cells than the header"}},
        {"counted from the line a row begins on", "Winkel\tNaam\tCampagne\nW1\t\"a\nb\nc\"\t1\t1\nW2\tx\t1\t1\n", {2, 0},
         {"TSV file '%1', line 2 has more cells than the header",
          "TSV file '%1', lines 2 to 4: a row with a quoted tab or line break has 4 cells, the header 3: cells or rows "
          "may be joined",
          "TSV file '%1', line 5 has more cells than the header",
          "TSV file '%1', lines 2 to 4: a quoted cell holds a tab or line break in a list with rows of another length "
          "or stray quotes: cells or rows may be joined"}},
    };
    for (const WarnedCase& c : cases) expectWarned(c);
    // The first few rows are named, then how many more.
    QByteArray text = "Winkel\tCampagne\n";
    for (int i = 0; i < 8; ++i) text += "W\t1\t1\n";
    const QString file = write(QStringLiteral("90x90.tsv"), text);
    QStringList expected;
    for (int line = 2; line <= 6; ++line) expected << QStringLiteral("TSV file '%1', line %2 has more cells than the header").arg(file).arg(line);
    expected << QStringLiteral("TSV file '%1': 3 more rows have more cells than the header").arg(file);
    QStringList warnings;
    EXPECT_EQ(parseTsv(file, &warnings), (TsvTotals{8, 0}));
    EXPECT_EQ(warnings, expected);
}

// Lists typed by hand or written by a script that does not quote: a quote
// that opens a cell ends at the first quote that is not doubled, when a tab, a
// line break or the end of the list follows it. One that finds no such end is
// a stray quote: read as text and named, so every row counts. One that does
// find an end across rows (ditto marks) is read as the spreadsheet would, but
// a cell holding tabs and line breaks is named.
TEST_F(TsvTest, AStrayQuoteNeverSwallowsRowsInSilence) {
    QByteArray thousand = "Winkel\tNaam\tCampagne\nW1\t\"Bakker\t5\n";
    for (int i = 0; i < 1000; ++i) thousand += "W\tX\t1\n";
    thousand += "Wn\t12\" scherm\t3\n";
    const QString open = QStringLiteral("TSV file '%1', line %2: a quote opens a cell and is not closed, read as plain text");
    const WarnedCase cases[] = {
        {"a remark that opens a quote, a later one in a word",
         "Winkel\tCampagne\tFolder\tOpmerking\nAmsterdam\t65\t71\t\"Spoed\nUtrecht\t32\t30\tok\n"
         "Rotterdam\t33\t51\tok\nDen Haag\t60\t94\t\"Actie\" week 12\n",
         {190, 246},
         {QString(open).arg(QStringLiteral("%1"), QStringLiteral("2")), QString(open).arg(QStringLiteral("%1"), QStringLiteral("5"))}},
        {"a thousand rows between a quote and inches", thousand, {1008, 0},
         {QString(open).arg(QStringLiteral("%1"), QStringLiteral("2"))}},
        {"quotes inside a word", "Winkel\tCampagne\tOpmerking\nA\t5\t\"x\"y\nB\t6\t\"x\"y\"z\nC\t7\tok\n", {18, 0},
         {QString(open).arg(QStringLiteral("%1"), QStringLiteral("2")), QString(open).arg(QStringLiteral("%1"), QStringLiteral("3"))}},
        {"ditto marks", "Winkel\tCampagne\tFolder\tOpmerking\nA\t10\t1\tspoed\nB\t20\t2\t\"\nC\t30\t3\tx\nD\t40\t4\t\"\nE\t50\t5\tok\n",
         {80, 8},
         {"TSV file '%1', lines 3 to 5: a quoted cell holds tabs and line breaks, read as one cell"}},
        {"ditto marks in CR LF lines", "Winkel\tCampagne\tOpmerking\r\nB\t20\t\"\r\nC\t30\t\"\r\nD\t1\tok\r\n",
         {21, 0},
         {"TSV file '%1', lines 2 to 3: a quoted cell holds tabs and line breaks, read as one cell"}},
        {"a stray quote on every row", "Winkel\tCampagne\tOpmerking\n" + QByteArray("W\t1\t\"spoed\n").repeated(8), {8, 0},
         {QString(open).arg(QStringLiteral("%1"), QStringLiteral("2")), QString(open).arg(QStringLiteral("%1"), QStringLiteral("3")),
          QString(open).arg(QStringLiteral("%1"), QStringLiteral("4")), QString(open).arg(QStringLiteral("%1"), QStringLiteral("5")),
          QString(open).arg(QStringLiteral("%1"), QStringLiteral("6")),
          "TSV file '%1': 3 more quotes open a cell and are not closed, read as plain text"}},
        {"a header cell that names a column in another way", "Winkel\t\"Campagne\n(stuks)\"\tFolder\nA\t5\t3\n", {0, 3},
         {"TSV file '%1': header cell \"Campagne\\n(stuks)\" is not read as the \"Campagne\" column, which the list "
          "lacks"}},
        {"another cell holds the word, the column is there", "Winkel\tFolder\tFoldertype\tCampagne\nA\t5\tx\t3\n", {3, 5}, {}},
        {"a lower-case name beside the other column", "Winkel\tcampagne\tFolder\nA\t5\t3\n", {0, 3},
         {"TSV file '%1': header cell \"campagne\" is not read as the \"Campagne\" column, which the list lacks"}},
    };
    for (const WarnedCase& c : cases) expectWarned(c);
}

// A spreadsheet program doubles every quote inside a quoted cell, so the
// first quote that is not doubled ends it: before a tab, a line break or the
// end of the list it closes the cell; before anything else the opening quote
// was a stray one, its cell is plain text and nothing is joined to it.
TEST_F(TsvTest, AQuotedCellEndsAtItsFirstUndoubledQuote) {
    const auto stray = [](int line) {
        return QStringLiteral("TSV file '%1', line %2: a quote opens a cell and is not closed, read as plain text")
            .arg(QStringLiteral("%1"), QString::number(line));
    };
    QByteArray eightNames = "Winkel";
    QByteArray eightCells = "A";
    QStringList eightWarnings;
    for (int week = 1; week <= 8; ++week) {
        eightNames += "\tcampagne wk" + QByteArray::number(week);
        eightCells += "\t1";
        if (week <= 5) {
            eightWarnings << QStringLiteral("TSV file '%1': header cell \"campagne wk%2\" is not read as the "
                                            "\"Campagne\" column, which the list lacks")
                                 .arg(QStringLiteral("%1"), QString::number(week));
        }
    }
    eightWarnings << QStringLiteral("TSV file '%1': 3 more header cells are not read as a column the list lacks");
    const WarnedCase cases[] = {
        {"a quoted word that starts a name",
         "Winkel\tCampagne\tFolder\tOpmerking\nA\t10\t1\tok\n\"Spoed\" levering\t40\t20\tlet op 27\"\nB\t7\t3\tok\n",
         {57, 24},
         {stray(3)}},
        {"a quote left open before a quoted word",
         "Winkel\tNaam\tCampagne\tFolder\tOpmerking\n1000\tA\t1\t1\tok\n1001\t\"Het Hoekje\t65\t71\tzie \"map\"\n"
         "1002\tB\t2\t2\tok\n",
         {68, 74},
         {stray(3)}},
        {"a header cell left open before a quoted name",
         "Winkel\tCampagne\tFolder\t\"Opmerking\nBakker \"De Zon\"\t10\t1\tok\nB\t5\t2\tok\n", {15, 3}, {stray(1)}},
        {"quoted numbers after a quote left open", "Winkel\tCampagne\nA\t100\nB\t\"Spoed\nC\t200\nD\t300\nE\t\"400\"\n",
         {1000, 0}, {stray(3)}},
        {"text after the first undoubled quote", "Winkel\tNaam\tCampagne\nW1\t\"a\tb\" c\"\t3\n", {0, 0},
         {stray(2), "TSV file '%1', line 2 has more cells than the header"}},
        {"doubled quotes before the closing one",
         "Winkel\tNaam\tCampagne\nW1\t\"zie \"\"map\"\"\tachter\"\t3\nW2\t\"\"\"\"\t4\nW3\t\"\"\"\"\"\"\"x\"\t5\n", {12, 0}, {}},
        {"a byte-order mark before a quoted header",
         "\xEF\xBB\xBF\"Campagne\"\t\"Folder\"\t\"Winkel\"\r\n\"5\"\t\"2\"\t\"A\"\r\n\"7\"\t\"1\"\t\"B\"\r\n", {12, 3}, {}},
        // The quoted cell holds only a line break: the second row's numbers
        // land in columns that are not summed, with no filled cell too many.
        {"ditto marks that join two rows",
         "Winkel\tCampagne\tFolder\tOpmerking\tRegio\tNr\nA\t10\t1\t\"\n\"\t20\t2\t\t\t\nB\t5\t5\tok\tN\t1\n", {15, 6},
         {"TSV file '%1', lines 2 to 3: a quoted cell begins with a line break: a lone quote (a ditto mark) may have "
          "joined cells or rows",
          "TSV file '%1', lines 2 to 3: a row with a quoted tab or line break has 9 cells, the header 6: cells or "
          "rows may be joined"}},
        {"a quoted tab in a row a cell short", "Winkel\tNaam\tCampagne\tFolder\nW1\t\"Bakker\tzn\"\t100\nW2\tX\t10\t5\n",
         {110, 5},
         {"TSV file '%1', line 2: a row with a quoted tab or line break has 3 cells, the header 4: cells or rows may "
          "be joined",
          "TSV file '%1', line 2: a quoted cell holds a tab or line break in a list with rows of another length or "
          "stray quotes: cells or rows may be joined"}},
        {"eight header cells name a column another way", eightNames + "\tFolder\n" + eightCells + "\t3\n", {0, 3},
         eightWarnings},
    };
    for (const WarnedCase& c : cases) expectWarned(c);
}

// A ditto or inch mark typed by hand can join cells or rows into one quoted
// cell and still leave the row the header's number of cells. A quoted cell
// whose text begins with a tab or a line break (past blanks) is never written
// by a spreadsheet: it is named in every list. In a list that is no clean
// export (a row of another length, a quote outside a quoted cell) every
// quoted cell with a tab or a line break is named. Totals stay as read.
TEST_F(TsvTest, AQuoteTypedByHandIsNamedWhereNoExportWritesIt) {
    const auto lone = [](const char* lines, const char* what = "a line break") {
        return QStringLiteral("TSV file '%1', %2: a quoted cell begins with %3: a lone quote (a ditto mark) may have "
                              "joined cells or rows")
            .arg(QStringLiteral("%1"), QLatin1String(lines), QLatin1String(what));
    };
    const auto leftOut = [](const char* lines) {
        return QStringLiteral("TSV file '%1', %2: the row is left out, as its first cell is an empty quoted cell; if "
                              "the quotes are a ditto mark, the row should count")
            .arg(QStringLiteral("%1"), QLatin1String(lines));
    };
    const auto unclean = [](const char* lines) {
        return QStringLiteral("TSV file '%1', %2: a quoted cell holds a tab or line break in a list with rows of "
                              "another length or stray quotes: cells or rows may be joined")
            .arg(QStringLiteral("%1"), QLatin1String(lines));
    };
    const WarnedCase cases[] = {
        {"a ditto mark before an inch mark, a trailing tab",
         "Naam\tOpmerking\tScherm\tCampagne\tFolder\nJansen\tx\t24\"\t10\t5\nPiet\t\"\t27\"\t20\t3\t\n", {13, 5},
         {lone("line 3", "a tab")}},
        {"a ditto mark and a no-break space before an inch mark",
         "Naam\tOpmerking\tScherm\tCampagne\tFolder\nJansen\tx\t24\t10\t5\nPiet\t\"\xC2\xA0\t27\"\t20\t3\t\n", {13, 5},
         {lone("line 3", "a tab")}},
        {"a ditto mark and blanks before a tab, CR LF",
         "Naam\tOpmerking\tScherm\tCampagne\tFolder\r\nJansen\tx\t24\"\t10\t5\r\nPiet\t\" \t27\"\t20\t3\r\n", {13, 5},
         {lone("line 3", "a tab"), "TSV file '%1', line 3: a row with a quoted tab or line break has 4 cells, the header 5: "
                          "cells or rows may be joined"}},
        {"rows typed without their empty last cells",
         "Naam\tCampagne\tFolder\tOpmerking\tExtra\nJansen\t10\t5\t\"spoed\nScherm 27\"\t20\nBakker\t7\t2\n", {17, 7},
         {unclean("lines 2 to 3")}},
        {"full rows, an inch mark in a plain cell",
         "Naam\tCampagne\tFolder\tOpmerking\tExtra\nJansen\t10\t5\t\"spoed\nScherm 27\"\t20\nBakker\t7\t2\tscherm 24\"\t\n",
         {17, 7},
         {unclean("lines 2 to 3")}},
        {"a row of only a ditto mark", "Naam\tCampagne\tFolder\nJansen\t10\t5\n\"\n\"\t30\t4\n", {10, 5},
         {lone("lines 3 to 4"), leftOut("lines 3 to 4")}},
        {"a ditto mark and a blank, CR LF", "Naam\tCampagne\tFolder\r\nJansen\t10\t5\r\n\" \r\n\"\t30\t4\r\n", {10, 5},
         {lone("lines 3 to 4"), leftOut("lines 3 to 4")}},
        {"a ditto mark and a no-break space, then a row that begins with a quote",
         "Winkel\tCampagne\tFolder\tOpmerking\nW1\t40\t4\tok\n\"\xC2\xA0\n\"\t60\t6\tok\n", {40, 4},
         {lone("lines 3 to 4"), leftOut("lines 3 to 4")}},
        {"ditto marks after other white space", "Winkel\tCampagne\n\"\xE2\x80\xAF\x0B\xE3\x80\x80\r\"\t60\nW\t1\n", {1, 0},
         {lone("lines 2 to 3"), leftOut("lines 2 to 3")}},
        {"a quoted tab in a list with a stray quote",
         "Naam\tNaam 2\tCampagne\nW1\t\"Bakker\tzn\"\t3\nW2\t\"Spoed\" levering\t4\n", {7, 0},
         {"TSV file '%1', line 3: a quote opens a cell and is not closed, read as plain text", unclean("line 2")}},
        // As spreadsheet programs export: nothing named.
        {"an export with a byte-order mark, CR LF, line breaks, tabs and doubled quotes",
         "\xEF\xBB\xBFNaam\tAdres\tOpmerking\tCampagne\tFolder\r\nJansen\t\"Kerkstraat 1\r\nUtrecht\"\t\"scherm "
         "27\"\"\"\t10\t5\r\nBakker\tMarkt 2\t\"a\tb\"\t7\t2\r\n",
         {17, 7},
         {}},
        {"every cell quoted, empty ones too, rows padded",
         "\"Naam\"\t\"Campagne\"\t\"Folder\"\t\"Opmerking\"\n\"Jansen\"\t\"10\"\t\"5\"\t\"spoed\nmorgen\"\n"
         "\"Bakker\"\t\"7\"\t\"2\"\t\"\"\n\"\"\t\"\"\t\"\"\t\"\"\n",
         {17, 7},
         {}},
        {"rows trimmed, no quoted tab or line break", "Naam\tCampagne\tFolder\tOpmerking\nJansen\t10\t5\t\"a \"\"b\"\"\"\nBakker\t7\n",
         {17, 5},
         {}},
        {"blank lines between the rows of an export", "Naam\tCampagne\n\"a\nb\"\t1\n\n   \nC\t2\n", {3, 0}, {}},
    };
    for (const WarnedCase& c : cases) expectWarned(c);
    // The first few, then how many more.
    QByteArray text = "Naam\tCampagne\n";
    for (int i = 0; i < 7; ++i) text += "\"\n\"\t1\n";
    QStringList expected;
    for (int line = 2; line <= 10; line += 2) {
        const QByteArray lines = QStringLiteral("lines %1 to %2").arg(line).arg(line + 1).toUtf8();
        expected << lone(lines) << leftOut(lines);
    }
    expected << QStringLiteral("TSV file '%1': 2 more quoted cells begin with a tab or line break")
             << QStringLiteral("TSV file '%1': 2 more rows are left out, as their first cell is an empty quoted cell");
    QByteArray dirty = "Naam\tCampagne\tX\n";
    for (int i = 0; i < 6; ++i) dirty += "A\t1\t\"a\nb\"\n";
    dirty += "B\t1\n";
    QStringList dirtyWarnings;
    for (int line = 2; line <= 10; line += 2) dirtyWarnings << unclean(QStringLiteral("lines %1 to %2").arg(line).arg(line + 1).toUtf8());
    dirtyWarnings << QStringLiteral("TSV file '%1': 1 more quoted cells hold a tab or line break in a list with rows of "
                                    "another length or stray quotes");
    expectWarned({"seven ditto marks", text, {0, 0}, expected});
    expectWarned({"six quoted line breaks in a list with a short row", dirty, {7, 0}, dirtyWarnings});
}

// A row whose first cell is empty is left out. Typed as two quotes, an empty
// first cell may be a ditto mark for the row above: where such a row holds a
// quantity, it is named. Totals stay as read, since a program that quotes
// every cell writes an empty first cell so too.
TEST_F(TsvTest, ARowLeftOutByAnEmptyQuotedFirstCellIsNamed) {
    const auto leftOut = [](const char* lines) {
        return QStringLiteral("TSV file '%1', %2: the row is left out, as its first cell is an empty quoted cell; if "
                              "the quotes are a ditto mark, the row should count")
            .arg(QStringLiteral("%1"), QLatin1String(lines));
    };
    const WarnedCase cases[] = {
        {"two quotes", "Winkel\tCampagne\tFolder\nA\t10\t1\n\"\"\t12\t5\n", {10, 1}, {leftOut("line 3")}},
        {"a quoted blank, CR LF", "Winkel\tCampagne\tFolder\r\nA\t10\t1\r\n\" \"\t12\t5\r\nB\t1\t1\r\n", {11, 2},
         {leftOut("line 3")}},
        {"a quoted no-break space, a number in the last column only",
         "Winkel\tCampagne\tX\tFolder\nA\t10\t\t1\n\"\xC2\xA0\"\t\t9\t-2\n", {10, 1}, {leftOut("line 3")}},
        {"every cell quoted", "\"Winkel\"\t\"Campagne\"\t\"Folder\"\n\"A\"\t\"10\"\t\"1\"\n\"\"\t\"12\"\t\"5\"\n", {10, 1},
         {leftOut("line 3")}},
        {"a quantity after a quoted line break", "Winkel\tOpmerking\tCampagne\n\"\"\t\"a\nb\"\t3\n", {0, 0},
         {leftOut("lines 2 to 3")}},
        // Nothing a ditto mark would have counted.
        {"no number, 0, text and an empty quoted row",
         "Winkel\tCampagne\tFolder\tX\nA\t10\t1\tx\n\"\"\t0\t+0\t7\n\"\"\t\t\n\"\"\tabc\t1.5\n\"\"\n\"\"\t\"\"\t\"\"\t\"\"\n",
         {10, 1},
         {}},
        {"an empty plain first cell, an @ row", "Winkel\tCampagne\nA\t10\n\t12\n  \t3\n\"@x\"\t4\n", {10, 0}, {}},
        {"a quoted first cell with text", "Winkel\tCampagne\n\"A\"\t10\n\" B \"\t2\n", {12, 0}, {}},
    };
    for (const WarnedCase& c : cases) expectWarned(c);
    // The first few, then how many more.
    QByteArray text = "Winkel\tCampagne\n";
    QStringList expected;
    for (int line = 2; line <= 8; ++line) {
        text += "\"\"\t1\n";
        if (line <= 6) expected << leftOut(QStringLiteral("line %1").arg(line).toUtf8());
    }
    expected << QStringLiteral("TSV file '%1': 2 more rows are left out, as their first cell is an empty quoted cell");
    expectWarned({"seven rows", text, {0, 0}, expected});
}

// A header cell one typo away from a quantity column's name, or the name with
// an invisible character inside, counts that column 0: it is named while the
// list lacks the column.
TEST_F(TsvTest, AHeaderCellOneTypoFromAColumnNameIsNamed) {
    const struct {
        const char* cell;
        bool folder; // else Campagne
        const char* shown; // nullptr: not named
    } cases[] = {
        {"Campange", false, "Campange"},   // two neighbours swapped
        {"Campagn", false, "Campagn"},     // a letter dropped
        {"Campagnes", false, "Campagnes"}, // a letter added
        {"Kampagne", false, "Kampagne"},   // a letter changed
        {" CAMPANGE ", false, "CAMPANGE"}, // case and blanks set aside
        {"Cam\xC2\xAD" "pagne", false, "Cam\\u00ADpagne"}, // a soft hyphen, shown
        {"\xE2\x80\x8B" "Campagne\xE2\x80\x8D", false, "\\u200BCampagne\\u200D"},
        {"Campa\xE2\x81\xA0gn\xC3\xA9", false, "Campa\\u2060gn\xC3\xA9"},
        {"Cmpgne", false, nullptr},
        {"Campagna 2", false, nullptr},
        {"Fodler", true, "Fodler"},
        {"Flder", true, "Flder"},
        {"Foldr\xE2\x80\x8C", true, "Foldr\\u200C"},
        {"Order", true, nullptr}, // two edits from Folder
        {"Fol", true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        const bool folder = c.folder;
        // The other column is there, so only this one can be lacking.
        const QByteArray header = QByteArray("Winkel\t") + c.cell + (folder ? "\tCampagne\n" : "\tFolder\n");
        const QString file = write(QStringLiteral("90x90.tsv"), header + "A\t5\t3\n");
        QStringList warnings;
        EXPECT_EQ(parseTsv(file, &warnings), folder ? (TsvTotals{3, 0}) : (TsvTotals{0, 3}));
        QStringList expected;
        if (c.shown) {
            expected << QStringLiteral("TSV file '%1': header cell \"%2\" is not read as the \"%3\" column, which the "
                                       "list lacks")
                            .arg(file, QString::fromUtf8(c.shown),
                                 folder ? QStringLiteral("Folder") : QStringLiteral("Campagne"));
        }
        EXPECT_EQ(warnings, expected);
    }
    // Beside the column of that exact name, a typo is a column of its own.
    QStringList warnings;
    parseTsv(write(QStringLiteral("90x90.tsv"), "Winkel\tCampagne\tCampange\tFolder\nA\t5\t1\t3\n"), &warnings);
    EXPECT_EQ(warnings, QStringList());
}

// Waits until a file made now gets a later change time than the file's: the
// file system's clock moves in ticks of several milliseconds.
void waitForTheClockToPass(const QString& file) {
    struct stat then {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &then), 0);
    const QByteArray probe = QFile::encodeName(file) + ".clock";
    for (int i = 0; i < 5000; ++i) {
        ::close(::open(probe.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600));
        struct stat now {};
        ASSERT_EQ(::stat(probe.constData(), &now), 0);
        ::unlink(probe.constData());
        if (std::pair(now.st_ctim.tv_sec, now.st_ctim.tv_nsec) > std::pair(then.st_ctim.tv_sec, then.st_ctim.tv_nsec)) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    FAIL() << "the file system's clock stands still";
}

// A list written to while it is read (saved again, copied over) would give a
// total part old, part new: the read ends with an error naming it.
TEST_F(TsvTest, AListThatChangesWhileItIsReadIsAnError) {
    const QByteArray content = "Winkel\tCampagne\n" + QByteArray("W\t1\n").repeated(300000);
    const struct {
        const char* what;
        std::function<void(QFile&)> change;
    } cases[] = {
        {"overwritten in place, shorter", [](QFile& f) { f.resize(0); f.write("Winkel\tCampagne\nW\t5\n"); }},
        {"overwritten in place, same size", [&](QFile& f) { f.write(QByteArray(content).replace('1', '2')); }},
        {"appended to", [](QFile& f) { f.seek(f.size()); f.write("W\t7\n"); }},
        // Its change time tells a removal from nothing else that sets it.
        {"removed", [](QFile& f) { EXPECT_TRUE(f.remove()); }},
        // Its date set back as touch -r and cp -p do: only the change time shows it.
        {"overwritten in place, same size, date set back", [&](QFile& f) {
             waitForTheClockToPass(f.fileName());
             f.write(QByteArray(content).replace('1', '2'));
             f.flush();
             const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
             EXPECT_EQ(::futimens(f.handle(), old), 0);
         }},
        // As most editors save: a new file renamed over the old name.
        {"replaced by a new file", [](QFile& f) {
             const QByteArray name = QFile::encodeName(f.fileName());
             QFile fresh(f.fileName() + QStringLiteral(".new"));
             EXPECT_TRUE(fresh.open(QIODevice::WriteOnly));
             fresh.write("Winkel\tCampagne\nW\t5\n");
             fresh.close();
             EXPECT_EQ(::rename(QFile::encodeName(fresh.fileName()).constData(), name.constData()), 0);
         }},
    };
    // Opened by its name, and by the route of a folder scan.
    for (const auto& [c, byRoute] : {std::pair{&cases[0], false}, {&cases[1], false}, {&cases[2], false},
                                     {&cases[3], false}, {&cases[4], false}, {&cases[5], false}, {&cases[5], true}}) {
        SCOPED_TRACE(c->what);
        SCOPED_TRACE(byRoute);
        const QString file = write(QStringLiteral("90x90.tsv"), content);
        InputFile input = inputFiles({file}).constFirst();
        if (byRoute) input.walkFrom = QFile::encodeName(m_dir.path()).size();
        // An old date: a change in the same tick of the file system's clock still shows.
        const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), old, 0), 0);
        bool changed = false;
        const auto changeOnce = [&] {
            if (changed) return true;
            changed = true;
            QFile f(file);
            EXPECT_TRUE(f.open(QIODevice::ReadWrite));
            c->change(f);
            return true;
        };
        try {
            parseTsvAt(input, nullptr, changeOnce);
            ADD_FAILURE() << "no error";
        } catch (const FileSystemException& e) {
            EXPECT_EQ(e.path(), file);
            EXPECT_TRUE(e.message().contains(QStringLiteral("changed while it was read"))) << e.what();
        }
    }
    // Left alone it reads.
    const QString file = write(QStringLiteral("90x90.tsv"), content);
    EXPECT_EQ(parseTsvAt(inputFiles({file}).constFirst(), nullptr, [] { return true; }), (TsvTotals{300000, 0}));
}

// Some file systems report a regular file's size as 0 until it is read (/proc,
// network and user-space mounts): the list is read to its end all the same.
TEST_F(TsvTest, AListThatReportsNoSizeIsReadToItsEnd) {
    // A child whose environment is a list: /proc shows it as a file of size 0,
    // its strings ended by NUL bytes. Larger than the read's first block.
    std::vector<QByteArray> strings;
    for (int i = 0; i < 12; ++i) strings.push_back((i ? "" : "Winkel\tCampagne\tFolder\n") + QByteArray("W\t1\t2\n").repeated(16000));
    std::vector<char*> env;
    for (QByteArray& text : strings) env.push_back(text.data());
    env.push_back(nullptr);
    char sleep[] = "sleep";
    char seconds[] = "60";
    char* argv[] = {sleep, seconds, nullptr};
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, "/bin/sleep", nullptr, nullptr, argv, env.data()), 0);
    const std::shared_ptr<void> stop(nullptr, [pid](void*) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    });
    const QString file = QStringLiteral("/proc/%1/environ").arg(pid);
    // The spawn returns once the child runs the new program, a moment before
    // its environment shows.
    for (int i = 0; i < 5000 && read(file).isEmpty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    ASSERT_TRUE(S_ISREG(st.st_mode));
    ASSERT_EQ(st.st_size, 0);
    for (qsizetype piece : {qsizetype(4096), qsizetype(1) << 20}) {
        EXPECT_EQ(detail::parseTsvInPieces(file, piece), (TsvTotals{192000, 384000})) << piece;
    }
    EXPECT_EQ(parseTsv(file), (TsvTotals{192000, 384000}));
}

// A quote that would make a record longer than a line may be is taken as text:
// memory stays bounded, and the rows after it count.
TEST_F(TsvTest, AQuotedCellIsHeldNoLongerThanALine) {
    const QString file = write(QStringLiteral("90x90.tsv"), "W\tCampagne\nA\t\"x\nB\t2\nC\t3\nD\t4\nE\t5\nF\"\t6\n");
    for (qsizetype piece : {1, 7, 64}) {
        QStringList warnings;
        EXPECT_EQ(detail::parseTsvInPieces(file, piece, &warnings, 16), (TsvTotals{20, 0})) << piece;
        EXPECT_EQ(warnings, QStringList{QStringLiteral("TSV file '%1', line 2: a quote opens a cell and is not closed, "
                                                       "read as plain text")
                                            .arg(file)})
            << piece;
    }
    // Within the limit it is one cell, shown on one line.
    QStringList warnings;
    EXPECT_EQ(detail::parseTsvInPieces(file, 7, &warnings, 64), (TsvTotals{0, 0}));
    EXPECT_EQ(warnings, (QStringList{QStringLiteral("TSV file '%1', lines 2 to 7: a quoted cell holds tabs and line "
                                                    "breaks, read as one cell")
                                         .arg(file),
                                     QStringLiteral("TSV file '%1', line 2, column \"Campagne\": "
                                                    "\"x\\nB\\t2\\nC\\t3\\nD\\t4\\nE\\t5\\nF\" is not a whole number, "
                                                    "counted as 0")
                                         .arg(file),
                                     QStringLiteral("TSV file '%1', line 2 has more cells than the header").arg(file),
                                     QStringLiteral("TSV file '%1', lines 2 to 7: a row with a quoted tab or line break "
                                                    "has 3 cells, the header 2: cells or rows may be joined")
                                         .arg(file)}));
}

// A list whose header the parser cannot see counts 0: the file is named.
TEST_F(TsvTest, AListWithoutQuantityColumnsIsNamed) {
    const struct {
        const char* what;
        QByteArray content;
        QStringList cells = {}; // named as not read
    } unusable[] = {
        {"lower-case names", "winkel\tcampagne\tfolder\nA\t3\t4\n", {"campagne\" is not read as the \"Campagne\"", "folder\" is not read as the \"Folder\""}},
        {"a title row first", "Verdeling week 12\nWinkel\tCampagne\tFolder\nA\t3\t4\n"},
        {"a blank line first", "\nWinkel\tCampagne\tFolder\nA\t3\t4\n"},
        {"UTF-16 without a byte-order mark",
         QByteArray("W\0i\0n\0k\0e\0l\0\t\0C\0a\0m\0p\0a\0g\0n\0e\0\n\0A\0\t\0" "3\0\n\0", 40)},
        {"NUL bytes in the header", QByteArray("Winkel\t\0Campagne\nA\t3\n", 21), {"\\x00Campagne\" is not read as the \"Campagne\""}},
        {"no quantity columns", "Winkel\tAantal\nA\t5\n"},
        {"an empty file", ""},
    };
    for (const auto& c : unusable) {
        SCOPED_TRACE(c.what);
        const QString file = write(QStringLiteral("a 90x90.tsv"), c.content);
        QStringList warnings;
        EXPECT_EQ(parseTsv(file, &warnings), (TsvTotals{0, 0}));
        QStringList expected;
        for (const QString& cell : c.cells) {
            expected << QStringLiteral("TSV file '%1': header cell \"%2 column, which the list lacks").arg(file, cell);
        }
        expected << QStringLiteral("TSV file '%1' has no \"Campagne\" or \"Folder\" column, counted as 0").arg(file);
        EXPECT_EQ(warnings, expected);
    }
    // One of the two is enough, with or without rows.
    for (const QByteArray& content : {QByteArray("Campagne\n"), QByteArray("Winkel\tFolder\nA\t1\n")}) {
        QStringList warnings;
        parseTsv(write(QStringLiteral("b.tsv"), content), &warnings);
        EXPECT_EQ(warnings, QStringList());
    }
}

// A line without end must not be buffered whole.
TEST_F(TsvTest, ALineBeyondTheLimitEndsWithAnErrorNamingTheFile) {
    const struct {
        QByteArray content;
        bool tooLong;
    } cases[] = {
        {"W\tCampagne\nA\t" + QByteArray(14, '1') + "\n", false}, // 16 bytes, at the limit
        {"W\tCampagne\nA\t" + QByteArray(14, '1') + "\r\nB\t1", false},
        {"W\tCampagne\nA\t" + QByteArray(14, '1') + "\r", false},
        {"W\tCampagne\nA\t" + QByteArray(15, '1') + "\n", true},
        {"W\tCampagne\nA\t" + QByteArray(15, '1'), true},
        {"W\tCampagne\nA\t" + QByteArray(200, 'x'), true},
        {QByteArray(17, 'W') + "\nA\t1\n", true}, // the header too
        {"W\tAantal\n" + QByteArray(17, 'x') + "\n", true}, // in a list without quantities too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content.toStdString());
        const QString file = write(QStringLiteral("90x90 lijst %3.tsv"), c.content);
        for (qsizetype piece : {1, 7, 64}) {
            if (!c.tooLong) {
                EXPECT_NO_THROW(detail::parseTsvInPieces(file, piece, nullptr, 16));
                continue;
            }
            try {
                detail::parseTsvInPieces(file, piece, nullptr, 16);
                ADD_FAILURE() << "no error with pieces of " << piece;
            } catch (const QVException& e) {
                EXPECT_TRUE(e.message().contains(QStringLiteral("'%1' has a line longer than 16 bytes").arg(file)))
                    << e.what();
            }
        }
    }
    // The real limit: 64 MiB.
    QFile big(path(QStringLiteral("endless.tsv")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write("Winkel\tCampagne\n");
    const QByteArray block(1 << 20, 'z');
    for (int i = 0; i < 65; ++i) big.write(block);
    big.close();
    try {
        parseTsv(big.fileName());
        ADD_FAILURE() << "no error";
    } catch (const QVException& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("TSV file '%1' has a line longer than 64 MiB (from byte 16)").arg(big.fileName()));
    }
}

// The byte scanner against a plain line-and-cell reading of the same text,
// on random lists whose cells and breaks straddle its 16-byte blocks.
std::int64_t referenceNumber(const QString& cell) {
    static const QRegularExpression re(QStringLiteral("^([+-]?)(?:0[xX]([0-9a-fA-F]+)|([0-9]+))$"));
    const auto m = re.match(cell);
    if (!m.hasMatch()) return 0;
    bool ok = false;
    const bool hex = m.capturedLength(2) > 0;
    const qulonglong v = hex ? m.captured(2).toULongLong(&ok, 16) : m.captured(3).toULongLong(&ok, 10);
    const bool negative = m.captured(1) == QLatin1String("-");
    if (!ok || v > (negative ? 9223372036854775808ULL : 9223372036854775807ULL)) return 0;
    return negative ? std::int64_t(0 - v) : std::int64_t(v);
}

TsvTotals referenceParse(const QByteArray& bytes) {
    QStringList lines = QString::fromUtf8(bytes).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    if (lines.isEmpty()) return {};
    const QStringList header = lines.first().split(QLatin1Char('\t'));
    TsvTotals t;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList cells = lines[i].split(QLatin1Char('\t'));
        const QString first = cells.first().trimmed();
        if (first.isEmpty() || first.startsWith(QLatin1Char('@'))) continue;
        for (qsizetype c = 0; c < header.size() && c < cells.size(); ++c) {
            const QString h = header[c].trimmed();
            if (h == QLatin1String("Campagne")) t.campagne += referenceNumber(cells[c].trimmed());
            if (h == QLatin1String("Folder")) t.folder += referenceNumber(cells[c].trimmed());
        }
    }
    return t;
}

TEST_F(TsvTest, AgreesWithALineByLineReading) {
    QRandomGenerator rng(20240611);
    const char* cells[] = {"12", " 7 ", "-3", "+4", "0x1a", "abc", "", "  ", "1.5", "@x", "Caf\xC3\xA9",
                           "\xC2\xA0" "9", "123456789012", "lange omschrijving van een winkel met veel tekst"};
    const char* breaks[] = {"\n", "\r\n", "\r"};
    const char* headers[] = {"Winkel", "Campagne", "Folder", " Campagne", "Aantal"};
    for (int round = 0; round < 200; ++round) {
        QByteArray text;
        const int columns = 1 + int(rng.bounded(8));
        for (int c = 0; c < columns; ++c) text += QByteArray(c ? "\t" : "") + headers[rng.bounded(5)];
        const int rows = int(rng.bounded(30));
        for (int r = 0; r < rows; ++r) {
            text += breaks[rng.bounded(3)];
            const int n = int(rng.bounded(columns + 3));
            for (int c = 0; c < n; ++c) text += QByteArray(c ? "\t" : "") + cells[rng.bounded(14)];
        }
        if (rng.bounded(2)) text += breaks[rng.bounded(3)];
        SCOPED_TRACE(text.toStdString());
        const TsvTotals expected = referenceParse(text);
        EXPECT_EQ(parseTsvBytes(text, QStringLiteral("random.tsv")), expected);
        // Pieces that split lines, CR LF pairs and UTF-8 sequences anywhere.
        const QString file = write(QStringLiteral("random.tsv"), text);
        for (qsizetype piece : {1, 2, 3, 7, 64, 1 << 20}) {
            EXPECT_EQ(detail::parseTsvInPieces(file, piece), expected) << "pieces of " << piece;
        }
    }
}

// The README's reading of quotes and what it names, as plainly as it reads.
enum class Named {
    strayQuote, tabsAndBreaks, beginsWithTabOrBreak, unsure, joined, leftOut, moreCells, notWhole, otherName, noColumn
};

struct ModelRow {
    QList<QByteArray> cells;
    bool quotedTabOrBreak = false;
    // A quote in a cell that does not begin with one.
    bool plainQuote = false;
    // A quoted cell with a tab or a line break that is named only in a list
    // that is no clean export.
    bool unsureCell = false;
    bool firstQuoted = false;
    std::set<Named> named;
};

struct ModelResult {
    TsvTotals totals;
    std::set<Named> named;
};

// Edits (a character added, dropped or changed, two neighbours swapped) from
// a header name, case, surrounding blanks and invisible characters aside.
int editDistance(QString name, const QString& column) {
    for (const char16_t invisible : {u'\u00AD', u'\u200B', u'\u200C', u'\u200D', u'\u2060', u'\uFEFF'}) name.remove(QChar(invisible));
    const QString a = name.trimmed().toCaseFolded();
    const QString b = column.toCaseFolded();
    std::vector<std::vector<int>> d(size_t(a.size() + 1), std::vector<int>(size_t(b.size() + 1)));
    for (qsizetype i = 0; i <= a.size(); ++i) d[size_t(i)][0] = int(i);
    for (qsizetype j = 0; j <= b.size(); ++j) d[0][size_t(j)] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        for (qsizetype j = 1; j <= b.size(); ++j) {
            int& e = d[size_t(i)][size_t(j)];
            e = std::min({d[size_t(i - 1)][size_t(j)] + 1, d[size_t(i)][size_t(j - 1)] + 1,
                          d[size_t(i - 1)][size_t(j - 1)] + (a[i - 1] != b[j - 1])});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) e = std::min(e, d[size_t(i - 2)][size_t(j - 2)] + 1);
        }
    }
    return d[size_t(a.size())][size_t(b.size())];
}

QList<ModelRow> modelRows(const QByteArray& t) {
    QList<ModelRow> rows;
    if (t.isEmpty()) return rows;
    const auto isSeparator = [&](qsizetype i) { return i == t.size() || t[i] == '\t' || t[i] == '\n' || t[i] == '\r'; };
    ModelRow row;
    qsizetype i = 0;
    for (;;) {
        std::optional<qsizetype> close;
        if (i < t.size() && t[i] == '"') {
            // The first run of quotes of odd length holds the undoubled one, its last.
            for (qsizetype from = i + 1;;) {
                const qsizetype k = t.indexOf('"', from);
                if (k < 0) break;
                qsizetype r = k;
                while (r < t.size() && t[r] == '"') ++r;
                if ((r - k) % 2 == 0) {
                    from = r;
                    continue;
                }
                if (isSeparator(r)) close = r - 1;
                break;
            }
            if (!close) row.named.insert(Named::strayQuote);
        }
        if (close) {
            const QByteArray raw = t.mid(i + 1, *close - i - 1);
            const bool tab = raw.contains('\t');
            const bool lineBreak = raw.contains('\n') || raw.contains('\r');
            row.quotedTabOrBreak |= tab || lineBreak;
            // White space as the trim sees it, but for tabs and line breaks.
            const QString text = QString::fromUtf8(raw);
            const auto first = std::find_if(text.begin(), text.end(), [](QChar c) {
                return c == u'\t' || c == u'\n' || c == u'\r' || !(c.isSpace() || c == QChar(0xFEFF));
            });
            const bool beginsWithTabOrBreak =
                first != text.end() && (*first == u'\t' || *first == u'\n' || *first == u'\r');
            if (tab && lineBreak) {
                row.named.insert(Named::tabsAndBreaks);
            } else if (beginsWithTabOrBreak) {
                row.named.insert(Named::beginsWithTabOrBreak);
            } else if (tab || lineBreak) {
                row.unsureCell = true;
            }
            row.firstQuoted |= row.cells.isEmpty();
            row.cells << QByteArray(raw).replace("\"\"", "\"");
            i = *close + 1;
        } else {
            qsizetype j = i;
            while (!isSeparator(j)) ++j;
            row.cells << t.mid(i, j - i);
            row.plainQuote |= row.cells.last().contains('"');
            i = j;
        }
        if (i == t.size()) break;
        const char c = t[i++];
        if (c == '\t') continue;
        if (c == '\r' && i < t.size() && t[i] == '\n') ++i;
        rows << std::exchange(row, {});
        // A line break at the very end adds no line.
        if (i == t.size()) return rows;
    }
    rows << row;
    return rows;
}

ModelResult modelParse(const QByteArray& t) {
    const QList<ModelRow> rows = modelRows(t);
    ModelResult result;
    if (rows.isEmpty()) {
        result.named.insert(Named::noColumn);
        return result;
    }
    const ModelRow& header = rows.first();
    result.named = header.named;
    QList<QString> names;
    for (const QByteArray& cell : header.cells) names << QString::fromUtf8(cell).trimmed();
    const bool campagne = names.contains(QStringLiteral("Campagne"));
    const bool folder = names.contains(QStringLiteral("Folder"));
    const auto another = [](const QString& name, QLatin1String column) {
        return name != column && (name.contains(column, Qt::CaseInsensitive) || editDistance(name, column) <= 1);
    };
    for (const QString& name : names) {
        if ((!campagne && another(name, QLatin1String("Campagne"))) || (!folder && another(name, QLatin1String("Folder")))) {
            result.named.insert(Named::otherName);
        }
    }
    if (!campagne && !folder) {
        result.named.insert(Named::noColumn);
        return result;
    }
    // A clean export: every quote opens or lies inside a quoted cell, every
    // row but a blank one has the header's number of cells.
    bool clean = true;
    bool unsure = false;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const ModelRow& row = rows[r];
        const bool blank = row.cells.size() == 1 && QString::fromUtf8(row.cells.first()).trimmed().isEmpty();
        clean &= !row.plainQuote && !row.named.count(Named::strayQuote) &&
                 (r == 0 || blank || row.cells.size() == header.cells.size());
        unsure |= row.unsureCell;
    }
    if (!clean && unsure) result.named.insert(Named::unsure);
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const ModelRow& row = rows[r];
        result.named.insert(row.named.begin(), row.named.end());
        if (row.quotedTabOrBreak && row.cells.size() != header.cells.size()) result.named.insert(Named::joined);
        const QString first = QString::fromUtf8(row.cells.first()).trimmed();
        if (first.isEmpty() && row.firstQuoted) {
            for (qsizetype c = 1; c < row.cells.size() && c < names.size(); ++c) {
                const bool quantity = names[c] == QLatin1String("Campagne") || names[c] == QLatin1String("Folder");
                if (quantity && referenceNumber(QString::fromUtf8(row.cells[c]).trimmed()) != 0) result.named.insert(Named::leftOut);
            }
        }
        if (first.isEmpty() || first.startsWith(QLatin1Char('@'))) continue;
        for (qsizetype c = 0; c < row.cells.size(); ++c) {
            const QString cell = QString::fromUtf8(row.cells[c]).trimmed();
            if (c >= names.size()) {
                if (!cell.isEmpty()) result.named.insert(Named::moreCells);
                continue;
            }
            if (names[c] != QLatin1String("Campagne") && names[c] != QLatin1String("Folder")) continue;
            static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
            bool fits = false;
            cell.toLongLong(&fits, 10);
            if (cell.contains(QRegularExpression(QStringLiteral("[0-9]"))) && !(whole.match(cell).hasMatch() && fits)) {
                result.named.insert(Named::notWhole);
            }
            (names[c] == QLatin1String("Campagne") ? result.totals.campagne : result.totals.folder) += referenceNumber(cell);
        }
    }
    return result;
}

std::set<Named> namedIn(const QStringList& warnings) {
    const std::pair<const char*, Named> kinds[] = {
        {"a quote opens a cell", Named::strayQuote}, {"quotes open a cell", Named::strayQuote},
        {"hold tabs and line breaks", Named::tabsAndBreaks}, {"holds tabs and line breaks", Named::tabsAndBreaks},
        {"begin with a tab or line break", Named::beginsWithTabOrBreak},
        {"begins with a tab:", Named::beginsWithTabOrBreak}, {"begins with a line break:", Named::beginsWithTabOrBreak},
        {"the row is left out", Named::leftOut},
        {"rows are left out", Named::leftOut},
        {"rows of another length or stray quotes", Named::unsure},
        {"quoted tab or line break", Named::joined}, {"more cells than the header", Named::moreCells},
        {"not whole numbers", Named::notWhole}, {"is not a whole number", Named::notWhole},
        {"header cell", Named::otherName}, {"has no \"Campagne\" or \"Folder\" column", Named::noColumn},
    };
    std::set<Named> named;
    for (const QString& w : warnings) {
        const auto kind = std::find_if(std::begin(kinds), std::end(kinds),
                                       [&](const auto& k) { return w.contains(QLatin1String(k.first)); });
        if (kind == std::end(kinds)) {
            ADD_FAILURE() << "a warning of no known kind: " << w.toStdString();
            continue;
        }
        named.insert(kind->second);
    }
    return named;
}

// Random lists of quotes in every place a hand or a script puts them.
TEST_F(TsvTest, AgreesWithTheReadmesRulesForQuotes) {
    QRandomGenerator rng(20261215);
    // Lone quotes (ditto marks), trailing tabs and rows cut short among them.
    const char* tokens[] = {"\"", "\"\"", "\"x", "x\"", "\"a\tb\"", "\"a\nb\"", "7", "12", "\t", "\t", "\n", "\r\n", "@",
                            "\t\"\t", "\t\n", "\"\n", " \"", "\n\"\t", "\"\xC2\xA0", "\n\"\"\t", "\n\" \"\t"};
    const char* headers[] = {"Winkel", "Campagne", "Folder", "Opmerking", "\"Campagne\"", "\"x", "Campange", "Fodler"};
    const QString file = path(QStringLiteral("random.tsv"));
    for (int round = 0; round < 3000; ++round) {
        QByteArray text = rng.bounded(4) ? "Campagne" : headers[rng.bounded(8)];
        for (int c = int(rng.bounded(5)); c > 0; --c) text += QByteArray("\t") + headers[rng.bounded(8)];
        text += rng.bounded(2) ? "\n" : "\r\n";
        for (int n = int(rng.bounded(40)); n > 0; --n) text += tokens[rng.bounded(quint32(std::size(tokens)))];
        SCOPED_TRACE(text.toStdString());
        const ModelResult expected = modelParse(text);
        QStringList warnings;
        ASSERT_EQ(parseTsvBytes(text, file, &warnings), expected.totals);
        ASSERT_EQ(namedIn(warnings), expected.named) << warnings.join(QLatin1Char('\n')).toStdString();
        write(QStringLiteral("random.tsv"), text);
        for (qsizetype piece : {1, 3, 16}) {
            warnings.clear();
            ASSERT_EQ(detail::parseTsvInPieces(file, piece, &warnings), expected.totals) << "pieces of " << piece;
            ASSERT_EQ(namedIn(warnings), expected.named) << "pieces of " << piece;
        }
    }
}

// A long list is asked after each piece whether to go on, and stops at the
// first "no" with nothing counted.
TEST_F(TsvTest, AReadAskedToStopEndsAtThatPiece) {
    QByteArray text = "Campagne\n";
    while (text.size() < (5 << 20)) text += QByteArray("1\n").repeated(4096);
    const QString file = write(QStringLiteral("long.tsv"), text);
    const qint64 rows = text.count('\n') - 1;
    for (int answers : {0, 2}) {
        int asked = 0;
        const auto keepGoing = [&] { return asked++ < answers; };
        EXPECT_EQ(parseTsvAt(inputFiles({file}).constFirst(), nullptr, keepGoing), TsvTotals{}) << answers;
        EXPECT_EQ(asked, answers + 1);
    }
    int asked = 0;
    EXPECT_EQ(parseTsvAt(inputFiles({file}).constFirst(), nullptr, [&] { return ++asked > 0; }), (TsvTotals{rows, 0}));
    EXPECT_GE(asked, 5);
}

} // namespace
