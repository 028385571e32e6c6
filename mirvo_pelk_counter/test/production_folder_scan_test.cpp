/*
 * Tests the production-folder scan. scanProductionFolder walks a folder tree and returns its TSV
 * lists, impo PDFs and offset PDFs as sorted lists of InputFile, together with the report file
 * named after the folder and notes on entries that were left out or counted once. Each test builds
 * its tree under "Week 12" in the fixture's temporary folder with empty files, links, pipes and
 * byte-named entries. It then compares the shown names, the raw byte paths and the note texts.
 * escapedPath and productionReportFile are also tested on their own.
 */
#include "mirvo_pelk_counter/src/process/production_folder_scan.h"

#include "test_files.h"

#include "pkg_core/src/exceptions/file_system_exception.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <ostream>

#include <gtest/gtest.h>

// GoogleTest calls these overloads to print values in failure messages; without them it would
// print raw bytes of the objects.
void PrintTo(const InputFile& file, std::ostream* os) { *os << file.shown.toStdString(); }

void PrintTo(const ScanNote& note, std::ostream* os) {
    *os << note.text.toStdString();
}

namespace {

// Unlike the escaped shown names, the raw byte paths identify a file whose name is not UTF-8.
QList<QByteArray> paths(const QList<InputFile>& files) {
    QList<QByteArray> out;
    for (const InputFile& f : files) out << f.path;
    return out;
}

class ProductionFolderScanTest : public TempFolderTest {
protected:
    // The production folder "Week 12" inside the temporary folder.
    QString folder() const { return path(QStringLiteral("Week 12")); }
    QString in(const QString& relative) const { return folder() + QLatin1Char('/') + relative; }
    // The path is built from bytes rather than QString, so the tests can make names that are not
    // valid UTF-8.
    QByteArray inBytes(const QByteArray& relative) const { return QFile::encodeName(folder()) + '/' + relative; }

    // Creates an empty file and any missing parent folders. A failed ASSERT here only leaves this
    // helper, not the calling test.
    void touch(const QString& relative) {
        const QString p = in(relative);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(p).absolutePath()));
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << p.toStdString();
    }

    QStringList absolute(const QStringList& relative) const {
        QStringList out;
        for (const QString& r : relative) out << in(r);
        return out;
    }
};

// The tree mixes what counts with what must not. The extension's case varies. A hidden file, files
// under a hidden folder, a backup name and names that are just "tsv" or "pdf" are all left out.
// "Offset/90x90 impo.pdf" lands only among the offset files, though its name also says impo.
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
    // The report "Week 12.md" lies in the tree but appears in no list; it is only returned as the
    // report file.
    EXPECT_EQ(got.file, folder() + QStringLiteral("/Week 12.md"));
    // Case-insensitive order of relative paths; equal when folded, the exact order ("A" before "a").
    EXPECT_EQ(shownNames(got.tsvFiles), absolute({"lists/A 130x78.TSV", "lists/a 130x78.tsv", "lists/b 90x90.tsv",
                                      "Verdeling 210x297.Tsv"}));
    // " " sorts before "/".
    EXPECT_EQ(shownNames(got.impoFiles), absolute({"Impo 148x210.pdf", "impo/130x78 EZ.pdf", "impo/90x90 500x printen.pdf",
                                       "IMPO/zz.pdf"}));
    // Offset files also sort by folded path, "drukwerk" before "Offset". Likewise "IMPO/zz.pdf"
    // comes last among the impo files, though capitals sort first by bytes.
    EXPECT_EQ(shownNames(got.offsetFiles), absolute({"drukwerk/210x297 OFFSET 2x drukken.PDF", "Offset/90x90 impo.pdf"}));
    EXPECT_TRUE(got.notes.empty());
}

TEST_F(ProductionFolderScanTest, RepeatsItsAnswerAndTakesTheFolderWithATrailingSlash) {
    for (const QString& t : {QStringLiteral("z.tsv"), QStringLiteral("Y.tsv"), QStringLiteral("x/impo.pdf")}) touch(t);
    const ProductionFolderInputs first = scanProductionFolder(folder());
    // The whole result is compared, so the trailing slash must change no field of it.
    EXPECT_EQ(scanProductionFolder(folder() + QLatin1Char('/')), first);
    EXPECT_EQ(shownNames(first.tsvFiles), absolute({"Y.tsv", "z.tsv"}));
}

// productionReportFile gives <folder>/<folder name>.md only for an existing folder. A missing
// path, a plain file and the root, which has no name, give an empty string.
TEST_F(ProductionFolderScanTest, TheReportIsNamedAfterAnExistingFolder) {
    ASSERT_TRUE(QDir().mkpath(folder()));
    EXPECT_EQ(productionReportFile(folder()), folder() + QStringLiteral("/Week 12.md"));
    const ProductionFolderInputs got = scanProductionFolder(folder());
    ProductionFolderInputs empty;
    empty.file = folder() + QStringLiteral("/Week 12.md");
    EXPECT_EQ(got, empty);

    EXPECT_EQ(productionReportFile(path(QStringLiteral("gone"))), QString());
    EXPECT_EQ(productionReportFile(write(QStringLiteral("a file"), "x")), QString());
    EXPECT_EQ(productionReportFile(QStringLiteral("/")), QString());
    // A folder gone by the time the job scans it: a one-line error naming it.
    try {
        scanProductionFolder(path(QStringLiteral("gone")));
        ADD_FAILURE() << "no error";
    } catch (const FileSystemException& e) {
        EXPECT_TRUE(e.message().contains(path(QStringLiteral("gone")))) << e.what();
        // This error is expected to carry no stack trace, unlike the OverflowException thrown by
        // the page count.
        EXPECT_TRUE(e.stackTrace().isEmpty());
    }
}

// What a real folder holds beside plain lists. Each case is built in a fresh
// production folder that also holds "own 90x90.tsv"; the list it should
// yield and the notes it should give.
TEST_F(ProductionFolderScanTest, OnlyRegularFilesCountOnceAndWhatIsLeftOutIsNamed) {
    // Each case holds a name, the steps that add to the fresh folder, the lists expected relative
    // to the folder, and the exact notes in order.
    struct Case {
        const char* name;
        std::function<void()> build;
        QStringList tsv;
        std::vector<ScanNote> notes;
    };
    const QString outside = path(QStringLiteral("outside"));
    ASSERT_TRUE(QDir().mkpath(outside));
    write(QStringLiteral("outside/shared 130x78.tsv"), "Campagne\n1\n");
    ASSERT_TRUE(QDir().mkpath(outside + QStringLiteral("/lists")));
    write(QStringLiteral("outside/lists/hidden behind a link.tsv"), "Campagne\n1\n");
    const QString pipe = path(QStringLiteral("outside/pipe"));
    // A real named pipe outside the folder, used as the target of the pipe links; opening it for
    // reading would block while no writer exists.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    auto link = [this](const QString& target, const QString& relative) {
        ASSERT_TRUE(QFile::link(target, in(relative))) << relative.toStdString();
    };
    // Notes are indented by two spaces and end with the entry's absolute path. A broken link's
    // reason carries the system's error text in parentheses.
    auto warning = [this](const QString& reason, const QString& relative) {
        return ScanNote{QStringLiteral("  Not counted, %1: %2").arg(reason, in(relative))};
    };
    const QString own = QStringLiteral("own 90x90.tsv");
    // A note for a second name gives the file that was kept first, then the name that was not
    // counted.
    auto again = [&](const QString& relative) {
        return ScanNote{QStringLiteral("  Counted once, same file as %1: %2").arg(in(own), in(relative))};
    };
    const std::vector<Case> cases{
        {"a link to a named pipe, by a list's name (reading it would wait forever)",
         [&] { link(pipe, QStringLiteral("pipe 90x90.tsv")); }, {own},
         {warning(QStringLiteral("link to a named pipe"), QStringLiteral("pipe 90x90.tsv"))}},
        {"a named pipe itself",
         [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(in(QStringLiteral("fifo.tsv"))).constData(), 0600), 0); },
         {own}, {warning(QStringLiteral("a named pipe"), QStringLiteral("fifo.tsv"))}},
        {"a link to a device (reading it would never end)",
         [&] { link(QStringLiteral("/dev/zero"), QStringLiteral("impo/zero 130x78.pdf")); }, {own},
         {warning(QStringLiteral("link to a device"), QStringLiteral("impo/zero 130x78.pdf"))}},
        {"a link to a folder, whatever its name: its lists would go uncounted",
         [&] { link(outside + QStringLiteral("/lists"), QStringLiteral("lijsten")); }, {own},
         {warning(QStringLiteral("link to a folder, its files are not counted"), QStringLiteral("lijsten"))}},
        {"links to a listed file, before and after it in order: the file counts once, by its own name",
         [&] {
             // Both "0 link" and "1 link" sort before "own". "sub/zz.tsv", a relative link that
             // resolves to the same file, sorts after it. In every order the file is kept under
             // its own name.
             link(in(own), QStringLiteral("0 link 130x78.tsv"));
             link(in(own), QStringLiteral("1 link.tsv"));
             link(QStringLiteral("../") + own, QStringLiteral("sub/zz.tsv"));
         },
         {own}, {again(QStringLiteral("0 link 130x78.tsv")), again(QStringLiteral("1 link.tsv")),
                 again(QStringLiteral("sub/zz.tsv"))}},
        {"a link to a list outside the folder counts, under the link's name",
         [&] { link(outside + QStringLiteral("/shared 130x78.tsv"), QStringLiteral("shared.tsv")); },
         {own, QStringLiteral("shared.tsv")}, {}},
        {"a broken link by a list's name",
         [&] { link(path(QStringLiteral("nowhere.tsv")), QStringLiteral("gone.tsv")); }, {own},
         {warning(QStringLiteral("broken link (No such file or directory)"), QStringLiteral("gone.tsv"))}},
        {"links by other names and a pipe by another name are left alone",
         [&] {
             link(pipe, QStringLiteral("notes.txt"));
             link(path(QStringLiteral("nowhere")), QStringLiteral("old"));
         },
         {own}, {}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder that holds only the own list and the empty impo
        // and sub folders, so entries and notes from one case cannot reach the next.
        QDir(folder()).removeRecursively();
        touch(own);
        ASSERT_TRUE(QDir().mkpath(in(QStringLiteral("impo"))));
        ASSERT_TRUE(QDir().mkpath(in(QStringLiteral("sub"))));
        c.build();
        const ProductionFolderInputs got = scanProductionFolder(folder());
        EXPECT_EQ(shownNames(got.tsvFiles), absolute(c.tsv));
        // No case may add an impo file, not even the device link with a PDF name under impo.
        EXPECT_TRUE(got.impoFiles.isEmpty());
        ASSERT_EQ(got.notes.size(), c.notes.size());
        for (size_t i = 0; i < c.notes.size(); ++i) {
            EXPECT_EQ(got.notes[i].text, c.notes[i].text);
        }
    }
}

TEST_F(ProductionFolderScanTest, NamesThatAreNotUtf8AreTakenByTheirBytesAndShownEscaped) {
    touch(QStringLiteral("own 90x90.tsv"));
    // "été" in Latin-1, as an old share or archive hands it over.
    const QByteArray latin1 = "\xE9t\xE9";
    auto make = [](const QByteArray& p) {
        const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0) << p.toStdString();
        ::close(fd);
    };
    make(inBytes(latin1 + " 130x78.tsv"));
    make(inBytes("impo " + latin1 + ".pdf"));
    make(inBytes(latin1 + " notes.txt")); // no list by its name: nothing to say
    ASSERT_EQ(::mkdir(inBytes("map " + latin1).constData(), 0755), 0);
    make(inBytes("map " + latin1 + "/inside.tsv"));
    // A second name of a file named in Latin-1.
    ASSERT_EQ(::symlink(latin1 + " 130x78.tsv", inBytes("zz link.tsv").constData()), 0);
    // Qt cannot name these to remove them; the bytes can.
    const std::shared_ptr<void> cleanUp(nullptr, [this](void*) {
        // This runs as the deleter of a shared_ptr that holds null. It is called when the pointer
        // leaves scope, also after a failed ASSERT returns early. The error_code overload of
        // remove_all keeps it from throwing.
        std::error_code ignored;
        std::filesystem::remove_all(QFile::encodeName(folder()).toStdString(), ignored);
    });

    const ProductionFolderInputs got = scanProductionFolder(folder());
    // A backslash sorts before the letters.
    EXPECT_EQ(shownNames(got.tsvFiles), absolute({"\\xE9t\\xE9 130x78.tsv", "map \\xE9t\\xE9/inside.tsv", "own 90x90.tsv"}));
    // The byte paths keep the original bytes, so the files can still be opened while their shown
    // names are escaped.
    EXPECT_EQ(paths(got.tsvFiles), (QList<QByteArray>{inBytes(latin1 + " 130x78.tsv"), inBytes("map " + latin1 + "/inside.tsv"),
                                               inBytes("own 90x90.tsv")}));
    EXPECT_EQ(shownNames(got.impoFiles), absolute({"impo \\xE9t\\xE9.pdf"}));
    EXPECT_EQ(paths(got.impoFiles), QList<QByteArray>{inBytes("impo " + latin1 + ".pdf")});
    // The link's target is kept under its Latin-1 name, and the link, which sorts after it, is
    // noted as counted once. The Latin-1 names themselves give no note.
    const std::vector<ScanNote> expected{
        {QStringLiteral("  Counted once, same file as %1: %2")
                    .arg(in(QStringLiteral("\\xE9t\\xE9 130x78.tsv")), in(QStringLiteral("zz link.tsv")))}};
    EXPECT_EQ(got.notes, expected);
}

// One PDF under several names: each print order its names say counts.
TEST_F(ProductionFolderScanTest, APdfCountsOncePerPrintOrderItsNamesSay) {
    touch(QStringLiteral("impo/130x78 2x printen EZ.pdf"));
    const QString target = in(QStringLiteral("impo/130x78 2x printen EZ.pdf"));
    ASSERT_TRUE(QDir().mkpath(in(QStringLiteral("offset"))));
    struct Name {
        const char* relative;
        bool counted;
    };
    // Each name is a link to the first file. Names that differ from it in kind, sides, copy count
    // or format count as separate print orders. The "kopie" name says the same order as the file
    // itself, so it is noted instead of counted.
    const Name names[] = {
        {"offset/130x78 500x drukken EZ.pdf", true}, // another kind and copy count
        {"impo/130x78 2x printen.pdf", true},        // both sides
        {"impo/130x78 3x printen EZ.pdf", true},     // another copy count
        {"impo/90x90 2x printen EZ.pdf", true},      // another format
        {"impo/kopie 130x78 2x printen EZ.pdf", false},
    };
    for (const Name& n : names) ASSERT_TRUE(QFile::link(target, in(QString::fromLatin1(n.relative))));
    const ProductionFolderInputs got = scanProductionFolder(folder());
    EXPECT_EQ(shownNames(got.impoFiles),
              absolute({"impo/130x78 2x printen EZ.pdf", "impo/130x78 2x printen.pdf", "impo/130x78 3x printen EZ.pdf",
                        "impo/90x90 2x printen EZ.pdf"}));
    EXPECT_EQ(shownNames(got.offsetFiles), absolute({"offset/130x78 500x drukken EZ.pdf"}));
    const std::vector<ScanNote> expected{
        {QStringLiteral("  Counted once, same file as %1: %2")
                   .arg(in(QStringLiteral("impo/130x78 2x printen EZ.pdf")),
                        in(QStringLiteral("impo/kopie 130x78 2x printen EZ.pdf")))}};
    EXPECT_EQ(got.notes, expected);
}

// The folder picked may be a link (to a share); links inside it are not followed.
TEST_F(ProductionFolderScanTest, APickedFolderThatIsALinkIsFollowed) {
    touch(QStringLiteral("a 90x90.tsv"));
    touch(QStringLiteral("impo/90x90.pdf"));
    const QString picked = path(QStringLiteral("Gedeeld"));
    ASSERT_TRUE(QFile::link(folder(), picked));
    // The report and the shown paths use the picked link's name, not the path of the folder it
    // points to.
    const ProductionFolderInputs got = scanProductionFolder(picked);
    EXPECT_EQ(got.file, picked + QStringLiteral("/Gedeeld.md"));
    EXPECT_EQ(shownNames(got.tsvFiles), QStringList{picked + QStringLiteral("/a 90x90.tsv")});
    EXPECT_EQ(shownNames(got.impoFiles), QStringList{picked + QStringLiteral("/impo/90x90.pdf")});
    EXPECT_TRUE(got.notes.empty());
}

TEST_F(ProductionFolderScanTest, EscapedPathsKeepUtf8AndShowEveryOtherByte) {
    // Valid UTF-8 passes through as text, while lone bytes that are not UTF-8 are shown as \xHH in
    // capitals. In the last call, \xC3 is followed by "(", which is not a continuation byte, so
    // only \xC3 is escaped and "(" stays. The line break becomes \n.
    EXPECT_EQ(escapedPath("/p/\xC3\xA9t\xC3\xA9 \xE2\x86\x92 x.tsv"), QStringLiteral("/p/\u00E9t\u00E9 \u2192 x.tsv"));
    EXPECT_EQ(escapedPath("/p/\xE9t\xE9"), QStringLiteral("/p/\\xE9t\\xE9"));
    // A lead byte without its continuation, a line break, a truncated sequence at the end.
    EXPECT_EQ(escapedPath("a\xC3(b\nc\xE2\x86"), QStringLiteral("a\\xC3(b\\nc\\xE2\\x86"));
}

// A subfolder the user may not read. Run as root, the scan is made with the
// file-system identity of "nobody", on this thread only.
TEST_F(ProductionFolderScanTest, AFolderThatCannotBeReadIsNamed) {
    touch(QStringLiteral("own 90x90.tsv"));
    touch(QStringLiteral("locked/inside 130x78.tsv"));
    // Mode 0 takes reading and searching of "locked" away from users other than root. The unlock
    // deleter gives back 0755 at the end so the tree can be removed.
    ASSERT_EQ(::chmod(QFile::encodeName(in(QStringLiteral("locked"))).constData(), 0), 0);
    const std::shared_ptr<void> unlock(nullptr, [this](void*) {
        ::chmod(QFile::encodeName(in(QStringLiteral("locked"))).constData(), 0755);
    });

    // Root passes permission checks, so the lock would not show; as root, the scan is made with
    // another file-system identity.
    const bool root = ::geteuid() == 0;
    if (root) {
        // Nobody must be able to reach the production folder itself.
        ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
        // setfsuid returns the previous identity, even when it fails. So the first call switches,
        // and the second, asking for the same id, returns nobody only if the switch took effect.
        constexpr uid_t nobody = 65534;
        ::setfsuid(nobody);
        if (::setfsuid(nobody) != int(nobody)) GTEST_SKIP() << "running as root and cannot take another identity";
    }
    ProductionFolderInputs got;
    {
        // Restores the root file-system identity when this block ends, before the expectations run
        // and whether or not the scan throws.
        const std::shared_ptr<void> back(nullptr, [root](void*) {
            if (root) ::setfsuid(0);
        });
        got = scanProductionFolder(folder());
    }
    // The list inside the locked folder is left out, and a note names the folder together with the
    // system's error text.
    EXPECT_EQ(shownNames(got.tsvFiles), absolute({"own 90x90.tsv"}));
    const std::vector<ScanNote> expected{
        {QStringLiteral("  Not counted, folder not readable (Permission denied): ") + in(QStringLiteral("locked"))}};
    EXPECT_EQ(got.notes, expected);
}

} // namespace
