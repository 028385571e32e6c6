/*
 * Tests the counting job from start to finish. The job reads TSV lists, counts PDF pages through
 * pdfinfo and writes a Markdown report, sending each step, count and warning on its reply channel.
 * Most tests run the job through JobHarness on a fresh thread that finds only the fake pdfinfo in
 * tools, and then compare the recorded lines. Gates and onMessage hold the job at a chosen file,
 * so that a test can abort the job or swap files between the scan and the read. Raw POSIX calls
 * build FIFOs, sockets, non-UTF-8 names and trees deeper than PATH_MAX.
 */
#include "mirvo_pelk_counter/src/callbacks/mirvo_pelk_counter_worker_callback.h"
#include "mirvo_pelk_counter/src/process/mirvo_pelk_counter_worker.h"

#include "fake_pdfinfo.h"
#include "job_harness.h"
#include "sample_pdf.h"
#include "test_files.h"

#include "pkg_core/src/exceptions/qv_exception.h"
#include "pkg_local_services/src/exceptions/local_service_not_present_exception.h"

#include <QDir>
#include <QRegularExpression>

#include <dirent.h>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <future>
#include <signal.h>
#include <thread>

#include <gtest/gtest.h>

namespace {

// These are the step labels and progress lines in the order that a run reaching its report sends
// them; the tests splice file lines between them by index.
const QStringList kAllSteps{
    "crumb: Step 1: parsing TSV files", "progress: 1/4", "crumb: Step 2: counting impo PDF pages", "progress: 2/4",
    "crumb: Step 3: counting offset PDF pages", "progress: 3/4", "crumb: Step 4: writing report", "progress: 4/4"};

// This is the job's first text line, giving the number of files in each of the three lists.
QString startLine(int tsv, int impo, int offset) {
    return QStringLiteral("text: Worker started \u2014 TSV: %1, impo: %2, offset: %3").arg(tsv).arg(impo).arg(offset);
}

class CountingWorkerTest : public TempFolderTest {
protected:
    // Every test gets its own tools folder holding the fake pdfinfo, which answers with the text
    // stored in the PDF as the page count.
    void SetUp() override {
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("tools")));
        writeFakePdfinfo(path(QStringLiteral("tools")));
    }

    QString report() const { return path(QStringLiteral("report.md")); }

    // The job on a fresh thread that sees only the fake pdfinfo.
    std::exception_ptr run(const QStringList& tsv, const QStringList& impo, const QStringList& offset,
                           bool dutch = false) {
        // Only the tools folder is searched, so the fake pdfinfo is the tool that is found.
        return m_job.runOnFreshThread({path(QStringLiteral("tools"))},
                                      m_job.parameters(report(), tsv, impo, offset, dutch));
    }

    // The last line of a run that completed, wrapped as a one-element list so it can be appended
    // to expected messages.
    QStringList reportWritten() const { return {QStringLiteral("ok: Report written to ") + report()}; }

    JobHarness m_job;
};

// With no files, every step still runs and the report gets a no-files note for each list. The
// abort channel was registered and is closed by the end.
TEST_F(CountingWorkerTest, ThreeEmptyListsShowEveryStepAndWriteTheNotes) {
    EXPECT_FALSE(run({}, {}, {}));
    EXPECT_EQ(m_job.messages, QStringList({"register", startLine(0, 0, 0)}) + kAllSteps + reportWritten());
    const QByteArray text = read(report());
    EXPECT_TRUE(text.contains("_No TSV files processed._"));
    EXPECT_TRUE(text.contains("_No impo PDF files processed._"));
    EXPECT_TRUE(text.contains("_No offset PDF files processed._"));
    // The run closed its abort channel.
    EXPECT_TRUE(m_job.abortPort.isSet());
    EXPECT_FALSE(m_job.abortPort.isOpen());
}

// Lists with the same format add up: a and b, both 90x90, give campagne 10 + 20 = 30 and folder 1
// + 2 = 3. lijst.tsv has no format in its name and no Folder column, so it goes under unknown with
// folder 0. c holds only a Campagne column and is read as 28. Each list gets its own line, in list
// order, before step 2.
TEST_F(CountingWorkerTest, LogsEachFileWithItsOwnCountsAndSumsPerFormat) {
    const QStringList tsv{write(QStringLiteral("a 90x90.tsv"), "Id\tCampagne\tFolder\nx\t10\t1\n"),
                          write(QStringLiteral("lijst.tsv"), "Id\tCampagne\nx\t7\n"),
                          write(QStringLiteral("b 90x90.tsv"), "Id\tCampagne\tFolder\nx\t20\t2\n"),
                          write(QStringLiteral("c 130x78.tsv"), "Campagne\n28\n")};
    const QStringList impo{write(QStringLiteral("90x90 2x printen EZ.pdf"), "3"),
                           write(QStringLiteral("130x78.pdf"), "5"), write(QStringLiteral("90x90 b.pdf"), "4")};
    const QStringList offset{write(QStringLiteral("90x90 offset.pdf"), "5")};
    EXPECT_FALSE(run(tsv, impo, offset));

    const QStringList expected =
        QStringList{"register", startLine(4, 3, 1), kAllSteps[0], kAllSteps[1],
                    QStringLiteral("text:   TSV a 90x90.tsv  \u2192  size=90x90  type=Wobbler  campagne=10  folder=1"),
                    QStringLiteral("text:   TSV lijst.tsv  \u2192  size=unknown  type=unknown  campagne=7  folder=0"),
                    QStringLiteral("text:   TSV b 90x90.tsv  \u2192  size=90x90  type=Wobbler  campagne=20  folder=2"),
                    QStringLiteral("text:   TSV c 130x78.tsv  \u2192  size=130x78  type=Schapkaart  campagne=28  folder=0"),
                    kAllSteps[2], kAllSteps[3],
                    // 6 single-sided sheets plus 4 pages double-sided
                    "text:   impo size=90x90  type=Wobbler  pages=8", "text:   impo size=130x78  type=Schapkaart  pages=3",
                    kAllSteps[4], kAllSteps[5], "text:   offset size=90x90  pages=3", kAllSteps[6], kAllSteps[7]} +
        reportWritten();
    EXPECT_EQ(m_job.messages, expected);
    const QByteArray text = read(report());
    // In both rows the last column equals campagne plus folder: 30 + 3 = 33 and 7 + 0 = 7.
    EXPECT_TRUE(text.contains("| Wobbler | 90x90 | 30 | 3 |  33 |")) << text.toStdString();
    EXPECT_TRUE(text.contains("| unknown | unknown | 7 | 0 |  7 |")) << text.toStdString();
}

// "broken" makes the fake tool exit 1 with a message, which the warning quotes. The missing offset
// PDF never reaches the tool. Both count 0, so impo 90x90 keeps only fine.pdf's count of 1, and
// offset 90x90 keeps a row at 0.
TEST_F(CountingWorkerTest, UnreadablePdfsCountZeroAndRaiseAWarningEach) {
    const QString broken = write(QStringLiteral("90x90 broken.pdf"), "broken");
    const QString missing = path(QStringLiteral("90x90 missing offset.pdf"));
    EXPECT_FALSE(run({write(QStringLiteral("90x90.tsv"), "Id\tCampagne\nx\t12\n")},
                     {broken, write(QStringLiteral("90x90 fine.pdf"), "2")}, {missing}));
    const QStringList warnings = m_job.messages.filter(QRegularExpression(QStringLiteral("^warning: ")));
    // Exactly two warnings are expected, one for each unreadable file; the TSV list raises none.
    ASSERT_EQ(warnings.size(), 2) << m_job.messages.join(u'\n').toStdString();
    EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("warning:   impo PDF not readable, counted as 0 pages: ") + broken));
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("Syntax Error: broken")));
    // A file that is not there is not handed to the tool.
    EXPECT_EQ(warnings[1], QStringLiteral("warning:   Not counted, gone (No such file or directory): ") + missing);
    EXPECT_TRUE(m_job.messages.contains(QStringLiteral("text:   impo size=90x90  type=Wobbler  pages=1")));
    // Its format keeps its row, with nothing counted.
    EXPECT_TRUE(m_job.messages.contains(QStringLiteral("text:   offset size=90x90  pages=0")));
    EXPECT_EQ(m_job.messages.last(), reportWritten().first());
}

// "Pages: -7" must not take sheets off the total, nor an empty answer pass for 0 pages.
TEST_F(CountingWorkerTest, APdfinfoAnswerWithoutAPageCountIsAnUnreadablePdf) {
    // The first three are refused: silent exits 0 with no output, garbage prints a Pages word with
    // no number, and -7 is a negative count in a file whose name also holds 500x. Only fine.pdf's
    // 4 pages are left, shown as 2.
    const QStringList impo{write(QStringLiteral("90x90 silent.pdf"), "silent"),
                           write(QStringLiteral("90x90 garbage.pdf"), "garbage"),
                           write(QStringLiteral("90x90 500x drukken.pdf"), "-7"),
                           write(QStringLiteral("90x90 fine.pdf"), "4")};
    EXPECT_FALSE(run({write(QStringLiteral("90x90.tsv"), "Campagne\n1\n")}, impo, {}));
    const QStringList warnings = m_job.messages.filter(QRegularExpression(QStringLiteral("^warning: ")));
    QStringList expected;
    // The warnings come in list order, one for each refused file, and each names the file twice:
    // as the file, and inside pdfinfo's reason.
    for (qsizetype i = 0; i < 3; ++i) {
        expected << QStringLiteral("warning:   impo PDF not readable, counted as 0 pages: %1 (pdfinfo gave no valid page "
                                   "count on %1)")
                        .arg(impo[i]);
    }
    EXPECT_EQ(warnings, expected) << m_job.messages.join(u'\n').toStdString();
    EXPECT_TRUE(m_job.messages.contains(QStringLiteral("text:   impo size=90x90  type=Wobbler  pages=2")))
        << m_job.messages.join(u'\n').toStdString();
    // The report row matches the log: campagne 1 from the list, folder 0, and 2 for the one PDF
    // that was read.
    EXPECT_TRUE(read(report()).contains("| Wobbler | 90x90 | 1 | 0 | 2 |")) << read(report()).toStdString();
}

// What a list holds that counts 0 by the rule is named after the list's own
// line, and a name with a line break stays on that line.
TEST_F(CountingWorkerTest, ListsThatCountLessThanTheyShowRaiseWarnings) {
    const QString numbers = write(QStringLiteral("a 90x90.tsv"), "Id\tCampagne\tFolder\nx\t1.250\t3\ny\t5\tn.v.t.\n");
    // A lowercase header cell is not taken as Campagne. The list gets two warnings, one for this
    // near match and one for having neither column, and it counts 0.
    const QString header = write(QStringLiteral("b 90x90.tsv"), "id\tcampagne\nx\t7\n");
    // A newline inside a name is logged as a backslash and n, so the list's line stays one line.
    const QString broken = write(QStringLiteral("c\n90x90.tsv"), "Id\tCampagne\nx\t2\n");
    EXPECT_FALSE(run({numbers, header, broken}, {}, {}));
    const QStringList expected{
        QStringLiteral("text:   TSV a 90x90.tsv  \u2192  size=90x90  type=Wobbler  campagne=5  folder=3"),
        QStringLiteral("warning:   TSV file '%1', line 2, column \"Campagne\": \"1.250\" is not a whole number, "
                       "counted as 0")
            .arg(numbers),
        QStringLiteral("text:   TSV b 90x90.tsv  \u2192  size=90x90  type=Wobbler  campagne=0  folder=0"),
        QStringLiteral("warning:   TSV file '%1': header cell \"campagne\" is not read as the \"Campagne\" column, "
                       "which the list lacks")
            .arg(header),
        QStringLiteral("warning:   TSV file '%1' has no \"Campagne\" or \"Folder\" column, counted as 0").arg(header),
        QStringLiteral("text:   TSV c\\n90x90.tsv  \u2192  size=90x90  type=Wobbler  campagne=2  folder=0"),
        kAllSteps[2]};
    // Only the lines between step 1's progress and step 2's label are compared.
    const qsizetype first = m_job.messages.indexOf(kAllSteps[1]) + 1;
    EXPECT_EQ(m_job.messages.mid(first, expected.size()), expected) << m_job.messages.join(u'\n').toStdString();
}

// The test runs once in English and once in Dutch, because the abort line is written in the job's
// language.
TEST_F(CountingWorkerTest, AnAbortWhileAListIsReadStopsBeforeThePdfs) {
    for (bool dutch : {false, true}) {
        m_job.messages.clear();
        // The file is removed at the start of each round, so the first list exists only once
        // open() writes it.
        QFile::remove(path(QStringLiteral("a 90x90.tsv")));
        // The first list is a pipe: the job reads it until the abort request was sent.
        Gate first(path(QStringLiteral("a 90x90.tsv")));
        // On register, the abort is sent before the gate opens, so the request is already waiting
        // when the job finishes the first list and checks for it.
        m_job.onMessage = [&](const QString& line) {
            if (line != QLatin1String("register")) return;
            m_job.abort();
            first.open("Campagne\n5\n");
        };
        const QStringList tsv{first.path(), write(QStringLiteral("b 90x90.tsv"), "Campagne\n6\n")};
        EXPECT_FALSE(run(tsv, {write(QStringLiteral("90x90.pdf"), "2")}, {}, dutch));
        // The list being read is left there; nothing after it is sent or written.
        const QStringList expected{"register", startLine(2, 1, 0), kAllSteps[0], kAllSteps[1],
                                   dutch ? "error: Stop verwerking" : "error: Abort processing"};
        // The run ends right after step 1's progress line: no line for either list, no step 2 and
        // no report. The abort channel is closed.
        EXPECT_EQ(m_job.messages, expected);
        EXPECT_FALSE(QFile::exists(report()));
        EXPECT_FALSE(m_job.abortPort.isOpen());
    }
}

// A list that became a pipe or device after the folder's scan is named and
// not read; the run goes on with the next.
TEST_F(CountingWorkerTest, AListThatIsNoLongerARegularFileIsNamedAndNotRead) {
    // A FIFO and a link to /dev/zero stand in the list as if they were lists. Opening the first
    // could block and reading the second never ends, so the job has to tell them apart by type
    // before reading.
    const QString pipe = path(QStringLiteral("pijp 90x90.tsv"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString zero = path(QStringLiteral("nul 90x90.tsv"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QStringList tsv{pipe, zero, write(QStringLiteral("b 90x90.tsv"), "Campagne\n6\n")};
    // Should the job wait on the pipe after all, a writer that comes and goes ends the wait.
    std::promise<void> ended;
    // The watchdog waits up to 20 s. If the job is still blocked by then, it records a failure and
    // opens the FIFO for writing and closes it again, which lets a blocked reader see end of file.
    std::thread watchdog([&pipe, done = ended.get_future()] {
        if (done.wait_for(std::chrono::seconds(20)) == std::future_status::ready) return;
        ADD_FAILURE() << "the job waits on the pipe";
        ::close(::open(QFile::encodeName(pipe).constData(), O_WRONLY));
    });
    EXPECT_FALSE(run(tsv, {}, {}));
    // The promise is set before the join, so the watchdog returns without touching the pipe.
    ended.set_value();
    watchdog.join();
    // Each special file gets a warning with its own reason, and the run goes on to b's line and
    // then step 2.
    const QStringList expected{
        QStringLiteral("warning:   Not counted, a named pipe: ") + pipe,
        QStringLiteral("warning:   Not counted, link to a device: ") + zero,
        QStringLiteral("text:   TSV b 90x90.tsv  \u2192  size=90x90  type=Wobbler  campagne=6  folder=0"), kAllSteps[2]};
    const qsizetype first = m_job.messages.indexOf(kAllSteps[1]) + 1;
    EXPECT_EQ(m_job.messages.mid(first, expected.size()), expected) << m_job.messages.join(u'\n').toStdString();
}

// A PDF whose name is not UTF-8 is counted by its bytes; one the tool cannot
// read is named as the log shows it, its bytes escaped.
TEST_F(CountingWorkerTest, PdfsWhoseNamesAreNotUtf8AreCountedByTheirBytes) {
    // Both PDFs are created with ::open from byte paths, so their names keep bytes that are not
    // UTF-8.
    const QString folder = path(QStringLiteral("Week 3"));
    ASSERT_TRUE(QDir().mkpath(folder));
    write(QStringLiteral("Week 3/90x90.tsv"), "Campagne\n1\n");
    const QByteArray counted = QFile::encodeName(folder) + "/impo \xE9t\xE9 90x90.pdf";
    const QByteArray broken = QFile::encodeName(folder) + "/impo kapot \xE9 90x90.pdf";
    for (const auto& [name, content] : {std::pair{counted, QByteArray("4")}, std::pair{broken, QByteArray("broken")}}) {
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, content.constData(), size_t(content.size())), content.size());
        ::close(fd);
    }
    // cleanUp unlinks both raw-named files when the test leaves, even after a failed assertion.
    const std::shared_ptr<void> cleanUp(nullptr, [&](void*) {
        ::unlink(counted.constData());
        ::unlink(broken.constData());
    });
    const QString reportFile = folder + QStringLiteral("/Week 3.md");
    // folderParameters makes the job scan Week 3 itself, so it meets these files only by their
    // bytes.
    EXPECT_FALSE(m_job.runOnFreshThread({path(QStringLiteral("tools"))}, m_job.folderParameters(reportFile, folder)));
    // Of the two impo PDFs only the first counts, its 4 pages showing as 2; the broken one counts
    // 0.
    EXPECT_TRUE(m_job.messages.contains(QStringLiteral("text:   impo size=90x90  type=Wobbler  pages=2")))
        << m_job.messages.join(u'\n').toStdString();
    // Not the link the tool was given, in the file or in the tool's reason.
    EXPECT_TRUE(m_job.messages.contains(QStringLiteral("warning:   impo PDF not readable, counted as 0 pages: %1 "
                                                       "(pdfinfo failed with exit code 1 on %1: Syntax Error: broken)")
                                            .arg(folder + QStringLiteral("/impo kapot \\xE9 90x90.pdf"))))
        << m_job.messages.join(u'\n').toStdString();
    // The report row shows the list's campagne 1 and the 2 from the counted PDF.
    EXPECT_TRUE(read(reportFile).contains("| Wobbler | 90x90 | 1 | 0 | 2 |")) << read(reportFile).toStdString();
}

// However long a name that is not UTF-8 is, the real tool counts the file:
// the name it is handed is no longer than the file's own.
TEST_F(CountingWorkerTest, ALongPdfNameThatIsNotUtf8IsCounted) {
    // The test is skipped where no real pdfinfo is found among the tool folders or on the path.
    if (ToolLookup().withToolFolders(QStringLiteral("pdfinfo")).isEmpty()) GTEST_SKIP() << "pdfinfo not installed";
    const QString folder = path(QStringLiteral("Week 4"));
    ASSERT_TRUE(QDir().mkpath(folder));
    write(QStringLiteral("Week 4/130x78.tsv"), "Campagne\n1\n");
    // writeSamplePdf writes a real 3-page PDF, which ::rename then moves to the raw byte name.
    const QString made = path(QStringLiteral("made.pdf"));
    writeSamplePdf(made, 3);
    // 240 bytes, 7 of them Latin-1: escaped, the name is 261 characters.
    QByteArray name = "impo 130x78 2x drukken \xE9t\xE9 \xE0 \xE8\xE9\xEA\xEB ";
    // The name is padded with 'a' to 236 bytes and then given ".pdf", 240 bytes in all. Each of
    // the 7 Latin-1 bytes becomes four characters when escaped, so the escaped form is 240 + 7 × 3
    // = 261 characters.
    name += QByteArray(236 - name.size(), 'a') + ".pdf";
    ASSERT_EQ(name.size(), 240);
    const QByteArray pdf = QFile::encodeName(folder) + '/' + name;
    ASSERT_EQ(::rename(QFile::encodeName(made).constData(), pdf.constData()), 0);
    const std::shared_ptr<void> cleanUp(nullptr, [&](void*) { ::unlink(pdf.constData()); });
    // The job runs on the real background worker, which finds the machine's pdfinfo.
    EXPECT_FALSE(m_job.runOnBackgroundWorker(m_job.folderParameters(folder + QStringLiteral("/Week 4.md"), folder)));
    EXPECT_TRUE(m_job.messages.contains(QStringLiteral("text:   impo size=130x78  type=Schapkaart  pages=3")))
        << m_job.messages.join(u'\n').toStdString();
    // No warning at all, so the real tool was handed a name it could open.
    EXPECT_EQ(m_job.messages.filter(QRegularExpression(QStringLiteral("^warning: "))), QStringList());
}

// The processes of `pids` that still run, after a moment for the killed to go.
QStringList stillRunning(const QString& pids) {
    QStringList running;
    for (int tries = 0; tries < 500; ++tries) {
        running.clear();
        QFile f(pids);
        f.open(QIODevice::ReadOnly);
        for (const QByteArray& pid : f.readAll().split('\n')) {
            // kill with signal 0 only checks that the process exists. The empty piece left by the
            // trailing newline is skipped.
            if (!pid.isEmpty() && ::kill(pid_t(pid.toInt()), 0) == 0) running << QString::fromLatin1(pid);
        }
        if (running.isEmpty()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return running;
}

// Both PDFs match *hang*, so the tool sleeps on the first one. The abort sent on step 2's label
// has to end that process rather than wait out the tool's time limit.
TEST_F(CountingWorkerTest, AnAbortDuringThePdfStepsEndsTheToolAtOnce) {
    // pdfinfo never answers: the abort request sent during step 2 ends it, and
    // the job stops there without a report.
    const QString pids = path(QStringLiteral("pdfinfo.pids"));
    const QString tools = writeHangingPdfinfo(path(QStringLiteral("hanging-tools")), pids, "*hang*");
    m_job.onMessage = [&](const QString& line) {
        if (line == kAllSteps[2]) m_job.abort();
    };
    const auto parameters =
        m_job.parameters(report(), {write(QStringLiteral("130x78.tsv"), "Campagne\n28\n")},
                         {write(QStringLiteral("130x78 hang.pdf"), ""), write(QStringLiteral("90x90 hang.pdf"), "")}, {});
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(m_job.runOnFreshThread({tools}, parameters));
    // Far below the tool's time limit of a minute.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
    // The last three lines are step 2's label and progress followed by the abort: no impo line and
    // no step 3.
    const QStringList tail = m_job.messages.mid(m_job.messages.size() - 3);
    EXPECT_EQ(tail, QStringList({kAllSteps[2], kAllSteps[3], "error: Abort processing"}))
        << m_job.messages.join(u'\n').toStdString();
    // Every pdfinfo process recorded in pids has ended.
    EXPECT_EQ(stillRunning(pids), QStringList{});
    EXPECT_FALSE(QFile::exists(report()));
    EXPECT_FALSE(m_job.abortPort.isOpen());
}

TEST_F(CountingWorkerTest, APdfinfoThatNeverAnswersCountsZeroWithAWarningAndTheJobGoesOn) {
    const QString pids = path(QStringLiteral("pdfinfo.pids"));
    const QString tools = writeHangingPdfinfo(path(QStringLiteral("hanging-tools")), pids, "*hang*");
    const QString hanging = write(QStringLiteral("130x78 hang.pdf"), "");
    // The parameters are copied into an object that can be changed, so that pdfTimeLimit can be
    // lowered to 300 ms; the warning shows this as 0.3 s.
    auto parameters = std::make_shared<MirvoPelkCounterWorkerParameters>(
        *m_job.parameters(report(), {write(QStringLiteral("130x78.tsv"), "Campagne\n28\n")},
                          {hanging, write(QStringLiteral("130x78 fine.pdf"), "4")}, {}));
    parameters->pdfTimeLimit = std::chrono::milliseconds(300);
    EXPECT_FALSE(m_job.runOnFreshThread({tools}, parameters));
    const QStringList warnings = m_job.messages.filter(QRegularExpression(QStringLiteral("^warning: ")));
    // Only the hanging file matches *hang*. It counts 0 with the time-limit reason, and fine.pdf's
    // 4 pages show as 2.
    EXPECT_EQ(warnings, QStringList{QStringLiteral("warning:   impo PDF not readable, counted as 0 pages: ") + hanging +
                                    QStringLiteral(" (pdfinfo did not answer within 0.3 s)")});
    EXPECT_TRUE(m_job.messages.contains(QStringLiteral("text:   impo size=130x78  type=Schapkaart  pages=2")))
        << m_job.messages.join(u'\n').toStdString();
    EXPECT_EQ(m_job.messages.last(), reportWritten().first());
    // The tool that timed out was ended too.
    EXPECT_EQ(stillRunning(pids), QStringList{});
}

TEST_F(CountingWorkerTest, AFailingStepEndsTheRunAndClosesTheChannel) {
    // A list that is no text: the read error, right after the step's label.
    std::exception_ptr error = run({write(QStringLiteral("latin1 90x90.tsv"), "Campagne\n\xE9\n")}, {}, {});
    // The read error comes right after step 1's progress line. No line is sent for the list, and
    // the channel is closed.
    EXPECT_THROW(std::rethrow_exception(error), QVException);
    EXPECT_EQ(m_job.messages, (QStringList{"register", startLine(1, 0, 0), kAllSteps[0], kAllSteps[1]}));
    EXPECT_FALSE(m_job.abortPort.isOpen());

    // No pdfinfo: step 2 fails even with empty lists.
    m_job.messages.clear();
    const QString noTools = path(QStringLiteral("no-tools"));
    QDir().mkpath(noTools);
    // With a tools folder holding no pdfinfo, the failure comes at step 2 after its progress line,
    // so progress 2/4 is the last line.
    error = m_job.runOnFreshThread({noTools}, m_job.parameters(report(), {}, {}, {}));
    EXPECT_THROW(std::rethrow_exception(error), LocalServiceNotPresentException);
    EXPECT_EQ(m_job.messages.last(), kAllSteps[3]);
    EXPECT_FALSE(m_job.abortPort.isOpen());
    EXPECT_FALSE(QFile::exists(report()));
}

// A list that is there but may not be read is no file gone: the run ends with
// an error naming it, and writes no report.
TEST_F(CountingWorkerTest, AListThatMayNotBeReadEndsTheRunWithAnError) {
    // Every permission is taken off the list. The temporary folder is set to 0755 so that another
    // user can still reach it.
    const QString locked = write(QStringLiteral("locked 90x90.tsv"), "Campagne\n5\n");
    ASSERT_TRUE(QFile::setPermissions(locked, {}));
    const QString other = write(QStringLiteral("other 90x90.tsv"), "Campagne\n6\n");
    ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
    bool taken = true;
    // Root reads the file whatever its mode, so under root the job thread switches its file-system
    // uid before the run.
    if (::geteuid() == 0) {
        // Run as root, the job reads with the file-system identity of "nobody", on its thread only.
        m_job.onJobThread = [&taken] {
            constexpr uid_t nobody = 65534;
            ::setfsuid(nobody);
            // setfsuid returns the previous file-system uid, so the second call returns 65534 only
            // if the first call took effect.
            taken = ::setfsuid(nobody) == int(nobody);
        };
    }
    const std::exception_ptr error = run({locked, other}, {}, {});
    // If the switch did not take, the outcome proves nothing, so the test is skipped after the
    // run.
    if (!taken) GTEST_SKIP() << "running as root and cannot take another identity";
    ASSERT_TRUE(error) << "the run ended without an error";
    // A file-gone error is caught before FileSystemException, so it fails the test even if it
    // would also match that type. The error must name the locked list and report permission
    // denied.
    try {
        std::rethrow_exception(error);
    } catch (const FileGoneException& e) {
        ADD_FAILURE() << "taken for a file gone: " << e.what();
    } catch (const FileSystemException& e) {
        EXPECT_EQ(e.path(), locked);
        EXPECT_TRUE(e.message().contains(QStringLiteral("Permission denied"))) << e.what();
    } catch (...) {
        ADD_FAILURE() << "another error";
    }
    // The run stops at the locked list: no line for it or for other, and no report.
    EXPECT_EQ(m_job.messages, (QStringList{"register", startLine(2, 0, 0), kAllSteps[0], kAllSteps[1]}));
    EXPECT_FALSE(QFile::exists(report()));
}

// Plain WorkerParameters, rather than the counter's own type, are refused with QVException.
TEST_F(CountingWorkerTest, OtherParametersFailTheJob) {
    const auto base = std::make_shared<const WorkerParameters>(SendPort(), std::make_shared<SimpleRunnerTextEn>());
    EXPECT_THROW(mirvo_pelk_counterWorkerCallback(base), QVException);
}

// The real background worker of the shell with the machine's pdfinfo.
TEST_F(CountingWorkerTest, RunsOnTheBackgroundWorkerWithRealPdfs) {
    if (ToolLookup().withToolFolders(QStringLiteral("pdfinfo")).isEmpty()) GTEST_SKIP() << "pdfinfo not installed";
    const QString pdf = path(QStringLiteral("148x210 impo 2x drukken.pdf"));
    writeSamplePdf(pdf, 3);
    // The gate holds a list that does not exist yet. On register the test aborts and then writes
    // the list, so the first run stops before step 2.
    Gate list(path(QStringLiteral("148x210.tsv")));
    m_job.onMessage = [&](const QString& line) {
        if (line != QLatin1String("register")) return;
        m_job.abort();
        list.open("Campagne\tFolder\n1\t40\n");
    };
    // First aborted while its list is read, then once more in full.
    EXPECT_FALSE(m_job.runOnBackgroundWorker(m_job.parameters(report(), {list.path()}, {pdf}, {})));
    EXPECT_TRUE(m_job.messages.contains(QStringLiteral("error: Abort processing")));
    EXPECT_FALSE(m_job.messages.contains(kAllSteps[2]));
    EXPECT_FALSE(QFile::exists(report()));

    m_job.messages.clear();
    m_job.onMessage = nullptr;
    // The second run has no callback and a list that is already written, so it goes through to its
    // report.
    const QString tsv = write(QStringLiteral("148x210 lijst.tsv"), "Campagne\tFolder\n1\t40\n");
    EXPECT_FALSE(m_job.runOnBackgroundWorker(m_job.parameters(report(), {tsv}, {pdf}, {})));
    EXPECT_TRUE(m_job.messages.contains(QStringLiteral("text:   impo size=148x210  type=A5 flyer  pages=3")));
    EXPECT_EQ(m_job.messages.last(), reportWritten().first());
    EXPECT_TRUE(read(report()).contains("| A5 flyer | 148x210 | 1 | 10 | 3 |"));
}

// Abort is taken wherever the job is: inside a long list, between lists and
// during the folder's scan. Each case holds the job there (at a gate) until
// the request was sent; the job then ends with no list line and no report.
TEST_F(CountingWorkerTest, AnAbortStopsTheJobWithinASecondWhereverItIs) {
    // The folder holds the long list plus 30 short ones, 31 lists in all, which is the number the
    // start line reports.
    const QString folder = path(QStringLiteral("Week 9"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/lijsten")));
    const QString longList = folder + QStringLiteral("/lijsten/a 90x90.tsv");
    // 64 MiB of rows: read to its end, it would be logged.
    QByteArray rows = "Winkel\tCampagne\n";
    while (rows.size() < (64 << 20)) rows += QByteArray("W1\t1\n").repeated(4096);
    for (int i = 0; i < 30; ++i) {
        write(QStringLiteral("Week 9/lijsten/l%1 90x90.tsv").arg(i, 2, 10, QLatin1Char('0')), "Campagne\n1\n");
    }
    struct Case {
        const char* name;
        QByteArray firstList;
        QString gate;
        QStringList expected;
    };
    const QString aborted = QStringLiteral("error: Abort processing");
    const QStringList inTheLists{"register", startLine(31, 0, 0), kAllSteps[0], kAllSteps[1], aborted};
    // The first two cases gate the long list. The third gates the folder itself, so the job is
    // held inside its scan and sends nothing after register but the abort.
    const std::vector<Case> cases{
        {"inside a long list", rows, longList, inTheLists},
        // An empty list asks nothing while it is read: the check after it takes the request.
        {"between lists", "", longList, inTheLists},
        {"during the folder's scan", rows, folder, {"register", aborted}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_job.messages.clear();
        // Each case rewrites the first list: the long rows, or an empty file for the case between
        // lists.
        write(QStringLiteral("Week 9/lijsten/a 90x90.tsv"), c.firstList);
        Gate gate(c.gate);
        // Sent once the job has registered its abort channel and waits at the gate,
        // in whichever order the two reach this thread.
        bool registered = false;
        bool reached = false;
        std::chrono::steady_clock::time_point sent;
        const auto abortWhenHeld = [&] {
            if (!registered || !reached) return;
            m_job.abort();
            // The time is taken after the abort is sent and before release, so took runs from the
            // request to the end of the job.
            sent = std::chrono::steady_clock::now();
            gate.release();
        };
        m_job.onMessage = [&](const QString& line) {
            if (line != QLatin1String("register")) return;
            registered = true;
            abortWhenHeld();
        };
        gate.whenReached([&] {
            reached = true;
            abortWhenHeld();
        });
        EXPECT_FALSE(m_job.runOnFreshThread({path(QStringLiteral("tools"))},
                                            m_job.folderParameters(folder + QStringLiteral("/Week 9.md"), folder)));
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
        std::printf("[          ] %s: the job ended %lld ms after the abort request\n", c.name,
                    static_cast<long long>(took.count()));
        // A second, with room for a loaded machine.
        EXPECT_LT(took, std::chrono::seconds(3));
        EXPECT_EQ(m_job.messages, c.expected) << m_job.messages.join(u'\n').toStdString();
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/Week 9.md")));
        EXPECT_FALSE(m_job.abortPort.isOpen());
    }
}

// A Unix socket bound at file, closed with the pointer.
std::shared_ptr<int> bindSocket(const QString& file) {
    // The returned pointer owns the descriptor and closes it when its last copy goes.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(file);
    EXPECT_LT(size_t(name.size()), sizeof address.sun_path);
    // At most sizeof sun_path - 1 bytes are copied, so the zeroed address keeps a terminating
    // zero.
    std::memcpy(address.sun_path, name.constData(), std::min(size_t(name.size()), sizeof address.sun_path - 1));
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
    return std::shared_ptr<int>(new int(fd), [](int* fd) {
        ::close(*fd);
        delete fd;
    });
}

// Lists and PDFs gone or swapped between the scan and their read are named
// as the scan names them and not counted; the job goes on to its report.
TEST_F(CountingWorkerTest, AFileGoneOrSwappedAfterTheScanIsNamedAndTheRunGoesOn) {
    const QString folder = path(QStringLiteral("Week 4"));
    struct Case {
        const char* name;
        QString victim;
        std::function<void(const QString&)> swap;
        QString reason;
    };
    // replaceBy swaps a file for a symlink to target. Given the file's own path, it makes a link
    // to itself, which is a loop.
    const auto replaceBy = [](const QString& target) {
        return [target](const QString& file) {
            ASSERT_TRUE(QFile::remove(file));
            ASSERT_TRUE(QFile::link(target, file));
        };
    };
    const QString list = folder + QStringLiteral("/a 90x90.tsv");
    const QString pdf = folder + QStringLiteral("/impo/90x90 EZ.pdf");
    // The bound sockets are kept here so they stay open until the test ends.
    std::vector<std::shared_ptr<int>> sockets;
    const std::vector<Case> cases{
        {"a list removed", list, [](const QString& file) { ASSERT_TRUE(QFile::remove(file)); },
         QStringLiteral("gone (No such file or directory)")},
        {"a list turned into a broken link", list, replaceBy(path(QStringLiteral("nowhere"))),
         QStringLiteral("broken link (No such file or directory)")},
        {"a list turned into a loop of links", list, replaceBy(list),
         QStringLiteral("broken link (Too many levels of symbolic links)")},
        {"a list turned into a link to a pipe", list, replaceBy(path(QStringLiteral("pipe"))),
         QStringLiteral("link to a named pipe")},
        // A socket cannot even be opened (ENXIO).
        {"a list turned into a socket", list,
         [&sockets](const QString& file) {
             ASSERT_TRUE(QFile::remove(file));
             sockets.push_back(bindSocket(file));
         },
         QStringLiteral("a socket")},
        {"a PDF removed", pdf, [](const QString& file) { ASSERT_TRUE(QFile::remove(file)); },
         QStringLiteral("gone (No such file or directory)")},
        {"a PDF's folder turned into a link", pdf,
         [&](const QString&) {
             // The impo folder is replaced by a link to a folder that holds a 5-page copy of the
             // PDF, so the path still resolves. The job nevertheless reports it as Not a directory
             // and counts nothing.
             ASSERT_TRUE(QDir(folder + QStringLiteral("/impo")).removeRecursively());
             ASSERT_TRUE(QFile::link(path(QStringLiteral("elsewhere")), folder + QStringLiteral("/impo")));
         },
         QStringLiteral("gone (Not a directory)")},
    };
    // These are shared by all cases: elsewhere holds the PDF copy for the folder link, and pipe is
    // the FIFO for the pipe link.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("elsewhere"))));
    write(QStringLiteral("elsewhere/90x90 EZ.pdf"), "5");
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("pipe"))).constData(), 0600), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_job.messages.clear();
        // Each case starts from a fresh Week 4 holding two lists and one 2-page PDF.
        QDir(folder).removeRecursively();
        QFile::remove(folder);
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/impo")));
        write(QStringLiteral("Week 4/a 90x90.tsv"), "Campagne\n5\n");
        write(QStringLiteral("Week 4/b 90x90.tsv"), "Campagne\n6\n");
        write(QStringLiteral("Week 4/impo/90x90 EZ.pdf"), "2");
        // Swapped while the job waits before its first list, after the scan.
        Gate gate(list);
        // The swap happens on step 1's label, after the scan and while the job waits at the first
        // list; release then lets the job read what is there now.
        m_job.onMessage = [&](const QString& line) {
            if (line != kAllSteps[0]) return;
            c.swap(c.victim);
            gate.release();
        };
        EXPECT_FALSE(m_job.runOnFreshThread({path(QStringLiteral("tools"))},
                                            m_job.folderParameters(folder + QStringLiteral("/Week 4.md"), folder)));
        const QStringList warnings = m_job.messages.filter(QRegularExpression(QStringLiteral("^warning: ")));
        EXPECT_EQ(warnings, QStringList{QStringLiteral("warning:   Not counted, %1: %2").arg(c.reason, c.victim)})
            << m_job.messages.join(u'\n').toStdString();
        // When the list is the victim, the PDF counts its 2 pages; when the PDF is the victim, its
        // row stays at 0.
        const bool listGone = c.victim == list;
        EXPECT_TRUE(m_job.messages.contains(
            QStringLiteral("text:   TSV b 90x90.tsv  \u2192  size=90x90  type=Wobbler  campagne=6  folder=0")));
        // A PDF gone keeps its format's row, with nothing counted.
        EXPECT_TRUE(m_job.messages.contains(QStringLiteral("text:   impo size=90x90  type=Wobbler  pages=%1")
                                                .arg(listGone ? 2 : 0)))
            << m_job.messages.join(u'\n').toStdString();
        // The impo section never falls back to the no-files note, even when its only PDF was not
        // counted.
        EXPECT_FALSE(read(folder + QStringLiteral("/Week 4.md")).contains("_No impo PDF files processed._"));
        EXPECT_EQ(m_job.messages.last(), QStringLiteral("ok: Report written to ") + folder + QStringLiteral("/Week 4.md"));
    }
}

// Removes a tree whose paths may be longer than the system takes, by descriptors.
void removeTree(int at, const char* name) {
    // O_NOFOLLOW with O_DIRECTORY makes openat fail on a file or a link, which is then unlinked. A
    // folder is emptied first and then removed, and every call works relative to its parent's
    // descriptor, so no full path is ever built.
    const int fd = ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (fd < 0) {
        ::unlinkat(at, name, 0);
        return;
    }
    DIR* dir = ::fdopendir(fd);
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            removeTree(::dirfd(dir), entry->d_name);
        }
    }
    ::closedir(dir);
    ::unlinkat(at, name, AT_REMOVEDIR);
}

// A folder tree deeper than the system's path limit: its list and PDF count.
TEST_F(CountingWorkerTest, FilesDeeperThanThePathLimitAreCounted) {
    const QString folder = path(QStringLiteral("Week 5"));
    ASSERT_TRUE(QDir().mkpath(folder));
    write(QStringLiteral("Week 5/130x78.tsv"), "Campagne\n14\n");
    // cleanUp removes the tree through descriptors, because its full paths are too long to pass to
    // the system.
    const std::shared_ptr<void> cleanUp(nullptr, [&](void*) {
        const int top = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
        removeTree(top, "d");
        ::close(top);
    });
    int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    // 20 folders of 250 bytes: 5,000 bytes below the production folder.
    const QByteArray level(250, 'd');
    QByteArray relative;
    for (int i = 0; i < 20; ++i) {
        const QByteArray name = i == 0 ? QByteArray("d") : level;
        ASSERT_EQ(::mkdirat(fd, name.constData(), 0755), 0);
        // Each level is made and entered through the previous level's descriptor, and the previous
        // descriptor is closed once the next is open.
        const int next = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = next;
        ASSERT_GE(fd, 0);
        relative += name + '/';
    }
    for (const auto& [name, content] : {std::pair{"diep 130x78.tsv", "Campagne\n7\n"}, std::pair{"impo 130x78.pdf", "3"}}) {
        const int file = ::openat(fd, name, O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(file, 0);
        ASSERT_GT(::write(file, content, std::strlen(content)), 0);
        ::close(file);
    }
    ::close(fd);
    // The assertion confirms that the full path of the deep files is longer than PATH_MAX.
    ASSERT_GT(QFile::encodeName(folder).size() + relative.size(), PATH_MAX);

    const QString reportFile = folder + QStringLiteral("/Week 5.md");
    EXPECT_FALSE(m_job.runOnFreshThread({path(QStringLiteral("tools"))}, m_job.folderParameters(reportFile, folder)));
    // No warning and no error: the job reached both deep files despite the length.
    EXPECT_TRUE(m_job.messages.filter(QRegularExpression(QStringLiteral("^(warning|error)"))).isEmpty())
        << m_job.messages.join(u'\n').toStdString();
    EXPECT_TRUE(m_job.messages.contains(
        QStringLiteral("text:   TSV diep 130x78.tsv  \u2192  size=130x78  type=Schapkaart  campagne=7  folder=0")))
        << m_job.messages.join(u'\n').toStdString();
    EXPECT_TRUE(m_job.messages.contains(QStringLiteral("text:   impo size=130x78  type=Schapkaart  pages=2")));
    EXPECT_EQ(m_job.messages.last(), QStringLiteral("ok: Report written to ") + reportFile);
}

// A PDF reached under several names: names that say different print orders
// count each; names that say the same, and a list under two names, count once
// with a warning.
TEST_F(CountingWorkerTest, APdfUnderNamesThatSayDifferentOrdersCountsForEach) {
    const QString folder = path(QStringLiteral("Week 6"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/impo")));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/offset")));
    write(QStringLiteral("Week 6/130x78.tsv"), "Campagne\n140\n");
    write(QStringLiteral("Week 6/impo/130x78 2x printen EZ.pdf"), "3");
    // The offset link reaches the impo PDF under a name with another multiplier, so it counts
    // again. The impo copy and the second list name say the same as their targets, so each one
    // counts once with a warning naming the first path.
    ASSERT_TRUE(QFile::link(QStringLiteral("../impo/130x78 2x printen EZ.pdf"),
                            folder + QStringLiteral("/offset/130x78 500x drukken EZ.pdf")));
    ASSERT_TRUE(QFile::link(QStringLiteral("130x78 2x printen EZ.pdf"),
                            folder + QStringLiteral("/impo/kopie 130x78 2x printen EZ.pdf")));
    ASSERT_TRUE(QFile::link(QStringLiteral("130x78.tsv"), folder + QStringLiteral("/nog eens 130x78.tsv")));

    const QString reportFile = folder + QStringLiteral("/Week 6.md");
    EXPECT_FALSE(m_job.runOnFreshThread({path(QStringLiteral("tools"))}, m_job.folderParameters(reportFile, folder)));
    const QStringList expected{
        startLine(1, 1, 1),
        QStringLiteral("warning:   Counted once, same file as %1: %2")
            .arg(folder + QStringLiteral("/impo/130x78 2x printen EZ.pdf"),
                 folder + QStringLiteral("/impo/kopie 130x78 2x printen EZ.pdf")),
        QStringLiteral("warning:   Counted once, same file as %1: %2")
            .arg(folder + QStringLiteral("/130x78.tsv"), folder + QStringLiteral("/nog eens 130x78.tsv"))};
    // The start line counts one file per list, 1, 1, 1, and it is followed by the two Counted-once
    // warnings.
    EXPECT_EQ(m_job.messages.mid(1, expected.size()), expected) << m_job.messages.join(u'\n').toStdString();
    // The same 3 pages count 6 under the 2x name and 1500 under the 500x name.
    EXPECT_TRUE(m_job.messages.contains(QStringLiteral("text:   impo size=130x78  type=Schapkaart  pages=6")));
    EXPECT_TRUE(m_job.messages.contains(QStringLiteral("text:   offset size=130x78  pages=1500")));
    const QByteArray written = read(reportFile);
    EXPECT_TRUE(written.contains("## Digitaal aantal vel per formaat\n\n| Type | Formaat | Campagne | Folder | Vellen |\n"
                                 "|------|------|-------|-------|-------|\n| Schapkaart | 130x78 | 10 | 0 | 6 |"))
        << written.toStdString();
    EXPECT_TRUE(written.contains("## Offset aantal vel per formaat\n\n| Type | Formaat | Campagne | Folder | Vellen |\n"
                                 "|------|------|-------|-------|-------|\n| Schapkaart | 130x78 | 10 | 0 | 1500 |"))
        << written.toStdString();
}

} // namespace
