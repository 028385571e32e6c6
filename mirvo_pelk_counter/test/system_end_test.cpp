// Ended by the system (a log-out, a shutdown, Ctrl+C in a terminal) while
// pdfinfo hangs on a file: the program goes as when its window is closed,
// and the tools it started go with it. The program is this test binary run
// again as a probe: main's own start-up, then a folder picked and Start
// pressed in its window.

#include "mirvo_pelk_counter/src/process/mirvo_pelk_counter_worker.h"
#include "pkg_core_ui/src/utils/qv_directory_picker.h"
#include "pkg_simple_runner/src/application/simple_runner.h"
#include "pkg_simple_runner/src/events/background_worker.h"
#include "pkg_widgets/src/input/qv_single_directory_selector.h"
#include "fake_pdfinfo.h"
#include "program_fixture.h"
#include "test_files.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <thread>

namespace {

const char* const kProbe = "MIRVO_SIGNAL_PROBE";
// A folder: the probe's job then hangs before its first list where no abort
// reaches it (a read on a dead share), and the probe leaves "held" there once
// the job hangs and "closing" once its window closes.
const char* const kProbeHangs = "MIRVO_SIGNAL_PROBE_HANGS";

void touch(const QString& file) {
    QFile f(file);
    if (f.open(QIODevice::WriteOnly)) f.close();
}

TEST(SystemEndProbe, Program) {
    const QByteArray setting = qgetenv(kProbe);
    if (setting.isEmpty()) GTEST_SKIP() << "the program of SystemEnd's cases";
    // "<tool folder>\n<production folder>"
    const QStringList folders = QString::fromLocal8Bit(setting).split(QLatin1Char('\n'));
    ASSERT_EQ(folders.size(), 2);

    ToolLookup lookup;
    lookup.toolFolders = {folders[0]};
    lookup.homebrewFolders = {folders[0]};
    lookup.searchPath = QStringList{};
    ToolFolder::use(lookup);
    // The job's tool services are made on the worker from its own lookup.
    const QString hangs = qEnvironmentVariable(kProbeHangs);
    const auto workerLookup = BackgroundWorker::run(
        [lookup, hangs] {
            ToolLookup::setCurrent(lookup);
            if (hangs.isEmpty()) return;
            detail::setBeforeListRead([hangs](const QString&) {
                touch(hangs + QStringLiteral("/held"));
                for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
            });
        },
        [](const std::exception_ptr&) {});
    QVDirectoryPicker::setDialog([folder = folders[1]](QWidget*, const QString&, QVDirectoryPicker::Answer answer) {
        answer(folder);
    });

    // Once the runner page stands: the folder is picked, then Start pressed.
    QTimer driver;
    bool picked = false;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* runner = top->findChild<WorkerRunner*>();
            auto* selector = top->findChild<QVSingleDirectorySelector*>();
            if (!runner || !runner->view() || !selector || !selector->isVisible()) continue;
            QWidget* start = runner->view()->startButton();
            if (auto* window = qobject_cast<SimpleRunnerWindow*>(top); window && !picked && !hangs.isEmpty()) {
                QObject::connect(window, &SimpleRunnerWindow::closing,
                                 [hangs] { touch(hangs + QStringLiteral("/closing")); });
            }
            if (!picked) {
                picked = true;
                clickAtCentre(selector->button());
            } else if (start->isVisible() && start->isEnabled() && !runner->view()->startButton()->disabled()) {
                driver.stop();
                clickAtCentre(start);
            }
            return;
        }
    });
    driver.start(50);

    EXPECT_EQ(simpleRunner(std::make_shared<MirvoPelkCounterFormParametersProvider>(), mirvoPelkCounterSettings()),
              0);
}

class SystemEnd : public TempFolderTest {
protected:
    // The program, started as from a desktop: whatever this test inherited,
    // none of the signals is ignored.
    void startProbe(QProcess& probe, const QString& tools, const QString& folder, const QString& hangs = {}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kProbe), tools + QLatin1Char('\n') + folder);
        if (!hangs.isEmpty()) environment.insert(QString::fromLatin1(kProbeHangs), hangs);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        probe.setProcessEnvironment(environment);
        probe.setWorkingDirectory(path(QString()));
        probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        probe.setChildProcessModifier([] {
            for (const int s : {SIGTERM, SIGINT, SIGHUP}) std::signal(s, SIG_DFL);
        });
        probe.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=SystemEndProbe.Program"), QStringLiteral("--gtest_repeat=1")});
        ASSERT_TRUE(probe.waitForStarted(10000));
    }

    // Waits while the probe runs and ready() is false; ready() then.
    static bool waitFor(QProcess& probe, const std::function<bool()>& ready) {
        QElapsedTimer waiting;
        waiting.start();
        while (!ready() && probe.state() != QProcess::NotRunning && waiting.elapsed() < 60000) {
            probe.waitForFinished(50);
        }
        return ready();
    }
    static bool waitFor(QProcess& probe, const QString& file) {
        return waitFor(probe, [&file] { return QFile::exists(file); });
    }
};

// The goal is 2 s from the signal; a loaded machine gets a margin.
constexpr double kGone = 2.0 * 3;

TEST_F(SystemEnd, ASignalEndsTheProgramAndThePdfinfoRunsItStarted) {
    for (const char* sub : {"tools", "Week 12/lijsten", "Week 12/impo", "Week 12/offset"}) {
        ASSERT_TRUE(QDir().mkpath(path(QString::fromLatin1(sub))));
    }
    const QString pids = path(QStringLiteral("pdfinfo.pids"));
    const QString tools = writeHangingPdfinfo(path(QStringLiteral("tools")), pids);
    writeTool(tools, QStringLiteral("soffice"));
    // Two PDFs: the job runs pdfinfo on them side by side.
    const QString folder = path(QStringLiteral("Week 12"));
    write(QStringLiteral("Week 12/lijsten/Schapkaart 130x78.tsv"), "Winkel\tCampagne\tFolder\n1001\t100\t30\n");
    write(QStringLiteral("Week 12/impo/130x78 impo 2x printen.pdf"), "%PDF-1.4\n");
    write(QStringLiteral("Week 12/offset/130x78 drukvel.pdf"), "%PDF-1.4\n");

    const struct {
        const char* name;
        int signal;
    } cases[] = {
        {"SIGTERM (a log-out, a shutdown)", SIGTERM},
        {"SIGINT (Ctrl+C in a terminal)", SIGINT},
        {"SIGHUP (its terminal closed)", SIGHUP},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(pids);
        QProcess probe;
        startProbe(probe, tools, folder);
        ASSERT_TRUE(waitFor(probe, [&] { return !read(pids).isEmpty(); }))
            << "pdfinfo never ran: " << probe.readAllStandardOutput().toStdString();

        QElapsedTimer ending;
        ending.start();
        ASSERT_EQ(::kill(pid_t(probe.processId()), c.signal), 0);
        const bool ended = probe.waitForFinished(60000);
        const double seconds = double(ending.elapsed()) / 1000.0;
        std::printf("  %-34s gone %.2f s after the signal\n", c.name, seconds);
        if (!ended) probe.kill();
        EXPECT_TRUE(ended) << "still running a minute after the signal";
        EXPECT_LT(seconds, kGone);
        EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << "killed by the signal";
        EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardOutput().toStdString();

        // The pdfinfo runs went with it (given a moment to be reaped).
        for (const QByteArray& line : read(pids).split('\n')) {
            if (line.isEmpty()) continue;
            const pid_t pid = pid_t(line.toInt());
            const bool gone = QTest::qWaitFor([pid] { return ::kill(pid, 0) != 0 && errno == ESRCH; }, 5000);
            EXPECT_TRUE(gone) << "pdfinfo " << line.toStdString() << " runs on";
            if (!gone) ::kill(pid, SIGKILL);
        }
    }
}

// A job that hangs where no abort reaches it holds the program for the grace
// after a signal; the same signal again (Ctrl+C twice) ends it at once, as
// that signal ends a program.
TEST_F(SystemEnd, TheSameSignalAgainWhileTheProgramGoesDownEndsItAtOnce) {
    for (const char* sub : {"tools", "marks", "Week 12/lijsten"}) ASSERT_TRUE(QDir().mkpath(path(QString::fromLatin1(sub))));
    const QString tools = path(QStringLiteral("tools"));
    writeTool(tools, QStringLiteral("pdfinfo"));
    writeTool(tools, QStringLiteral("soffice"));
    write(QStringLiteral("Week 12/lijsten/Schapkaart 130x78.tsv"), "Winkel\tCampagne\n1001\t100\n");
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        const QString marks = path(QStringLiteral("marks"));
        QFile::remove(marks + QStringLiteral("/held"));
        QFile::remove(marks + QStringLiteral("/closing"));
        QProcess probe;
        startProbe(probe, tools, path(QStringLiteral("Week 12")), marks);
        ASSERT_TRUE(waitFor(probe, marks + QStringLiteral("/held"))) << "the job never started";
        ASSERT_EQ(::kill(pid_t(probe.processId()), signal), 0);
        // The first is taken: the window closes, and the program waits for its job.
        ASSERT_TRUE(waitFor(probe, marks + QStringLiteral("/closing"))) << "the first signal was not taken";
        ASSERT_EQ(probe.state(), QProcess::Running) << "gone before the second signal";
        ASSERT_EQ(::kill(pid_t(probe.processId()), signal), 0);
        EXPECT_TRUE(probe.waitForFinished(60000));
        // Ended by the signal itself, not at the end of the grace with exit code 0.
        EXPECT_EQ(probe.exitStatus(), QProcess::CrashExit);
        if (probe.state() != QProcess::NotRunning) probe.kill();
    }
}

} // namespace
