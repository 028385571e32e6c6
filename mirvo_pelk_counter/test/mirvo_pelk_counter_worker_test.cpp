#include "mirvo_pelk_counter/src/callbacks/mirvo_pelk_counter_worker_callback.h"
#include "mirvo_pelk_counter/src/process/mirvo_pelk_counter_worker.h"

#include "fake_pdfinfo.h"
#include "test_files.h"

#include "pkg_core/src/exceptions/qv_exception.h"
#include "pkg_local_services/src/exceptions/local_service_not_present_exception.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Records what the job posts, one "kind: text" line per message, and plays
// the user-interface thread's abort requests into chosen wait points.
class RecordingPort : public CountingJobPort {
public:
    QStringList messages;
    int waits = 0;
    // Before the wait point with this number (1-based), an abort request arrives.
    int abortBeforeWait = 0;
    bool open = false;

    void send(const QString& text) override { messages << QStringLiteral("text: ") + text; }
    void sendBreadCrumb(const QString& label) override { messages << QStringLiteral("crumb: ") + label; }
    void sendProgress(int current, int total) override {
        messages << QStringLiteral("progress: %1/%2").arg(current).arg(total);
    }
    void sendOk(const QString& text) override { messages << QStringLiteral("ok: ") + text; }
    void sendError(const QString& text, bool bold) override {
        messages << QString::fromLatin1(bold ? "ERROR: " : "error: ") + text;
    }
    void sendWarning(const QString& text) override { messages << QStringLiteral("warning: ") + text; }
    void openAbortChannel(std::function<void()> onAbort) override {
        open = true;
        m_onAbort = std::move(onAbort);
        messages << QStringLiteral("register");
    }
    void closeAbortChannel() override {
        if (!open) return;
        open = false;
        m_onAbort = nullptr;
        messages << QStringLiteral("closed");
    }
    void waitPoint() override {
        ++waits;
        if (waits == abortBeforeWait && m_onAbort) m_onAbort();
    }

private:
    std::function<void()> m_onAbort;
};

const QStringList kAllSteps{
    "crumb: Step 1: parsing TSV files", "progress: 1/4", "crumb: Step 2: counting impo PDF pages", "progress: 2/4",
    "crumb: Step 3: counting offset PDF pages", "progress: 3/4", "crumb: Step 4: writing report", "progress: 4/4"};

class CountingWorkerTest : public TempFolderTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("tools")));
        writeFakePdfinfo(path(QStringLiteral("tools")));
        m_parameters.sendPort = m_port;
        m_parameters.file = path(QStringLiteral("report.md"));
    }

    // Runs the job on a fresh thread that sees only the fake pdfinfo.
    void runJob(const QStringList& toolFolders = {}) {
        onFreshThread(toolFolders.isEmpty() ? QStringList{path(QStringLiteral("tools"))} : toolFolders,
                      [&] { mirvo_pelk_counterWorkerCallback(m_parameters); });
    }

    QString startLine(int tsv, int impo, int offset) const {
        return QStringLiteral("text: Worker started \u2014 TSV: %1, impo: %2, offset: %3").arg(tsv).arg(impo).arg(offset);
    }

    std::shared_ptr<RecordingPort> m_port = std::make_shared<RecordingPort>();
    MirvoPelkCounterWorkerParameters m_parameters;
};

TEST_F(CountingWorkerTest, ThreeEmptyListsShowEveryStepAndWriteTheNotes) {
    runJob();
    QStringList expected{"register", startLine(0, 0, 0)};
    expected << kAllSteps << QStringLiteral("ok: Report written to ") + m_parameters.file << "closed";
    EXPECT_EQ(m_port->messages, expected);
    const QByteArray report = read(m_parameters.file);
    EXPECT_TRUE(report.contains("_No TSV files processed._"));
    EXPECT_TRUE(report.contains("_No impo PDF files processed._"));
    EXPECT_TRUE(report.contains("_No offset PDF files processed._"));
}

TEST_F(CountingWorkerTest, LogsEachFileWithItsOwnCountsAndSumsPerFormat) {
    m_parameters.tsvFiles = {write(QStringLiteral("a 90x90.tsv"), "Id\tCampagne\tFolder\nx\t10\t1\n"),
                             write(QStringLiteral("lijst.tsv"), "Id\tCampagne\nx\t7\n"),
                             write(QStringLiteral("b 90x90.tsv"), "Id\tCampagne\tFolder\nx\t20\t2\n"),
                             write(QStringLiteral("c 130x78.tsv"), "Campagne\n28\n")};
    m_parameters.impoFiles = {write(QStringLiteral("90x90 2x printen EZ.pdf"), "3"),
                              write(QStringLiteral("130x78.pdf"), "5"), write(QStringLiteral("90x90 b.pdf"), "4")};
    m_parameters.offsetFiles = {write(QStringLiteral("90x90 offset.pdf"), "5")};
    runJob();

    QStringList expected{"register", startLine(4, 3, 1), kAllSteps[0], kAllSteps[1],
                         QStringLiteral("text:   TSV a 90x90.tsv  \u2192  size=90x90  type=Wobbler  campagne=10  folder=1"),
                         QStringLiteral("text:   TSV lijst.tsv  \u2192  size=unknown  type=unknown  campagne=7  folder=0"),
                         QStringLiteral("text:   TSV b 90x90.tsv  \u2192  size=90x90  type=Wobbler  campagne=20  folder=2"),
                         QStringLiteral("text:   TSV c 130x78.tsv  \u2192  size=130x78  type=Schapkaart  campagne=28  folder=0"),
                         kAllSteps[2], kAllSteps[3],
                         // 6 single-sided sheets plus 4 pages double-sided
                         "text:   impo size=90x90  type=Wobbler  pages=8", "text:   impo size=130x78  type=Schapkaart  pages=3",
                         kAllSteps[4], kAllSteps[5], "text:   offset size=90x90  pages=3", kAllSteps[6], kAllSteps[7],
                         QStringLiteral("ok: Report written to ") + m_parameters.file, "closed"};
    EXPECT_EQ(m_port->messages, expected);
    const QByteArray report = read(m_parameters.file);
    EXPECT_TRUE(report.contains("| Wobbler | 90x90 | 30 | 3 |  33 |")) << report.toStdString();
    EXPECT_TRUE(report.contains("| unknown | unknown | 7 | 0 |  7 |")) << report.toStdString();
}

TEST_F(CountingWorkerTest, UnreadablePdfsCountZeroAndRaiseAWarningEach) {
    m_parameters.tsvFiles = {write(QStringLiteral("90x90.tsv"), "Id\tCampagne\nx\t12\n")};
    const QString broken = write(QStringLiteral("90x90 broken.pdf"), "broken");
    const QString missing = path(QStringLiteral("90x90 missing offset.pdf"));
    m_parameters.impoFiles = {broken, write(QStringLiteral("90x90 fine.pdf"), "2")};
    m_parameters.offsetFiles = {missing};
    runJob();
    const QStringList warnings = m_port->messages.filter(QRegularExpression(QStringLiteral("^warning: ")));
    ASSERT_EQ(warnings.size(), 2) << m_port->messages.join(u'\n').toStdString();
    EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("warning:   impo PDF not readable, counted as 0 pages: ") + broken));
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("Syntax Error: broken")));
    EXPECT_TRUE(warnings[1].startsWith(QStringLiteral("warning:   offset PDF not readable, counted as 0 pages: ") + missing));
    EXPECT_TRUE(m_port->messages.contains(QStringLiteral("text:   impo size=90x90  type=Wobbler  pages=1")));
    EXPECT_TRUE(m_port->messages.contains(QStringLiteral("text:   offset size=90x90  pages=0")));
    EXPECT_TRUE(m_port->messages.contains(QStringLiteral("ok: Report written to ") + m_parameters.file));
}

TEST_F(CountingWorkerTest, AnAbortWhileTheListsAreReadStopsBeforeThePdfs) {
    for (bool dutch : {false, true}) {
        m_port->messages.clear();
        m_port->waits = 0;
        m_port->abortBeforeWait = 1;
        m_parameters.dutch = dutch;
        m_parameters.tsvFiles = {write(QStringLiteral("a 90x90.tsv"), "Campagne\n5\n"),
                                 write(QStringLiteral("b 90x90.tsv"), "Campagne\n6\n")};
        m_parameters.impoFiles = {write(QStringLiteral("90x90.pdf"), "2")};
        runJob();
        // The step in progress finishes its lists; nothing after it is sent or written.
        const QStringList expected{"register", startLine(2, 1, 0), kAllSteps[0], kAllSteps[1],
                                   dutch ? "error: Stop verwerking" : "error: Abort processing",
                                   QStringLiteral("text:   TSV a 90x90.tsv  \u2192  size=90x90  type=Wobbler  campagne=5  folder=0"),
                                   QStringLiteral("text:   TSV b 90x90.tsv  \u2192  size=90x90  type=Wobbler  campagne=6  folder=0"),
                                   "closed"};
        EXPECT_EQ(m_port->messages, expected);
        EXPECT_FALSE(QFile::exists(m_parameters.file));
    }
}

TEST_F(CountingWorkerTest, AnAbortDuringThePdfStepsIsTakenOnlyWhileTheReportIsWritten) {
    // The PDF steps never wait, so a request sent meanwhile is handed over at
    // the report's wait, the second one here: the report is still written.
    const auto tail = [&] { return m_port->messages.mid(m_port->messages.size() - 3); };
    const QStringList written{"error: Abort processing", QStringLiteral("ok: Report written to ") + m_parameters.file,
                              "closed"};
    m_parameters.tsvFiles = {write(QStringLiteral("130x78.tsv"), "Campagne\n28\n")};
    m_parameters.impoFiles = {write(QStringLiteral("130x78.pdf"), "2")};
    m_port->abortBeforeWait = 2;
    runJob();
    EXPECT_EQ(tail(), written);
    EXPECT_TRUE(m_port->messages.contains(kAllSteps[7]));
    EXPECT_TRUE(read(m_parameters.file).contains("| Schapkaart | 130x78 | 2 | 0 | 1 |"));

    // Without TSV lists the report's wait is the first one: an abort cannot prevent the report.
    QFile::remove(m_parameters.file);
    m_port->messages.clear();
    m_port->waits = 0;
    m_port->abortBeforeWait = 1;
    m_parameters.tsvFiles = {};
    m_parameters.impoFiles = {};
    runJob();
    EXPECT_EQ(tail(), written);
    EXPECT_TRUE(QFile::exists(m_parameters.file));
}

TEST_F(CountingWorkerTest, AFailingStepEndsTheRunAndClosesTheChannel) {
    // An unreadable list: the read error, after the step's label.
    m_parameters.tsvFiles = {path(QStringLiteral("missing 90x90.tsv"))};
    EXPECT_THROW(runJob(), QVException);
    EXPECT_EQ(m_port->messages, (QStringList{"register", startLine(1, 0, 0), kAllSteps[0], kAllSteps[1], "closed"}));

    // No pdfinfo: fails in step 2 even with empty lists.
    m_port->messages.clear();
    m_parameters.tsvFiles = {};
    const QString noTools = path(QStringLiteral("no-tools"));
    QDir().mkpath(noTools);
    EXPECT_THROW(runJob({noTools}), LocalServiceNotPresentException);
    EXPECT_EQ(m_port->messages.last(), QStringLiteral("closed"));
    EXPECT_FALSE(m_port->messages.contains(kAllSteps[4]));
    EXPECT_FALSE(QFile::exists(m_parameters.file));
}

TEST_F(CountingWorkerTest, ErrorsOfAnyTypeReachTheCallerReadably) {
    class ThrowingPort : public RecordingPort {
    public:
        void sendBreadCrumb(const QString&) override { throw 42; }
    };
    auto port = std::make_shared<ThrowingPort>();
    m_parameters.sendPort = port;
    try {
        runJob();
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "The counting job failed with an error of unknown type");
    }
    EXPECT_FALSE(port->open);
}

} // namespace
