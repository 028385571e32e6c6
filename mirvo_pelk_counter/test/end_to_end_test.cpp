// The whole program as a user drives it: pick a production folder, press
// Start, watch the step trail and the live log, then read the report and the
// log file beside it. The job runs on the shell's background worker with the
// real pdfinfo, on PDFs written here.

#include "fake_pdfinfo.h"
#include "job_harness.h"
#include "mirvo_pelk_counter/src/process/mirvo_pelk_counter_worker.h"
#include "program_fixture.h"
#include "sample_pdf.h"

#include "pkg_core_ui/src/utils/qv_directory_picker.h"
#include "pkg_dark_mode/src/qv_dark_mode_model.h"
#include "pkg_local_services/src/services/process_runner.h"
#include "pkg_locale/src/qv_locale_model.h"
#include "pkg_core/src/utils/logger.h"
#include "pkg_simple_runner/src/events/background_worker.h"
#include "pkg_simple_runner/src/widgets/bread_crumb_trail.h"
#include "pkg_state_management/src/uncaught_error.h"
#include "pkg_widgets/src/buttons/qv_filled_button.h"
#include "pkg_widgets/src/common/qv_log_viewer.h"
#include "pkg_widgets/src/common/qv_text.h"
#include "pkg_widgets/src/decorations/qv_border_container.h"
#include "pkg_widgets/src/input/qv_single_directory_selector.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QListView>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QStyleHints>
#include <QTest>
#include <QWindow>
#include <QTimer>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <future>
#include <memory>

namespace {

using namespace std::chrono_literals;

const QString kAbortedEn = QStringLiteral("Processing is aborted, output may be incomplete (or removed)!");
const QString kAbortedNl = QStringLiteral("Verwerking is afgebroken, de uitvoer kan onvolledig zijn (of verwijderd)!");
const QStringList kJobSteps{QStringLiteral("Step 1: parsing TSV files"), QStringLiteral("Step 2: counting impo PDF pages"),
                            QStringLiteral("Step 3: counting offset PDF pages"),
                            QStringLiteral("Step 4: writing report")};

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

void writeScript(const QString& path, const QByteArray& body) {
    writeFile(path, "#!/bin/sh\n" + body);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A pdfinfo in folder tools that waits until the file gate exists, then runs the real one.
void writeGatedPdfinfo(const QString& tools, const QString& gate) {
    writeScript(tools + QStringLiteral("/pdfinfo"), "while [ ! -e '" + gate.toUtf8() + "' ]; do sleep 0.01; done\nexec '" +
                                                        ToolLookup().plain(QStringLiteral("pdfinfo")).toUtf8() +
                                                        "' \"$@\"\n");
}

// Runs fn on the shell's background worker and waits for it.
void onBackgroundWorker(std::function<void()> fn) {
    bool done = false;
    const auto job = BackgroundWorker::run(std::move(fn), [&](std::exception_ptr) { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 60000));
}

// The job's tool services are made on the worker (and on the PDF step's own
// threads) from the worker's lookup: folders searched ahead of PATH.
void setWorkerToolFolders(const QStringList& folders) {
    onBackgroundWorker([folders] {
        ToolLookup lookup;
        lookup.toolFolders = folders;
        ToolLookup::setCurrent(lookup);
    });
}

// A production folder of two TSV lists (two formats), impo PDFs (one of
// them damaged), offset PDFs, and what the scan must leave alone.
struct ProductionFolder {
    ProductionFolder() {
        folder = QDir(dir.path()).filePath(QStringLiteral("Week 12"));
        add(QStringLiteral("lijsten/Schapkaart 130x78.tsv"),
            "Winkel\tCampagne\tFolder\n1001\t100\t30\n@totaal\t100\t30\n1002\t30\t10\n");
        add(QStringLiteral("lijsten/wobbler 90x90.TSV"), "Winkel\tCampagne\tFolder\r\n1001\t70\t12\r\n1002\t70\t\r\n");
        addPdf(QStringLiteral("impo/130x78 impo 2x printen.pdf"), 3); // 6 pages double-sided: 3 sheets
        addPdf(QStringLiteral("impo/90x90 EZ 3x drukken.pdf"), 2);    // single-sided: 6 sheets
        add(QStringLiteral("impo/90x90 kapot.pdf"), "%PDF-1.4\n1 0 obj garbage\n");
        addPdf(QStringLiteral("impo/offset 90x90.pdf"), 1); // "offset" wins over "impo"
        addPdf(QStringLiteral("offset/130x78 drukvel.pdf"), 5);
        // Left alone: hidden entries, other files, PDFs that are neither kind.
        addPdf(QStringLiteral(".oud/130x78 impo.pdf"), 9);
        add(QStringLiteral("lijsten/.~lock 90x90.tsv"), "Campagne\n1000\n");
        add(QStringLiteral("notities.txt"), "impo offset");
        addPdf(QStringLiteral("proef 90x90.pdf"), 4);
    }

    QString path(const QString& relative) const { return QDir(folder).filePath(relative); }
    void add(const QString& relative, const QByteArray& bytes) const { writeFile(path(relative), bytes); }
    void addPdf(const QString& relative, int pages) const {
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        writeSamplePdf(path(relative), pages);
    }
    QString report() const { return path(QStringLiteral("Week 12.md")); }
    QString logFile() const { return path(QStringLiteral("Week 12.log")); }

    QTemporaryDir dir;
    QString folder;
};

const QByteArray kReport = "# MIRVO PELK Dozivuvur Rapport\n"
                           "\n"
                           "## Aantal kaarten verdeeld over campagne en folder\n"
                           "\n"
                           "| Type | Formaat | Campagne | Folder | Totaal |\n"
                           "|------|------|----------|--------| -------|\n"
                           "| Schapkaart | 130x78 | 130 | 40 |  170 |\n"
                           "| Wobbler | 90x90 | 140 | 12 |  152 |\n"
                           "\n"
                           "## Digitaal aantal vel per formaat\n"
                           "\n"
                           "| Type | Formaat | Campagne | Folder | Vellen |\n"
                           "|------|------|-------|-------|-------|\n"
                           "| Schapkaart | 130x78 | 10 | 3 | 3 |\n"
                           "| Wobbler | 90x90 | 12 | 1 | 6 |\n"
                           "\n"
                           "## Offset aantal vel per formaat\n"
                           "\n"
                           "| Type | Formaat | Campagne | Folder | Vellen |\n"
                           "|------|------|-------|-------|-------|\n"
                           "| Wobbler | 90x90 | 12 | 1 | 1 |\n"
                           "| Schapkaart | 130x78 | 10 | 3 | 3 |\n";

// The job's own lines for the folder above, up to the report line.
QStringList jobLines(const ProductionFolder& f) {
    return {QStringLiteral("Worker started \u2014 TSV: 2, impo: 3, offset: 2"),
            QStringLiteral("  TSV Schapkaart 130x78.tsv  \u2192  size=130x78  type=Schapkaart  campagne=130  folder=40"),
            QStringLiteral("  TSV wobbler 90x90.TSV  \u2192  size=90x90  type=Wobbler  campagne=140  folder=12"),
            QStringLiteral("  impo size=130x78  type=Schapkaart  pages=3"),
            QStringLiteral("  impo size=90x90  type=Wobbler  pages=6"),
            QStringLiteral("  impo PDF not readable, counted as 0 pages: ") + f.path(QStringLiteral("impo/90x90 kapot.pdf")) +
                QStringLiteral(" (\u2026)"),
            QStringLiteral("  offset size=90x90  pages=1"), QStringLiteral("  offset size=130x78  pages=3")};
}

class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (ToolLookup().withToolFolders(QStringLiteral("pdfinfo")).isEmpty()) GTEST_SKIP() << "pdfinfo not installed";
        setWorkerToolFolders({});
        QVDirectoryPicker::setDialog(
            [this](QWidget*, const QString&, QVDirectoryPicker::Answer answer) { answer(m_chosen); });
        program = std::make_unique<Program>();
        program->timers.advance(1000ms);
        settle();
        ASSERT_EQ(program->app()->navigator()->currentRoute(), QStringLiteral("/runner"));
        setLanguage(QStringLiteral("en_US"));
    }

    void TearDown() override {
        program.reset();
        settle();
        QVDirectoryPicker::setDialog({});
        setWorkerToolFolders(ToolLookup::defaultToolFolders());
    }

    void setLanguage(const QString& locale) {
        program->read<QVLocaleModel>()->setLocale(locale);
        settle();
    }

    WorkerRunner* runner() const { return program->window.findChild<WorkerRunner*>(); }
    WorkerRunnerView* view() const { return runner()->view(); }

    static void click(QWidget* widget) {
        clickAtCentre(widget);
        settle();
    }

    void pickFolder(const QString& folder) {
        m_chosen = folder;
        auto* selector = program->window.findChild<QVSingleDirectorySelector*>();
        ASSERT_NE(selector, nullptr);
        click(selector->button());
    }

    // The only place that knows which widget is the Start button.
    void pressStart() {
        QWidget* start = program->startButton();
        click(start);
    }
    void pressAbort() {
        QWidget* abort = view()->abortButton();
        // Not within the double-click interval of Abort taking Start's place.
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        click(abort);
    }

    QStringList trail() const {
        return view()->trail()->items();
    }

    // Handles events until the trail ends the job (Ready or Error, in
    // either language) and the runner's own closing lines have arrived.
    void waitForEnd() {
        static const QStringList ends{QStringLiteral("Ready"), QStringLiteral("Klaar"), QStringLiteral("Error"),
                                      QStringLiteral("Fout")};
        ASSERT_TRUE(QTest::qWaitFor([&] { return !trail().isEmpty() && ends.contains(trail().last()); }, 120000))
            << trail().join(QLatin1Char('|')).toStdString();
        settle();
    }

    void waitForStep(const QString& step) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return trail().contains(step); }, 120000)) << step.toStdString();
    }

    // The live log as shown; the time of the Ready line and the tool's
    // reason for an unreadable PDF as "…".
    QStringList log() const {
        static const QRegularExpression ready(QStringLiteral("^(Ready|Klaar) \\(\\d+:\\d\\d:\\d\\d\\.\\d{6}\\)$"));
        static const QRegularExpression unreadable(
            QStringLiteral("^(  \\w+ PDF not readable, counted as 0 pages: .*\\.pdf) \\(.+\\)$"));
        const QAbstractItemModel* model = view()->log()->model();
        QStringList lines;
        for (int row = 0; row < model->rowCount(); ++row) {
            QString line = model->index(row, 0).data(Qt::DisplayRole).toString();
            if (const auto m = ready.match(line); m.hasMatch()) line = m.captured(1) + QStringLiteral(" (\u2026)");
            if (const auto m = unreadable.match(line); m.hasMatch()) line = m.captured(1) + QStringLiteral(" (\u2026)");
            lines << line;
        }
        return lines;
    }

    QStringList head() const {
        return {runner()->controller().model()->logHeader(), QStringLiteral("."), QStringLiteral("Start"),
                QStringLiteral(".")};
    }

    std::unique_ptr<Program> program;
    ToolFolder tools{{QStringLiteral("pdfinfo"), QStringLiteral("soffice")}};

private:
    std::optional<QString> m_chosen;
};

TEST_F(EndToEndTest, AFolderYieldsTheReportTheLiveLogAndTheLogFile) {
    ProductionFolder f;
    // One list arrives after the folder was picked: the job counts it all the same.
    const QString late = f.path(QStringLiteral("lijsten/wobbler 90x90.TSV"));
    const QByteArray lateBytes = readAll(late);
    ASSERT_TRUE(QFile::remove(late));
    pickFolder(f.folder);
    ASSERT_EQ(program->formState->file(), f.report());
    writeFile(late, lateBytes);
    pressStart();
    waitForEnd();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(f.logFile()); }, 60000));

    EXPECT_EQ(readAll(f.report()), kReport);
    EXPECT_EQ(trail(), QStringList{"Start"} + kJobSteps + QStringList{"Ready"});
    const QStringList expected = head() + jobLines(f) +
                                 QStringList{QStringLiteral("Report written to ") + f.report(), ".", "Ready (\u2026)",
                                             ".", "Completed with warnings"};
    EXPECT_EQ(log(), expected);

    // The damaged file is the one warning of the job; the summary is the other.
    const QVLogViewerStore& store = runner()->controller().model()->store();
    const std::vector<QVLogInfo> warnings = store.warnings();
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_TRUE(warnings[0].text().contains(QStringLiteral("90x90 kapot.pdf")));
    // The tool's reason, its lines joined: the record is one line of the log file.
    EXPECT_TRUE(warnings[0].text().contains(QStringLiteral("pdfinfo failed")));
    EXPECT_FALSE(warnings[0].text().contains(QLatin1Char('\n')));
    EXPECT_EQ(warnings[1].text(), QStringLiteral("Completed with warnings"));
    EXPECT_FALSE(store.hasErrors());

    // The log file holds every record of the live log, "time  text" a line.
    const QStringList fileLines = QString::fromUtf8(readAll(f.logFile())).split(QLatin1Char('\n'));
    ASSERT_EQ(fileLines.size(), int(store.fetchAll().size()) + 1);
    EXPECT_EQ(fileLines.last(), QString());
    for (size_t i = 0; i < store.fetchAll().size(); ++i) {
        EXPECT_EQ(fileLines[int(i)], store.fetchAll()[i].toString());
        EXPECT_TRUE(fileLines[int(i)].endsWith(QStringLiteral("  ") + store.fetchAll()[i].text()));
    }
    // No form-state file: the counting form state has a single entry.
    EXPECT_FALSE(QFile::exists(f.path(QStringLiteral("Week 12.gui"))));

    // The page is idle again: Start offered, Abort gone with the finished job.
    EXPECT_TRUE(program->startButton()->isVisible());
    EXPECT_FALSE(program->startButton()->disabled());
    EXPECT_FALSE(view()->abortButton()->isVisible());

    // A second run replaces the report and the log file.
    writeFile(f.report(), "stale");
    pressStart();
    waitForEnd();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(f.logFile()); }, 60000));
    EXPECT_EQ(readAll(f.report()), kReport);
    EXPECT_EQ(log(), expected);

    // The finished job switched to Dutch and dark in place.
    const auto darkMode = program->read<QVDarkModeModel>();
    setLanguage(QStringLiteral("nl_NL"));
    // The form speaks Dutch and still shows the chosen folder.
    auto* selector = program->window.findChild<QVSingleDirectorySelector*>();
    EXPECT_EQ(selector->folderText()->text(), QStringLiteral("Week 12"));
    EXPECT_EQ(selector->frame()->label(), QStringLiteral("Productie map"));
    if (darkMode->mode() != ThemeMode::dark) darkMode->toggleMode();
    settle();
    setLanguage(QStringLiteral("en_US"));
    darkMode->toggleMode();
    settle();
    // Language and mode changed in place: the finished job's log is still shown.
    EXPECT_EQ(log(), expected);
}

TEST_F(EndToEndTest, AFolderWithNothingToCountWritesTheThreeNotes) {
    ProductionFolder f;
    QDir(f.folder).removeRecursively();
    f.add(QStringLiteral("notities.txt"), "nothing here");
    f.add(QStringLiteral(".verborgen/90x90.tsv"), "Campagne\n5\n");
    pickFolder(f.folder);
    pressStart();
    waitForEnd();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(f.logFile()); }, 60000));

    EXPECT_EQ(readAll(f.report()), QByteArray("# MIRVO PELK Dozivuvur Rapport\n\n"
                                              "## Aantal kaarten verdeeld over campagne en folder\n\n"
                                              "_No TSV files processed._\n\n"
                                              "## Digitaal aantal vel per formaat\n\n"
                                              "_No impo PDF files processed._\n\n"
                                              "## Offset aantal vel per formaat\n\n"
                                              "_No offset PDF files processed._\n"));
    EXPECT_EQ(trail(), QStringList{"Start"} + kJobSteps + QStringList{"Ready"});
    // No warning and no error: no summary line.
    const QStringList job{QStringLiteral("Worker started \u2014 TSV: 0, impo: 0, offset: 0"),
                          QStringLiteral("Report written to ") + f.report(), ".", "Ready (\u2026)"};
    EXPECT_EQ(log(), head() + job);
}

// Lists that count less than a person reads in them end the run with
// warnings; a list whose name holds a line break stays one line of the log.
TEST_F(EndToEndTest, ListsThatCountLessThanTheyShowEndWithWarnings) {
    ProductionFolder f;
    QDir(f.folder).removeRecursively();
    f.add(QStringLiteral("lijsten/a 90x90.tsv"), "Winkel\tCampagne\tFolder\n1001\t1.250\t10\n1002\t5\tn.v.t.\n");
    f.add(QStringLiteral("lijsten/b 130x78.tsv"), "winkel\tcampagne\tfolder\n1001\t3\t4\n");
    f.add(QStringLiteral("lijsten/c\n90x90.tsv"), "Winkel\tCampagne\n1001\t2\n");
    pickFolder(f.folder);
    pressStart();
    waitForEnd();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(f.logFile()); }, 60000));

    const QStringList lines = log();
    const auto has = [&](const QString& line) { return lines.contains(line); };
    EXPECT_TRUE(has(QStringLiteral("  TSV file '%1', line 2, column \"Campagne\": \"1.250\" is not a whole number, "
                                   "counted as 0")
                        .arg(f.path(QStringLiteral("lijsten/a 90x90.tsv")))))
        << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(has(QStringLiteral("  TSV file '%1' has no \"Campagne\" or \"Folder\" column, counted as 0")
                        .arg(f.path(QStringLiteral("lijsten/b 130x78.tsv")))));
    EXPECT_TRUE(has(QStringLiteral("  TSV c\\n90x90.tsv  \u2192  size=90x90  type=Wobbler  campagne=2  folder=0")));
    EXPECT_EQ(lines.last(), QStringLiteral("Completed with warnings"));
    // The counts stay as the rule has them.
    EXPECT_TRUE(readAll(f.report()).contains("| Wobbler | 90x90 | 7 | 10 |  17 |")) << readAll(f.report()).toStdString();

    // One line per record, each with its time, and times never run backwards.
    const QStringList fileLines = QString::fromUtf8(readAll(f.logFile())).split(QLatin1Char('\n'));
    const auto& records = runner()->controller().model()->store().fetchAll();
    ASSERT_EQ(fileLines.size(), qsizetype(records.size()) + 1);
    static const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}  "));
    for (qsizetype i = 0; i + 1 < fileLines.size(); ++i) {
        EXPECT_TRUE(stamp.match(fileLines[i]).hasMatch()) << fileLines[i].toStdString();
        if (i > 0) { EXPECT_LE(fileLines[i - 1].left(23), fileLines[i].left(23)); }
    }
}

// A list as a spreadsheet program exports it: an address with a line break, a
// name with a tab and doubled quotes are one quoted cell each, and the run
// ends Ready. A quote left open is named, its rows still count, and the run
// ends with warnings; so does a list typed by hand whose quotes are stray.
TEST_F(EndToEndTest, QuotedCellsCountAsTheSpreadsheetWroteThem) {
    ProductionFolder f;
    QDir(f.folder).removeRecursively();
    f.add(QStringLiteral("lijsten/Winkels 130x78.tsv"), "Winkel\tAdres\tCampagne\tFolder\n"
                                                        "W1\t\"Kerkstraat 1\n1234 AB Utrecht\"\t100\t50\n"
                                                        "W2\t\"Markt \"\"2\"\"\tachter\"\t10\t5\n");
    pickFolder(f.folder);
    pressStart();
    waitForEnd();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(f.logFile()); }, 60000));
    EXPECT_TRUE(readAll(f.report()).contains("| Schapkaart | 130x78 | 110 | 55 |  165 |")) << readAll(f.report()).toStdString();
    const QStringList job{QStringLiteral("Worker started \u2014 TSV: 1, impo: 0, offset: 0"),
                          QStringLiteral("  TSV Winkels 130x78.tsv  \u2192  size=130x78  type=Schapkaart  campagne=110  "
                                         "folder=55"),
                          QStringLiteral("Report written to ") + f.report(), ".", "Ready (\u2026)"};
    EXPECT_EQ(log(), head() + job);

    const QString open = f.path(QStringLiteral("lijsten/Open 130x78.tsv"));
    f.add(QStringLiteral("lijsten/Open 130x78.tsv"), "Winkel\tAdres\tCampagne\tFolder\n"
                                                     "W3\t\"Dorpsweg 3\t7\t1\n"
                                                     "W4\tPlein 4\t3\t1\t2\n");
    pressStart();
    waitForEnd();
    QStringList lines = log();
    EXPECT_TRUE(lines.contains(QStringLiteral("  TSV Open 130x78.tsv  \u2192  size=130x78  type=Schapkaart  "
                                              "campagne=10  folder=2")))
        << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines.contains(
        QStringLiteral("  TSV file '%1', line 2: a quote opens a cell and is not closed, read as plain text").arg(open)));
    EXPECT_TRUE(lines.contains(QStringLiteral("  TSV file '%1', line 3 has more cells than the header").arg(open)));
    EXPECT_EQ(lines.last(), QStringLiteral("Completed with warnings"));
    EXPECT_TRUE(readAll(f.report()).contains("| Schapkaart | 130x78 | 120 | 57 |  177 |")) << readAll(f.report()).toStdString();

    // Typed by hand: a remark that opens a quote, a later one inside a word.
    const QString spoed = f.path(QStringLiteral("lijsten/Spoed 130x78.tsv"));
    f.add(QStringLiteral("lijsten/Spoed 130x78.tsv"), "Winkel\tCampagne\tFolder\tOpmerking\n"
                                                      "Amsterdam\t65\t71\t\"Spoed\n"
                                                      "Utrecht\t32\t30\tok\n"
                                                      "Rotterdam\t33\t51\tok\n"
                                                      "Den Haag\t60\t94\t\"Actie\" week 12\n");
    // A name that starts with a quoted word: the quote ends the cell only before a tab.
    const QString levering = f.path(QStringLiteral("lijsten/Levering 130x78.tsv"));
    f.add(QStringLiteral("lijsten/Levering 130x78.tsv"), "Winkel\tCampagne\tFolder\tOpmerking\n"
                                                         "A\t10\t1\tok\n"
                                                         "\"Spoed\" levering\t40\t20\tlet op 27\"\n"
                                                         "B\t7\t3\tok\n");
    pressStart();
    waitForEnd();
    lines = log();
    EXPECT_TRUE(lines.contains(QStringLiteral("  TSV Spoed 130x78.tsv  \u2192  size=130x78  type=Schapkaart  "
                                              "campagne=190  folder=246")))
        << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("  TSV Levering 130x78.tsv  \u2192  size=130x78  type=Schapkaart  "
                                              "campagne=57  folder=24")));
    for (const auto& [list, line] : {std::pair{spoed, 2}, {spoed, 5}, {levering, 3}}) {
        EXPECT_TRUE(lines.contains(
            QStringLiteral("  TSV file '%1', line %2: a quote opens a cell and is not closed, read as plain text")
                .arg(list)
                .arg(line)));
    }
    EXPECT_EQ(lines.last(), QStringLiteral("Completed with warnings"));
    EXPECT_TRUE(readAll(f.report()).contains("| Schapkaart | 130x78 | 367 | 327 |  694 |")) << readAll(f.report()).toStdString();
}

// An export with a byte-order mark, CR LF, line breaks, tabs and doubled
// quotes ends Ready; a ditto mark that joins two cells while the row keeps the
// header's number of cells is named, and the run ends with warnings.
TEST_F(EndToEndTest, ADittoMarkThatJoinsCellsIsNamedAndAnExportIsNot) {
    ProductionFolder f;
    QDir(f.folder).removeRecursively();
    f.add(QStringLiteral("lijsten/Export 130x78.tsv"),
          "\xEF\xBB\xBFNaam\tAdres\tOpmerking\tCampagne\tFolder\r\nJansen\t\"Kerkstraat 1\r\nUtrecht\"\t\"scherm "
          "27\"\"\"\t10\t5\r\nBakker\tMarkt 2\t\"a\tb\"\t7\t2\r\n");
    pickFolder(f.folder);
    pressStart();
    waitForEnd();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(f.logFile()); }, 60000));
    const QStringList job{QStringLiteral("Worker started \u2014 TSV: 1, impo: 0, offset: 0"),
                          QStringLiteral("  TSV Export 130x78.tsv  \u2192  size=130x78  type=Schapkaart  campagne=17  "
                                         "folder=7"),
                          QStringLiteral("Report written to ") + f.report(), ".", "Ready (\u2026)"};
    EXPECT_EQ(log(), head() + job);

    const QString ditto = f.path(QStringLiteral("lijsten/Ditto 130x78.tsv"));
    f.add(QStringLiteral("lijsten/Ditto 130x78.tsv"), "Naam\tOpmerking\tScherm\tCampagne\tFolder\n"
                                                      "Jansen\tx\t24\"\t10\t5\n"
                                                      "Piet\t\"\t27\"\t20\t3\t\n"
                                                      "\"\"\tidem\t\t12\t5\n");
    pressStart();
    waitForEnd();
    const QStringList lines = log();
    EXPECT_TRUE(lines.contains(QStringLiteral("  TSV Ditto 130x78.tsv  \u2192  size=130x78  type=Schapkaart  "
                                              "campagne=13  folder=5")))
        << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("  TSV file '%1', line 3: a quoted cell begins with a tab: a lone quote "
                                              "(a ditto mark) may have joined cells or rows")
                                   .arg(ditto)));
    EXPECT_TRUE(lines.contains(QStringLiteral("  TSV file '%1', line 4: the row is left out, as its first cell is an "
                                              "empty quoted cell; if the quotes are a ditto mark, the row should count")
                                   .arg(ditto)));
    EXPECT_EQ(lines.last(), QStringLiteral("Completed with warnings"));
    EXPECT_TRUE(readAll(f.report()).contains("| Schapkaart | 130x78 | 30 | 12 |  42 |")) << readAll(f.report()).toStdString();
}

// Abort requests reach the job only where it waits: while a list is read,
// while pdfinfo runs and while the report is written. Each case holds the job at the step it
// names (a list that is a pipe, a pdfinfo that waits for a file) until
// Abort was pressed, so the request is queued before the job's next wait.
TEST_F(EndToEndTest, AbortDuringTheListsOrThePdfSteps) {
    struct Case {
        const char* name;
        bool duringPdfs;
        bool dutch;
    };
    for (const Case c : {Case{"lists, English", false, false}, Case{"lists, Dutch", false, true},
                         Case{"PDF steps, English", true, false}}) {
        SCOPED_TRACE(c.name);
        ProductionFolder f;
        setLanguage(c.dutch ? QStringLiteral("nl_NL") : QStringLiteral("en_US"));
        pickFolder(f.folder);

        // The job is held before its first list until Abort was pressed.
        std::promise<void> mayRead;
        const std::shared_ptr<void> release(nullptr, [&mayRead](void*) {
            try {
                mayRead.set_value();
            } catch (const std::future_error&) {
            }
            onBackgroundWorker([] { detail::setBeforeListRead({}); });
        });
        const QString gateFile = f.dir.filePath(QStringLiteral("pdfinfo-may-run"));
        if (c.duringPdfs) {
            const QString tools = f.dir.filePath(QStringLiteral("gated-tools"));
            writeGatedPdfinfo(tools, gateFile);
            setWorkerToolFolders({tools});
        } else {
            onBackgroundWorker([held = mayRead.get_future().share()] {
                detail::setBeforeListRead([held](const QString&) { held.wait(); });
            });
        }

        pressStart();
        waitForStep(c.duringPdfs ? kJobSteps[1] : kJobSteps[0]);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view()->abortButton()->isVisible(); }, 60000));
        pressAbort();
        EXPECT_TRUE(view()->abortButton()->disabled());
        if (c.duringPdfs) writeFile(gateFile, "");
        else mayRead.set_value();
        waitForEnd();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(f.logFile()); }, 60000));
        if (c.duringPdfs) setWorkerToolFolders({});

        const QString ready = c.dutch ? QStringLiteral("Klaar") : QStringLiteral("Ready");
        const QString reply = c.dutch ? QStringLiteral("Stop verwerking") : QStringLiteral("Abort processing");
        const QStringList tail{".", ready + QStringLiteral(" (\u2026)"), c.dutch ? kAbortedNl : kAbortedEn, ".",
                               c.dutch ? QStringLiteral("Voltooid met fouten") : QStringLiteral("Completed with errors")};
        const QStringList job = jobLines(f);
        if (c.duringPdfs) {
            // Taken while pdfinfo runs: the runs end, nothing after step 2 runs.
            EXPECT_EQ(trail(), (QStringList{"Start", kJobSteps[0], kJobSteps[1], ready}));
            const QStringList lists{job[0], job[1], job[2], reply};
            EXPECT_EQ(log(), head() + lists + tail);
            EXPECT_FALSE(QFile::exists(f.report()));
        } else {
            // The list being read is left there; nothing after it runs.
            EXPECT_EQ(trail(), (QStringList{"Start", kJobSteps[0], ready}));
            const QStringList lists{job[0], reply};
            EXPECT_EQ(log(), head() + lists + tail);
            EXPECT_FALSE(QFile::exists(f.report()));
        }
        // The abort ended the job normally: its log lies beside the (missing) report.
        EXPECT_TRUE(readAll(f.logFile()).endsWith(tail.last().toUtf8() + '\n'));
    }
}

// A report the writer refuses (PDF sheets of a format no list names): the
// error path, and the report of the earlier run stays as it was.
TEST_F(EndToEndTest, AReportThatCannotBeWrittenLeavesTheEarlierOneIntact) {
    ProductionFolder f;
    pickFolder(f.folder);
    pressStart();
    waitForEnd();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(f.logFile()); }, 60000));
    ASSERT_EQ(readAll(f.report()), kReport);

    f.addPdf(QStringLiteral("impo/148x210 flyer.pdf"), 2);
    pickFolder(f.folder);
    pressStart();
    waitForEnd();

    EXPECT_EQ(trail(), QStringList{"Start"} + kJobSteps + QStringList{"Error"});
    const QStringList lines = log();
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.mid(lines.size() - 3), (QStringList{".", "Error", kAbortedEn}));
    const QString message = QStringLiteral("Format 148x210 has impo sheets but no TSV totals");
    EXPECT_TRUE(lines.contains(message)) << lines.join(QLatin1Char('\n')).toStdString();
    ASSERT_NE(view()->toast(), nullptr);
    EXPECT_EQ(view()->toast()->text(), message);
    EXPECT_EQ(readAll(f.report()), kReport);
    // Deleted at the start, not written after a failure.
    EXPECT_FALSE(QFile::exists(f.logFile()));
    // The page is usable again; Abort stays with the failed job, disabled.
    EXPECT_TRUE(program->startButton()->isVisible());
    EXPECT_TRUE(view()->abortButton()->isVisible());
    EXPECT_TRUE(view()->abortButton()->disabled());
}

// Abort takes Start's place when a run starts. The second click of a double
// click on Start, or one a moment later, lands on it and is no abort; a click
// once the double-click interval has passed is.
TEST_F(EndToEndTest, ADoubleClickOnStartDoesNotAbortTheRunItStarted) {
    QStyleHints* hints = QGuiApplication::styleHints();
    const std::shared_ptr<void> restore(
        nullptr, [hints, interval = hints->mouseDoubleClickInterval()](void*) { hints->setMouseDoubleClickInterval(interval); });
    // Wide enough that a click 0.25 s after the first is inside it on a loaded machine.
    const int interval = 800;
    hints->setMouseDoubleClickInterval(interval);

    enum class Second { doubleClick, after250ms, afterTheInterval };
    struct Case {
        const char* name;
        Second second;
        bool aborts;
    };
    for (const Case c : {Case{"double click", Second::doubleClick, false},
                         Case{"second click 0.25 s later", Second::after250ms, false},
                         Case{"click after the interval", Second::afterTheInterval, true}}) {
        SCOPED_TRACE(c.name);
        ProductionFolder f;
        pickFolder(f.folder);
        // pdfinfo waits until the clicks are done, so the run is still going.
        const QString gate = f.dir.filePath(QStringLiteral("pdfinfo-may-run"));
        const QString tools = f.dir.filePath(QStringLiteral("gated-tools"));
        writeGatedPdfinfo(tools, gate);
        setWorkerToolFolders({tools});

        // Both clicks go to the window where Start is, as the system sends them.
        QWindow* window = program->window.windowHandle();
        QWidget* start = program->startButton();
        const QPoint at = start->mapTo(&program->window, start->rect().center());
        QTest::mouseClick(window, Qt::LeftButton, {}, at);
        QElapsedTimer sinceFirst;
        sinceFirst.start();
        QWidget* abort = view()->abortButton();
        ASSERT_TRUE(QTest::qWaitFor([&] { return abort->isVisible(); }, 60000));
        // The button counts its interval from here; a slow start must not make the clicks look late.
        QElapsedTimer sinceAbortAppeared;
        sinceAbortAppeared.start();
        QWidget* under = program->window.childAt(at);
        ASSERT_TRUE(under == abort || abort->isAncestorOf(under)) << "Abort is not where Start was";
        switch (c.second) {
        case Second::doubleClick:
            // Undoes the pause QTest puts after a click: the next press is a double click.
            QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval;
            break;
        case Second::after250ms:
            QTest::qWait(int(std::max<qint64>(0, 250 - sinceFirst.elapsed())));
            break;
        case Second::afterTheInterval:
            QTest::qWait(interval + 100);
            break;
        }
        QTest::mouseClick(window, Qt::LeftButton, {}, at);
        if (!c.aborts) {
            EXPECT_LT(sinceAbortAppeared.elapsed(), interval) << "the second click came too late to tell";
        }
        writeFile(gate, "");
        waitForEnd();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(f.logFile()); }, 60000));
        setWorkerToolFolders({});

        const QStringList lines = log();
        const QString shown = lines.join(QLatin1Char('\n'));
        EXPECT_EQ(lines.contains(QStringLiteral("Abort processing")), c.aborts) << shown.toStdString();
        EXPECT_EQ(lines.contains(kAbortedEn), c.aborts) << shown.toStdString();
        EXPECT_EQ(lines.last(), c.aborts ? QStringLiteral("Completed with errors") : QStringLiteral("Completed with warnings"));
        EXPECT_EQ(readAll(f.report()), c.aborts ? QByteArray() : kReport);
    }
}

// What the scan cannot count is named in the live log and the run ends with
// warnings; links and extra names add nothing to the report. Names that are
// not UTF-8 count, shown with their bytes escaped.
TEST_F(EndToEndTest, WhatTheScanLeavesOutIsNamedAndTheRunEndsWithWarnings) {
    ProductionFolder f;
    const QString pipe = f.dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(pipe, f.path(QStringLiteral("lijsten/pijp 90x90.tsv"))));
    ASSERT_TRUE(
        QFile::link(QStringLiteral("Schapkaart 130x78.tsv"), f.path(QStringLiteral("lijsten/kopie 130x78.tsv"))));
    // "été" in Latin-1: names Qt cannot open; the job opens them by their bytes.
    const QByteArray latin1List = QFile::encodeName(f.path(QStringLiteral("lijsten/"))) + "\xE9t\xE9 90x90.tsv";
    const int fd = ::open(latin1List.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "Campagne\n5\n", 11), 11);
    ::close(fd);
    const QByteArray latin1Pdf = QFile::encodeName(f.path(QStringLiteral("impo/"))) + "\xE9t\xE9 130x78 impo.pdf";
    const QString made = f.dir.filePath(QStringLiteral("ete.pdf"));
    writeSamplePdf(made, 4); // double-sided: 2 sheets
    ASSERT_EQ(::rename(QFile::encodeName(made).constData(), latin1Pdf.constData()), 0);
    const std::shared_ptr<void> cleanUp(nullptr, [&](void*) {
        ::unlink(latin1List.constData());
        ::unlink(latin1Pdf.constData());
    });

    pickFolder(f.folder);
    pressStart();
    waitForEnd();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(f.logFile()); }, 60000));

    // The Latin-1 list is read first and adds 5 to 90x90; the Latin-1 PDF adds 2 sheets to 130x78.
    QByteArray report = kReport;
    report.replace("| Schapkaart | 130x78 | 130 | 40 |  170 |\n| Wobbler | 90x90 | 140 | 12 |  152 |",
                   "| Wobbler | 90x90 | 145 | 12 |  157 |\n| Schapkaart | 130x78 | 130 | 40 |  170 |");
    report.replace("| Schapkaart | 130x78 | 10 | 3 | 3 |\n| Wobbler | 90x90 | 12 | 1 | 6 |",
                   "| Schapkaart | 130x78 | 10 | 3 | 5 |\n| Wobbler | 90x90 | 13 | 1 | 6 |");
    report.replace("| Wobbler | 90x90 | 12 | 1 | 1 |", "| Wobbler | 90x90 | 13 | 1 | 1 |");
    EXPECT_EQ(readAll(f.report()), report);
    QStringList job = jobLines(f);
    job[0] = QStringLiteral("Worker started \u2014 TSV: 3, impo: 4, offset: 2");
    job.insert(1, QStringLiteral("  TSV \\xE9t\\xE9 90x90.tsv  \u2192  size=90x90  type=Wobbler  campagne=5  folder=0"));
    job[4] = QStringLiteral("  impo size=130x78  type=Schapkaart  pages=5");
    const QStringList scan{
        QStringLiteral("  Counted once, same file as %1: %2")
            .arg(f.path(QStringLiteral("lijsten/Schapkaart 130x78.tsv")),
                 f.path(QStringLiteral("lijsten/kopie 130x78.tsv"))),
        QStringLiteral("  Not counted, link to a named pipe: ") + f.path(QStringLiteral("lijsten/pijp 90x90.tsv"))};
    const QStringList end{QStringLiteral("Report written to ") + f.report(), ".", "Ready (\u2026)", ".",
                          "Completed with warnings"};
    EXPECT_EQ(log(), head() + job.mid(0, 1) + scan + job.mid(1) + end);
    const std::vector<QVLogInfo> warnings = runner()->controller().model()->store().warnings();
    ASSERT_EQ(warnings.size(), 4u);
    EXPECT_EQ(warnings[0].text(), scan[0]);
    EXPECT_EQ(warnings[1].text(), scan[1]);
    const auto darkMode = program->read<QVDarkModeModel>();
    setLanguage(QStringLiteral("nl_NL"));
    if (darkMode->mode() != ThemeMode::dark) darkMode->toggleMode();
    settle();
    // Switched in place: the run's log and its warnings are still there.
    EXPECT_EQ(log(), head() + job.mid(0, 1) + scan + job.mid(1) + end);
    EXPECT_EQ(runner()->controller().model()->store().warnings().size(), warnings.size());
    darkMode->toggleMode();
    settle();
}

// The report and the log file are never written through a link: the run
// fails with one line naming the link and its target, and the target, a
// file of the user's, stays as it was.
TEST_F(EndToEndTest, AReportOrLogNameThatIsALinkIsNeverWrittenThrough) {
    ProductionFolder f;
    const QString mine = f.dir.filePath(QStringLiteral("mine.md"));
    const QString myLog = f.dir.filePath(QStringLiteral("mine.log"));
    writeFile(mine, "my own notes\n");
    writeFile(myLog, "my own log\n");
    ASSERT_TRUE(QFile::link(mine, f.report()));
    ASSERT_TRUE(QFile::link(myLog, f.logFile()));

    pickFolder(f.folder);
    pressStart();
    waitForEnd();
    EXPECT_EQ(trail().last(), QStringLiteral("Error"));
    const QString error =
        QStringLiteral("FileSystemException: Not written: it is a link to '%1', path = '%2'").arg(mine, f.report());
    const QStringList lines = log();
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines.mid(lines.size() - 4), (QStringList{error, ".", "Error", kAbortedEn}));
    EXPECT_EQ(readAll(mine), "my own notes\n");
    EXPECT_EQ(readAll(myLog), "my own log\n");
    EXPECT_TRUE(QFileInfo(f.report()).isSymLink());

    // Without the report link the run writes the report; the log link and its
    // target stay as they are, and the live log says why there is no log file.
    ASSERT_TRUE(QFile::remove(f.report()));
    pressStart();
    waitForEnd();
    EXPECT_EQ(readAll(f.report()), kReport);
    const QString logError =
        QStringLiteral("FileSystemException: Not written: it is a link to '%1', path = '%2'").arg(myLog, f.logFile());
    const QStringList again = log();
    EXPECT_EQ(again.count(logError), 1) << again.join(u'\n').toStdString();
    EXPECT_TRUE(again.contains(QStringLiteral("Report written to ") + f.report()));
    EXPECT_EQ(again.last(), QStringLiteral("Completed with errors"));
    settle();
    EXPECT_TRUE(QFileInfo(f.logFile()).isSymLink());
    EXPECT_EQ(readAll(mine), "my own notes\n");
    EXPECT_EQ(readAll(myLog), "my own log\n");
}

// A list removed after the scan and before it is read: named in a warning,
// not counted, and the run goes on to its report.
TEST_F(EndToEndTest, AListRemovedBeforeItIsReadIsNamedAndTheRunGoesOn) {
    ProductionFolder f;
    const QString extra = f.path(QStringLiteral("lijsten/extra 90x90.tsv"));
    f.add(QStringLiteral("lijsten/extra 90x90.tsv"), "Campagne\n1000\n");
    onBackgroundWorker([extra] {
        detail::setBeforeListRead([extra](const QString& file) {
            if (file == extra) QFile::remove(file);
        });
    });
    const std::shared_ptr<void> reset(nullptr,
                                      [](void*) { onBackgroundWorker([] { detail::setBeforeListRead({}); }); });
    pickFolder(f.folder);
    pressStart();
    waitForEnd();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(f.logFile()); }, 60000));
    EXPECT_EQ(trail().last(), QStringLiteral("Ready"));
    const QStringList lines = log();
    EXPECT_TRUE(lines.contains(QStringLiteral("  Not counted, gone (No such file or directory): ") + extra))
        << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines.last(), QStringLiteral("Completed with warnings"));
    EXPECT_EQ(readAll(f.report()), kReport);
    EXPECT_EQ(view()->toast(), nullptr);
}

// A production folder that is a link (to a share) is followed: the report and
// the log lie in the folder it leads to, named after the picked name.
TEST_F(EndToEndTest, AProductionFolderThatIsALinkIsFollowed) {
    ProductionFolder f;
    const QString picked = f.dir.filePath(QStringLiteral("Gedeeld"));
    ASSERT_TRUE(QFile::link(f.folder, picked));
    pickFolder(picked);
    ASSERT_EQ(program->formState->file(), picked + QStringLiteral("/Gedeeld.md"));
    EXPECT_FALSE(program->startButton()->disabled());
    pressStart();
    waitForEnd();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(f.path(QStringLiteral("Gedeeld.log"))); }, 60000));

    EXPECT_EQ(trail(), QStringList{"Start"} + kJobSteps + QStringList{"Ready"});
    for (const QString& name : {QStringLiteral("Gedeeld.md"), QStringLiteral("Gedeeld.log")}) {
        const QFileInfo written(f.path(name));
        EXPECT_TRUE(written.isFile() && !written.isSymLink()) << name.toStdString();
    }
    EXPECT_EQ(readAll(f.path(QStringLiteral("Gedeeld.md"))), kReport);
    const QStringList lines = log();
    EXPECT_TRUE(lines.contains(QStringLiteral("Report written to ") + picked + QStringLiteral("/Gedeeld.md")))
        << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines.last(), QStringLiteral("Completed with warnings"));
}

// Closing the window while pdfinfo hangs (a file on a dead share) ends the
// tool and the event loop; the job ends through its failure path.
TEST_F(EndToEndTest, ClosingTheWindowEndsAHangingPdfinfo) {
    static bool prepared = false;
    if (!prepared) {
        // The program's own process set-up, with this binary's error hook and log level kept.
        const auto hook = setUncaughtErrorHandler({});
        const LogLevel level = Logger::rootLevel();
        SimpleRunnerStartup::prepareProcess(program->settings);
        setUncaughtErrorHandler(hook);
        Logger::setRootLevel(level);
        prepared = true;
    }
    // Later tool runs of this process must work again, however this test ends.
    const std::shared_ptr<void> reset(nullptr, [](void*) { ProcessRunner::detail::resetTerminated(); });

    ProductionFolder f;
    const QString tools = f.dir.filePath(QStringLiteral("hanging-tools"));
    const QString pids = f.dir.filePath(QStringLiteral("pdfinfo.pids"));
    writeHangingPdfinfo(tools, pids);
    setWorkerToolFolders({tools});
    pickFolder(f.folder);
    pressStart();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !readAll(pids).isEmpty(); }, 60000));

    // A guard, should the close not end the event loop: exit code 1.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(60000);
    QTimer::singleShot(0, &program->window, [this] { program->window.close(); });
    EXPECT_EQ(QApplication::exec(), 0);
    guard.stop();

    waitForEnd();
    EXPECT_EQ(trail().last(), QStringLiteral("Error"));
    const QString shown = log().join(QLatin1Char('\n'));
    EXPECT_TRUE(shown.contains(QStringLiteral("Ended because the program is closing"))) << shown.toStdString();
    for (const QByteArray& line : readAll(pids).split('\n')) {
        if (line.isEmpty()) continue;
        EXPECT_NE(::kill(pid_t(line.toInt()), 0), 0) << "pdfinfo " << line.toStdString() << " still runs";
    }
    EXPECT_FALSE(QFile::exists(f.report()));
}

} // namespace
