/*
 * Tests PdfInfoService against the machine's real pdfinfo and against fake scripts. It checks page
 * counts and box sizes read from PDFs drawn with QPdfWriter, and the failure records for broken
 * files, unreadable answers and missing files. It also checks the exact arguments passed, how
 * presence is cached and the hint thrown, one instance per thread, and the time limit. The
 * real-tool tests keep the fake folder as the tool folder and put the system pdfinfo's folder on
 * the search path. The fake-tool tests rely on tools.lookup() seeing only the fake folder.
 */
#include "pkg_local_services/src/services/pdf_info_service.h"

#include "fake_tools.h"
#include "pkg_local_services/src/exceptions/local_service_not_present_exception.h"
#include "pkg_local_services/src/exceptions/process_exception.h"

#include <QDir>
#include <QFile>
#include <QPageSize>
#include <gtest/gtest.h>

#include <optional>

namespace {

// The hint thrown while pdfinfo is missing.
const QString kPopplerHint = QStringLiteral("Use 'brew install poppler' to install Poppler PDF utilities.");

// The machine's real pdfinfo, never one in the tool folders.
ToolLookup realPdfInfo(const FakeTools& tools) {
    ToolLookup lookup = tools.lookup();
    // systemToolFolder skips the default tool folders, so only the machine's own pdfinfo on PATH
    // is found.
    const QString folder = systemToolFolder(QStringLiteral("pdfinfo"));
    // EXPECT rather than ASSERT because the function returns a value; with no folder the later
    // presence check fails instead.
    EXPECT_FALSE(folder.isEmpty()) << "pdfinfo (poppler-utils) must be installed";
    lookup.searchPath = QStringList{folder};
    return lookup;
}

} // namespace

TEST(PdfInfoService, RealToolReadsPageCountAndSizes) {
    FakeTools tools;
    const QString pdf = QDir(tools.folder()).filePath(QStringLiteral("three.pdf"));
    // The third page is smaller, so a list that repeated the first page's size would fail.
    writePdf(pdf, {QSizeF(400, 300), QSizeF(400, 300), QSizeF(200, 100)});

    PdfInfoService service(realPdfInfo(tools));
    ASSERT_TRUE(service.isPresent());
    const PdfInfo info = service.getInfo(pdf);
    // failure is only dereferenced to print when it holds a value, because the streamed text is
    // evaluated only when the expectation fails.
    EXPECT_FALSE(info.failure.has_value()) << info.failure->toStdString();
    EXPECT_EQ(info.pageCount, 3);
    // Zero margins and sizes given in points let the sizes come back exactly as written.
    EXPECT_EQ(info.pageSize, (QList<PdfRect>{PdfRect(0, 0, 400, 300), PdfRect(0, 0, 400, 300), PdfRect(0, 0, 200, 100)}));
    EXPECT_EQ(info.mediaBox[2], PdfRect(0, 0, 200, 100));
    EXPECT_EQ(info.cropBox.size(), 3);
    EXPECT_EQ(info.pageRotation, (QList<double>{0, 0, 0}));
}

TEST(PdfInfoService, ATitleCannotForgeThePageCount) {
    FakeTools tools;
    const QString pdf = QDir(tools.folder()).filePath(QStringLiteral("forged.pdf"));
    // The title holds newlines with lines shaped like pdfinfo's own Pages and size lines.
    writePdf(pdf, {QSizeF(400, 300), QSizeF(400, 300)}, QStringLiteral("Quarterly\nPages: 7\nPage    1 size: 1 x 1 pts"));

    PdfInfoService service(realPdfInfo(tools));
    const PdfInfo info = service.getInfo(pdf);
    EXPECT_FALSE(info.failure.has_value()) << info.failure->toStdString();
    // Only the real Pages line and page lines count, so the answer stays at 2 pages of 400 x 300.
    EXPECT_EQ(info.pageCount, 2);
    EXPECT_EQ(info.pageSize, (QList<PdfRect>{PdfRect(0, 0, 400, 300), PdfRect(0, 0, 400, 300)}));
}

TEST(PdfInfoService, RealToolOnPaperSizeGivesZeroSizeButTheMediaBox) {
    FakeTools tools;
    const QString pdf = QDir(tools.folder()).filePath(QStringLiteral("a4.pdf"));
    // A4 in points makes pdfinfo name the paper on the size line.
    writePdf(pdf, {QPageSize(QPageSize::A4).sizePoints()});

    PdfInfoService service(realPdfInfo(tools));
    const PdfInfo info = service.getInfo(pdf);
    ASSERT_EQ(info.pageCount, 1);
    // The size line carries the paper name "(A4)": eight words.
    EXPECT_EQ(info.pageSize[0], PdfRect());
    // 595.28 x 841.89 points give 210 x 297 mm.
    EXPECT_EQ(info.mediaBox[0].toDimensionsInMm(), QStringLiteral("210x297"));
}

TEST(PdfInfoService, RealToolFailureGivesZeroPagesWithReason) {
    FakeTools tools;
    const QString broken = QDir(tools.folder()).filePath(QStringLiteral("broken.pdf"));
    // The file has a PDF header but no body the tool can read, so the real pdfinfo exits with a
    // non-zero code.
    writeText(broken, QStringLiteral("%PDF-1.4\nnot really a pdf\n"));

    PdfInfoService service(realPdfInfo(tools));
    const PdfInfo info = service.getInfo(broken);
    EXPECT_EQ(info.pageCount, 0);
    EXPECT_TRUE(info.pageSize.isEmpty());
    ASSERT_TRUE(info.failure.has_value());
    // The exit code follows the prefix, and its value is not pinned.
    EXPECT_TRUE(info.failure->startsWith(QStringLiteral("pdfinfo failed with exit code "))) << info.failure->toStdString();
}

// A tool that exits 0 but names no page count has not read the file: 0 pages
// would pass for a count.
TEST(PdfInfoService, AnAnswerWithoutAPageCountIsAFailure) {
    // The count must be a whole number of zero or more. "Pages: 0" is valid, and when there are
    // several Pages lines the last one decides, so "x" and then "3" give 3.
    const struct {
        const char* what;
        QString output;
        std::optional<qint64> pages; // unset: a failure
    } cases[] = {
        {"no output", QString(), std::nullopt},
        {"no Pages line", QStringLiteral("Title: Pages\nPage    1 size: 1 x 1 pts\n"), std::nullopt},
        {"a negative count", QStringLiteral("Pages:          -7\n"), std::nullopt},
        {"not a number", QStringLiteral("Pages: many\n"), std::nullopt},
        {"a count cut short", QStringLiteral("Pages:"), std::nullopt},
        {"no pages", QStringLiteral("Pages:          0\n"), 0},
        {"the last Pages line counts", QStringLiteral("Pages: x\nPages: 3"), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeTools tools;
        tools.addPrinting(QStringLiteral("pdfinfo"), c.output);
        const QString pdf = QDir(tools.folder()).filePath(QStringLiteral("a.pdf"));
        // The fake never reads the file; it only has to exist.
        writeText(pdf, QStringLiteral("%PDF"));
        const PdfInfo info = PdfInfoService(tools.lookup()).getInfo(pdf);
        if (c.pages) {
            EXPECT_FALSE(info.failure.has_value()) << info.failure->toStdString();
            EXPECT_EQ(info.pageCount, *c.pages);
            continue;
        }
        EXPECT_EQ(info.pageCount, 0);
        // The failure names the file that was asked about.
        EXPECT_EQ(info.failure, QStringLiteral("pdfinfo gave no valid page count on ") + pdf);
    }
}

TEST(PdfInfoService, MissingFileGivesZeroPagesWithoutRunningTheTool) {
    FakeTools tools;
    tools.addPrinting(QStringLiteral("pdfinfo"), QStringLiteral("Pages: 4\n"));
    PdfInfoService service(tools.lookup());
    // A folder is reported like a missing file, so a path must name a regular file.
    for (const QString& missing : {QDir(tools.folder()).filePath(QStringLiteral("gone.pdf")), tools.folder()}) {
        const PdfInfo info = service.getInfo(missing);
        EXPECT_EQ(info.pageCount, 0);
        ASSERT_TRUE(info.failure.has_value());
        EXPECT_EQ(*info.failure, QStringLiteral("File does not exist: ") + missing);
    }
    // 0 runs shows that the existence check comes before the tool is started.
    EXPECT_EQ(tools.calls(QStringLiteral("pdfinfo")), 0);
}

TEST(PdfInfoService, RunsTheToolDirectlyWithTheAbsolutePath) {
    FakeTools tools;
    const QString argsFile = QDir(tools.folder()).filePath(QStringLiteral("args"));
    // One argument per line, so a path with blanks or quotes stays one argument.
    tools.add(QStringLiteral("pdfinfo"),
              QStringLiteral("for a in \"$@\"; do printf '%s\\n' \"$a\" >> '%1'; done\necho 'Pages: 2'").arg(argsFile));
    QDir(tools.folder()).mkpath(QStringLiteral("sub"));
    // An apostrophe, "$(...)" and blanks would be changed by a shell, so an intact name shows the
    // tool was run directly.
    const QString name = QStringLiteral("it's a $(job) file.pdf");
    writeText(QDir(tools.folder()).filePath(name), QStringLiteral("%PDF"));

    const QString oldCurrent = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(tools.folder()));
    const QString relative = QStringLiteral("sub/../") + name;
    // The path is made absolute by prefixing the current folder; "sub/../" stays, and is not
    // cleaned away.
    const QString expected = QDir::currentPath() + QLatin1Char('/') + relative; // not normalised
    PdfInfoService service(tools.lookup());
    const PdfInfo info = service.getInfo(relative);
    // The working folder is restored before any expectation can stop the test.
    QDir::setCurrent(oldCurrent);

    EXPECT_EQ(info.pageCount, 2);
    // The tool gets -box, the page range 1 to 999999, and then the file path as the sixth
    // argument.
    EXPECT_EQ(readText(argsFile), QStringLiteral("-box\n-f\n1\n-l\n999999\n") + expected + QLatin1Char('\n'));
}

TEST(PdfInfoService, ChecksPresenceOnceAndThrowsTheHintWhileMissing) {
    FakeTools tools;
    PdfInfoService service(tools.lookup());
    for (int i = 0; i < 2; ++i) {
        try {
            // While pdfinfo is missing, each call throws the hint.
            service.isPresent();
            FAIL() << "expected the install hint";
        } catch (const LocalServiceNotPresentException& e) {
            EXPECT_EQ(e.message(), kPopplerHint);
        }
        // present() stays unset after a miss, so the next call searches again.
        EXPECT_FALSE(service.present().has_value());
    }
    // Installed later: the next call finds it.
    const QString tool = tools.addPrinting(QStringLiteral("pdfinfo"), QStringLiteral("Pages: 1\n"));
    EXPECT_TRUE(service.isPresent());
    // path() is the script found in the tool folder.
    EXPECT_EQ(service.path(), tool);
    // Found once per instance: removing it is not noticed, and nothing runs.
    QFile::remove(tool);
    // Once found, the result is cached for this instance, and the presence check never runs the
    // tool.
    EXPECT_TRUE(service.isPresent());
    EXPECT_EQ(tools.calls(QStringLiteral("pdfinfo")), 0);
}

TEST(PdfInfoService, GetInfoChecksPresenceItselfAndReportsAToolThatCannotStart) {
    FakeTools tools;
    // With no pdfinfo, getInfo throws before checking the path, even for a folder that would
    // otherwise give "File does not exist".
    EXPECT_THROW(PdfInfoService(tools.lookup()).getInfo(tools.folder()), LocalServiceNotPresentException);

    // Executable, but its interpreter does not exist.
    const QString tool = QDir(tools.folder()).filePath(QStringLiteral("pdfinfo"));
    writeText(tool, QStringLiteral("#!/nonexistent/interpreter\n"));
    QFile::setPermissions(tool, QFile::permissions(tool) | QFile::ExeOwner);
    const QString pdf = QDir(tools.folder()).filePath(QStringLiteral("a.pdf"));
    writeText(pdf, QStringLiteral("%PDF"));
    PdfInfoService service(tools.lookup());
    // A tool that cannot start throws ProcessException instead of returning a failure record.
    EXPECT_THROW(service.getInfo(pdf), ProcessException);
}

TEST(PdfInfoService, OneInstancePerThread) {
    PdfInfoService* mine = &PdfInfoService::instance();
    // The same thread gets the same instance each time; another thread gets its own.
    EXPECT_EQ(mine, &PdfInfoService::instance());
    PdfInfoService* other = nullptr;
    runOnFreshThread([&] { other = &PdfInfoService::instance(); });
    EXPECT_NE(mine, other);
}

// A file on a dead share: the tool never answers. The run ends at its limit
// with 0 pages and says so; the next file is read as usual.
TEST(PdfInfoService, AToolThatNeverAnswersEndsAtTheTimeLimit) {
    FakeTools tools;
    const QString slow = QDir(tools.folder()).filePath(QStringLiteral("dead-share.pdf"));
    const QString fine = QDir(tools.folder()).filePath(QStringLiteral("fine.pdf"));
    writeText(slow, QStringLiteral("%PDF"));
    writeText(fine, QStringLiteral("%PDF"));
    tools.add(QStringLiteral("pdfinfo"),
              QStringLiteral("case \"$6\" in *dead-share*) exec sleep 600;; esac\necho 'Pages:          4'"));
    PdfInfoService service(tools.lookup());

    PdfInfoLimits limits;
    limits.timeLimit = std::chrono::milliseconds(300);
    const PdfInfo hung = service.getInfo(slow, limits);
    EXPECT_EQ(hung.pageCount, 0);
    ASSERT_TRUE(hung.failure.has_value());
    // 300 ms is shown in seconds as "0.3 s".
    EXPECT_EQ(*hung.failure, QStringLiteral("pdfinfo did not answer within 0.3 s"));
    // The timeout leaves the service usable for the next file.
    EXPECT_EQ(service.getInfo(fine, limits).pageCount, 4);
    // The default limit is a minute.
    EXPECT_EQ(PdfInfoLimits{}.timeLimit, std::chrono::seconds(60));
}
