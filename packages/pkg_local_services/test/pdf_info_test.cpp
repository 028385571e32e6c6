/*
 * Tests PdfInfo, the record parsed from pdfinfo's text, and PdfInfoReader, which builds the same
 * record from output fed in byte pieces. They pin the parsing rules: the count comes from the
 * Pages line, and the per-page lists reach only as far as the last page described. Size and box
 * lines count only with exactly seven words, and a whitespace run across a line end joins two
 * lines. A non-zero MediaBox origin logs a warning, and toJson writes a list once when all its
 * entries are equal.
 */
#include "pkg_local_services/src/vo/pdf_info.h"

#include "pkg_core/src/utils/logger.h"

#include <gtest/gtest.h>

namespace {

// Three A4 pages; page 2 is rotated 90 and every TrimBox is inset by 5 points.
const char* kThreePages = R"(Title:          demo
Pages:          3
Encrypted:      no
Page    1 size: 595.28 x 841.89 pts
Page    1 rot:  0
Page    1 MediaBox:     0.00     0.00   595.28   841.89
Page    1 CropBox:      0.00     0.00   595.28   841.89
Page    1 BleedBox:     0.00     0.00   595.28   841.89
Page    1 TrimBox:      5.00     5.00   590.28   836.89
Page    1 ArtBox:       0.00     0.00   595.28   841.89
Page    2 size: 595.28 x 841.89 pts
Page    2 rot:  90
Page    2 MediaBox:     0.00     0.00   595.28   841.89
Page    2 CropBox:      0.00     0.00   595.28   841.89
Page    2 BleedBox:     0.00     0.00   595.28   841.89
Page    2 TrimBox:      5.00     5.00   590.28   836.89
Page    2 ArtBox:       0.00     0.00   595.28   841.89
Page    3 size: 595.28 x 841.89 pts
Page    3 rot:  0
Page    3 MediaBox:     0.00     0.00   595.28   841.89
Page    3 CropBox:      0.00     0.00   595.28   841.89
Page    3 BleedBox:     0.00     0.00   595.28   841.89
Page    3 TrimBox:      5.00     5.00   590.28   836.89
Page    3 ArtBox:       0.00     0.00   595.28   841.89
File size:      1234 bytes
)";

// A4 in points as pdfinfo prints it.
const PdfRect kA4(0, 0, 595.28, 841.89);

// Collects the WARNING records of the "PdfInfo" logger while alive.
class PdfInfoWarnings {
public:
    PdfInfoWarnings()
        : m_id(Logger::addListener([this](const LogRecord& r) {
              if (r.loggerName == QLatin1String("PdfInfo") && r.level == LogLevel::WARNING) messages.append(r.message);
          })) {}
    ~PdfInfoWarnings() { Logger::removeListener(m_id); }
    QStringList messages;

private:
    int m_id;
};

} // namespace

TEST(PdfInfo, ThreePagesGiveThreeEntriesInEveryList) {
    const PdfInfo info{QString::fromUtf8(kThreePages)};
    EXPECT_EQ(info.pageCount, 3);
    for (const auto* list : {&info.pageSize, &info.mediaBox, &info.cropBox, &info.bleedBox, &info.trimBox, &info.artBox}) {
        EXPECT_EQ(list->size(), 3);
    }
    EXPECT_EQ(info.pageRotation, (QList<double>{0, 90, 0}));
    EXPECT_EQ(info.pageSize[1], kA4);
    EXPECT_EQ(info.mediaBox[2], kA4);
    EXPECT_EQ(info.trimBox[0], PdfRect(5, 5, 590.28, 836.89));
    EXPECT_FALSE(info.failure.has_value());
}

// "Page 1 size: W x H pts" and "Page 1 MediaBox: x y W H" are seven words each. An eighth word or
// a missing sixth one gives a zero rect. A word that is not a number reads as 0, so "wide" gives
// width 0 and "a b" gives origin 0,0.
TEST(PdfInfo, SizeAndBoxLinesNeedExactlySevenWords) {
    struct Case {
        const char* line;
        PdfRect size;
        PdfRect media;
    } cases[] = {
        {"Page 1 size: 595.28 x 841.89 pts", kA4, {}},
        {"Page 1 size: 595.28 x 841.89 pts (A4)", {}, {}},
        {"Page 1 MediaBox: 0.00 0.00 595.28 841.89", {}, kA4},
        {"Page    1 MediaBox:     0.00     0.00   595.28   841.89", {}, kA4},
        {"Page 1 MediaBox: 0.00 0.00 595.28", {}, {}},
        {"Page 1 MediaBox: a b 595.28 841.89", {}, PdfRect(0, 0, 595.28, 841.89)},
        {"Page 1 size: wide x 841.89 pts", PdfRect(0, 0, 0, 841.89), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The Pages line comes first, because without it no page lists are made.
        const PdfInfo info{QStringLiteral("Pages: 1\n") + QString::fromUtf8(c.line)};
        ASSERT_EQ(info.pageSize.size(), 1);
        EXPECT_EQ(info.pageSize[0], c.size);
        EXPECT_EQ(info.mediaBox[0], c.media);
    }
}

TEST(PdfInfo, NoPagesLineGivesZeroPagesWhateverPageLinesItHolds) {
    const PdfInfo info{QStringLiteral("Page 1 size: 595.28 x 841.89 pts\nPage 1 rot: 0\n")};
    EXPECT_EQ(info.pageCount, 0);
    EXPECT_TRUE(info.pageSize.isEmpty());
    EXPECT_TRUE(info.pageRotation.isEmpty());
    EXPECT_TRUE(info.mediaBox.isEmpty());
}

TEST(PdfInfo, UnreadablePageCountAndNoDataGiveTheZeroRecord) {
    // An unreadable count gives zero pages, and the rotation line is then ignored.
    EXPECT_EQ(PdfInfo(QStringLiteral("Pages: many\nPage 1 rot: 0")).pageCount, 0);
    EXPECT_EQ(PdfInfo(QString()).pageCount, 0);
    EXPECT_EQ(PdfInfo(std::nullopt).pageCount, 0);
    EXPECT_EQ(PdfInfo::zero().pageCount, 0);
    EXPECT_TRUE(PdfInfo::zero().artBox.isEmpty());
    EXPECT_FALSE(PdfInfo::zero().failure.has_value());
}

TEST(PdfInfo, LineEndingInWhiteSpaceJoinsTheNextLine) {
    // "rot: 90  \n" collapses into one blank, so page 1's rotation line swallows its size line.
    const PdfInfo info{QStringLiteral("Pages: 1\nPage 1 rot: 90  \nPage 1 size: 100 x 200 pts\n")};
    ASSERT_EQ(info.pageCount, 1);
    EXPECT_EQ(info.pageSize[0], PdfRect());
    EXPECT_EQ(info.pageRotation[0], 0.0); // "pts" is not a number
}

TEST(PdfInfo, PageWithoutLinesGetsZeroEntries) {
    // The count says 4, but the last page described is 3, so there are three entries and page 2
    // gets zeros.
    const PdfInfo info{QStringLiteral("Pages: 4\nPage 1 rot: 180\nPage 3 rot: 90\n")};
    EXPECT_EQ(info.pageRotation, (QList<double>{180, 0, 90}));
    EXPECT_EQ(info.mediaBox, (QList<PdfRect>{PdfRect(), PdfRect(), PdfRect()}));
}

TEST(PdfInfo, NonZeroOriginIsLoggedPerPage) {
    PdfInfoWarnings warnings;
    // Only page 1 warns; the origin prints with one decimal and is kept in the box unchanged.
    const PdfInfo info{QStringLiteral("Pages: 2\nPage 1 MediaBox: 10 20 200 300\nPage 2 MediaBox: 0 0 200 300\n")};
    EXPECT_EQ(warnings.messages, QStringList{QStringLiteral("Non-zero pdf origin: x: 10.0, y: 20.0")});
    EXPECT_EQ(info.mediaBox[0], PdfRect(10, 20, 200, 300));
}

TEST(PdfInfo, ToJsonWritesEqualListsOnce) {
    const PdfInfo info{QString::fromUtf8(kThreePages)};
    // Keys keep this fixed order. pageSize and trimBox are equal on all three pages and are
    // written once, while pageRotation differs and keeps all three.
    const auto json = info.toJson();
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"pageCount", "pageSize", "pageRotation", "mediaBox", "cropBox",
                                              "bleedBox", "trimBox", "artBox"}));
    EXPECT_EQ(json["pageCount"], 3);
    ASSERT_EQ(json["pageSize"].size(), 1u);
    EXPECT_EQ(json["pageSize"][0], kA4.toJson());
    EXPECT_EQ(json["pageRotation"].dump(), "[0,90,0]");
    EXPECT_EQ(json["trimBox"].size(), 1u);
    EXPECT_EQ(PdfInfo::zero().toJson().dump(),
              R"({"pageCount":0,"pageSize":[],"pageRotation":[],"mediaBox":[],"cropBox":[],"bleedBox":[],"trimBox":[],"artBox":[]})");
}

TEST(PdfInfo, AClaimedPageCountWithoutPageLinesAllocatesNothing) {
    // A damaged file can make the tool claim an absurd page count; the count is
    // kept, but entries stop at the last page described within the range asked.
    const PdfInfo info{QStringLiteral("Pages: 9000000000000000000\nPage 1 rot: 90\nPage 3 rot: 0\nPage 5000000000 rot: 0\n")};
    EXPECT_EQ(info.pageCount, 9000000000000000000LL);
    EXPECT_EQ(info.pageRotation, (QList<double>{90, 0, 0}));
    EXPECT_EQ(info.mediaBox.size(), 3);
}

// Fed piece by piece, split anywhere (inside a line, a blank run or a UTF-8
// character), the reader makes the record the whole output makes.
TEST(PdfInfo, ReaderFedInPiecesMakesTheSameRecord) {
    // The cases cover non-ASCII text split inside a character, trailing blanks, signed, exponent
    // and leading-zero numbers, a size line before the Pages line, "Page 02", CRLF ends and
    // leading whitespace.
    const QString outputs[] = {
        QString::fromUtf8(kThreePages),
        QStringLiteral("Title:          \u00e9t\u00e9 \u20ac\nPages: 2\nPage 1 size: 10 x 20 pts   \nPage 2 MediaBox: 1 2 3 4\n"),
        QStringLiteral("Pages: 1\nPage 1 MediaBox: -0.5 1e2 +3 0595.280\nPage 1 size: 1234567890.1234567 x 5. pts\n"),
        QStringLiteral("Page 1 size: 1 x 1 pts\nPages: 2\nPage 2 rot: 90\nPage 02 rot: 180\nPage 3 rot: 270\n\n"),
        QStringLiteral("  \n\tPages: 1\r\nPage 1 rot: 90\n"),
    };
    for (const QString& output : outputs) {
        const PdfInfo whole{output};
        const QByteArray bytes = output.toLocal8Bit();
        // Pieces of 1, 2 and 7 bytes split lines, blank runs and characters; the last size feeds
        // everything at once.
        for (const qsizetype piece : {qsizetype(1), qsizetype(2), qsizetype(7), bytes.size()}) {
            PdfInfoReader reader;
            // The last piece is cut to what is left, so the byte count need not be a multiple of
            // the piece size.
            for (qsizetype at = 0; at < bytes.size(); at += piece) reader.feed(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)));
            const PdfInfo fed = reader.finish();
            EXPECT_EQ(fed.toJson(), whole.toJson()) << output.toStdString() << " in pieces of " << piece;
            EXPECT_EQ(fed.pageSize, whole.pageSize);
            EXPECT_EQ(fed.pageRotation, whole.pageRotation);
        }
    }
    // The trailing blanks join page 1's size line with the next line, so page 1 gets a zero size
    // and no page 2 is described.
    EXPECT_EQ(PdfInfo(outputs[1]).pageSize, QList<PdfRect>{PdfRect()});
    // Page 2 keeps 90 from "Page 2", and page 3 lies beyond the count of 2 and adds nothing.
    EXPECT_EQ(PdfInfo(outputs[3]).pageRotation, (QList<double>{0, 90}));
    // Numbers in any form the reading takes.
    EXPECT_EQ(PdfInfo(outputs[2]).mediaBox, QList<PdfRect>{PdfRect(-0.5, 100, 3, 595.28)});
    // "5." reads as 5, and the large width keeps all the digits a double holds.
    EXPECT_EQ(PdfInfo(outputs[2]).pageSize, QList<PdfRect>{PdfRect(0, 0, 1234567890.1234567, 5)});
}

// A line without end (output that is not the tool's) is not held whole.
TEST(PdfInfo, ReaderDropsAnEndlessLine) {
    PdfInfoReader reader;
    reader.feed(QByteArrayView("Pages: 1\nPage 1 rot: 90\nPage "));
    const QByteArray chunk(1024 * 1024, 'x');
    // Four MiB with no newline continues the open "Page " line.
    for (int i = 0; i < 4; ++i) reader.feed(chunk);
    reader.feed(QByteArrayView(" a b c\nPage 1 size: 5 x 6 pts"));
    const PdfInfo info = reader.finish();
    // The oversized line is dropped, and the lines before and after it still parse; the last size
    // line has no newline and is read by finish().
    EXPECT_EQ(info.pageCount, 1);
    EXPECT_EQ(info.pageRotation, QList<double>{90});
    EXPECT_EQ(info.pageSize, QList<PdfRect>{PdfRect(0, 0, 5, 6)});
}
