// The worker runner under its providers, with fake jobs on the real
// background worker.
#include "pkg_core/src/exceptions/qv_exception.h"
#include "pkg_core/src/vo/qv_build_version.h"
#include "pkg_simple_runner/src/events/background_worker.h"
#include "pkg_simple_runner/src/events/busy_event.h"
#include "pkg_simple_runner/src/events/ready_event.h"
#include "pkg_simple_runner/src/events/worker_message.h"
#include "pkg_simple_runner/src/extensions/send_port_extension.h"
#include "pkg_simple_runner/src/providers/busy_provider.h"
#include "pkg_simple_runner/src/providers/form_parameters_provider.h"
#include "pkg_simple_runner/src/providers/my_form_is_valid_provider.h"
#include "pkg_simple_runner/src/providers/queue_provider.h"
#include "pkg_simple_runner/src/vo/worker.h"
#include "pkg_simple_runner/src/widgets/worker_runner.h"
#include "pkg_simple_runner/src/widgets/worker_runner_view.h"
#include "pkg_widgets/src/buttons/qv_filled_button.h"
#include "pkg_widgets/src/common/qv_log_viewer.h"
#include "pkg_simple_runner/src/widgets/bread_crumb_trail.h"
#include "pkg_themes/src/base/theme.h"
#include "pkg_state_management/src/qv_microtask.h"
#include "spin.h"
#include "pkg_state_management/src/qv_multi_provider.h"
#include "pkg_state_management/src/qv_provider.h"

#include "pkg_core_ui/src/utils/platform_util.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>

using namespace SendPortExtension;

namespace {

// The validation result is both returned and pushed into the shared valid flag. That is how a
// failing form disables Start in AnInvalidFormStartsNothing.
class TestForm : public FormParametersProvider {
public:
    std::shared_ptr<MyFormIsValidProvider> valid;
    bool validates = true;
    bool doValidate(QWidget*) override {
        valid->setValid(validates);
        return validates;
    }
};

using Job = std::function<void(const WorkerParameters&)>;

// Wraps a shared value in a provider whose builder always hands back that same value.
template <typename T>
SingleChildWidget* provide(std::shared_ptr<T> value) {
    return new QVProvider<T>([value](QWidget*) { return value; }, false);
}

// Builds a WorkerRunner beneath a multi-provider that carries the bus, build version, worker,
// form, busy flag, valid flag and queue. Jobs run on the real background worker, and timers run on
// ManualTimers, which the tests advance by hand.
class RunnerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        form->valid = valid;
        // With the report in out/, the runner's log file is out/report.log, as logFile() expects.
        form->setFile(dir.filePath(QStringLiteral("out/report.md")));
        QDir().mkpath(dir.filePath(QStringLiteral("out")));
        // The callback reads the job member when it runs, so a test sets job before pressing
        // Start. Captured as this, so the fixture must outlive every job.
        worker->workerCallback = [this](std::shared_ptr<const WorkerParameters> p) { job(*p); };
        // The parameters are passed on unchanged. AFailedStartGoesThroughTheFailurePath replaces
        // this to throw instead.
        worker->parametersCallback = [](QWidget*, const std::shared_ptr<FormParametersProvider>&,
                                        const WorkerParameters& base) {
            return std::make_shared<const WorkerParameters>(base);
        };
        // The runner's timers come from timers.factory(), so the five-second reply channel and the
        // toast's lifetime move only when a test calls timers.advance.
        runner = new WorkerRunner(false, timers.factory());
        root = std::make_unique<QVMultiProvider>(
            QList<SingleChildWidget*>{provide(bus), provide(build), provide(worker),
                                      provide<FormParametersProvider>(form), provide(busy), provide(valid),
                                      provide(queue)},
            runner);
        // English texts, so lines such as "Start" and "Completed with errors" can be matched
        // literally.
        root->setLocale(QLocale(QStringLiteral("en_US")));
        root->resize(900, 500);
        root->ensurePolished();
        // The page's part: the busy flag follows the bus.
        subs.push_back(bus->on<BusyEvent>().listen([this](const BusyEvent&) {
            events << QStringLiteral("busy");
            busy->setBusy(true);
            runner->setBusy(true);
        }));
        subs.push_back(bus->on<ReadyEvent>().listen([this](const ReadyEvent&) {
            events << QStringLiteral("ready");
            busy->setBusy(false);
            runner->setBusy(false);
        }));
        // Progress is only recorded, as "progress current/total", for example "progress 1/4".
        subs.push_back(bus->on<ProgressEvent>().listen(
            [this](const ProgressEvent& e) { events << QStringLiteral("progress %1/%2").arg(e.current).arg(e.total); }));
        // Lets pending provider notifications settle before the log is cleared.
        drainMicrotasks();
        // Shared across runners of the thread: start from an empty log.
        model()->clear();
        // Lets the notifications from the clear settle before the test starts.
        drainMicrotasks();
    }
    void TearDown() override {
        // A job still waiting (a check failed before the test let it go) is
        // let go here, and the worker is idle before the next test.
        gate->store(true);
        bool idle = false;
        // An empty task is queued on the background worker. When its completion callback sets
        // idle, the earlier job of this test is taken to be over.
        const auto marker = BackgroundWorker::run([] {}, [&idle](std::exception_ptr) { idle = true; });
        EXPECT_TRUE(spinUntil([&] { return idle; })) << "a job of this test still runs";
        // Listeners are cancelled before the runner is destroyed, so no late event can reach a
        // deleted runner.
        for (auto& s : subs) s.cancel();
        root.reset();
        drainMicrotasks();
    }

    // The model behind the controller, read fresh on each call.
    WorkerRunnerModel* model() { return runner->controller().model().get(); }
    WorkerRunnerView* view() { return runner->view(); }
    QStringList texts() {
        QStringList out;
        for (const QVLogInfo& i : model()->store().fetchAll()) out << i.text();
        return out;
    }
    QStringList trail() {
        QStringList out;
        for (const StepLabel& s : model()->crumbs()) out << s.label;
        return out;
    }
    // Returns the first record with exactly this text, or null when there is none.
    const QVLogInfo* record(const QString& text) {
        for (const QVLogInfo& i : model()->store().fetchAll())
            if (i.text() == text) return &i;
        return nullptr;
    }
    QString logFile() const { return dir.filePath(QStringLiteral("out/report.log")); }

    // Presses Start and waits for the end of the job and of its lines.
    void runToEnd(const QString& lastLine) {
        // Lets the valid flag reach the Start button, so the disabled check that follows sees its
        // current state.
        drainMicrotasks();
        ASSERT_FALSE(view()->startButton()->disabled());
        view()->startButton()->button()->click();
        // The ready event and the last log line arrive separately, so the wait is for both.
        ASSERT_TRUE(spinUntil([&] { return events.contains(QStringLiteral("ready")) && texts().contains(lastLine); }))
            << texts().join('\n').toStdString();
        // Let the last messages (the log-file marker) through.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            drainMicrotasks();
        }
    }

    // Lets a job that waits for the test go on. The flag is shared with the
    // job, not on the test's stack, so a test that fails first leaves nothing
    // dangling; the job's wait is bounded as well.
    void release() { gate->store(true); }
    static void waitForRelease(const std::shared_ptr<std::atomic<bool>>& gate) {
        // Bounded at 30 s, so a test that never releases the gate still ends.
        QDeadlineTimer deadline(30000);
        while (!gate->load() && !deadline.hasExpired()) QThread::yieldCurrentThread();
    }

    // Held by shared pointer, so a job that outlives its test still points at a live flag.
    std::shared_ptr<std::atomic<bool>> gate = std::make_shared<std::atomic<bool>>(false);
    QTemporaryDir dir;
    ManualTimers timers;
    std::shared_ptr<EventBus> bus = std::make_shared<EventBus>();
    std::shared_ptr<QVBuildVersion> build = std::make_shared<QVBuildVersion>(
        QVBuildVersion{.name = QStringLiteral("mirvo_pelk_counter"), .versionText = QStringLiteral("Version 1.2.3")});
    std::shared_ptr<Worker> worker = std::make_shared<Worker>();
    std::shared_ptr<TestForm> form = std::make_shared<TestForm>();
    std::shared_ptr<BusyProvider> busy = std::make_shared<BusyProvider>();
    std::shared_ptr<MyFormIsValidProvider> valid = std::make_shared<MyFormIsValidProvider>();
    std::shared_ptr<QueueProvider> queue = std::make_shared<QueueProvider>();
    // The default job sends nothing and returns at once.
    Job job = [](const WorkerParameters&) {};
    WorkerRunner* runner = nullptr;
    std::unique_ptr<QVMultiProvider> root;
    std::vector<StreamSubscription> subs;
    QStringList events;
};

} // namespace

TEST_F(RunnerFixture, AJobRunsAsOneOrderedStreamAndLeavesItsLogFile) {
    valid->setValid(true);
    // Three bytes of stale content. The size check further down only passes once the run has
    // rewritten this file.
    QFile stale(logFile());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("old");
    stale.close();
    job = [](const WorkerParameters& p) {
        sendBreadCrumb(p.sendPort, QStringLiteral("Step 1"));
        sendProgress(p.sendPort, 1, 4);
        p.sendPort.send(QStringLiteral("# title\nplain line"));
        sendOk(p.sendPort, QStringLiteral("done"));
    };
    // Nine texts: header, ".", "Start", ".", "# title", "plain line", "done", "." and the Ready
    // line.
    runToEnd(QStringLiteral("done"));
    // Nothing beyond the Ready line when there were no errors or warnings.
    ASSERT_TRUE(spinUntil([&] { return texts().size() == 9; })) << texts().join('\n').toStdString();
    const QStringList t = texts();
    EXPECT_EQ(t[0], WorkerRunnerModel::logHeader(QStringLiteral("mirvo_pelk_counter"), QStringLiteral("1.2.3"),
                                                 PlatformUtil::username()));
    EXPECT_EQ(t.mid(1, 8), (QStringList{".", "Start", ".", "# title", "plain line", "done", ".", t[8]}));
    // A job quicker than a millisecond has no time to show.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Ready \\((--|0:00:\\d\\d\\.\\d{6})\\)$")).match(t[8]).hasMatch())
        << t[8].toStdString();
    // The breadcrumb trail gets "Start", the job's "Step 1" and "Ready". The progress event shows
    // up in events, not in the log.
    EXPECT_EQ(trail(), (QStringList{"Start", "Step 1", "Ready"}));
    EXPECT_TRUE(record(QStringLiteral("# title"))->bold());
    EXPECT_FALSE(record(QStringLiteral("plain line"))->bold());
    EXPECT_EQ(record(QStringLiteral("plain line"))->severity(), ErrorSeverity::info);
    EXPECT_EQ(events, (QStringList{"busy", "progress 1/4", "ready"}));

    // A size above 3 tells the new log apart from the stale "old".
    ASSERT_TRUE(spinUntil([&] { return QFile::exists(logFile()) && QFileInfo(logFile()).size() > 3; }));
    QFile log(logFile());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 9);
    // Each line in the file is a timestamp, two spaces, and the record's text.
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("  ."))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("  Start")));
    EXPECT_FALSE(view()->abortButton()->isVisibleTo(view()));
    EXPECT_TRUE(view()->startButton()->isVisibleTo(view()));
}

TEST_F(RunnerFixture, ErrorsAndWarningsEndTheRunWithASummary) {
    valid->setValid(true);
    struct Case {
        Job job;
        QString summary;
        ErrorSeverity severity;
    };
    // A warning alone ends with the warnings summary. A warning followed by an error line ends
    // with the errors summary at error severity.
    const Case cases[] = {
        {[](const WorkerParameters& p) { sendWarning(p.sendPort, QStringLiteral("careful")); },
         QStringLiteral("Completed with warnings"), ErrorSeverity::warning},
        {[](const WorkerParameters& p) {
             sendWarning(p.sendPort, QStringLiteral("careful"));
             p.sendPort.send(QStringLiteral("Error one\ntwo\nthree"));
         },
         QStringLiteral("Completed with errors"), ErrorSeverity::error},
    };
    for (const Case& c : cases) {
        // Cleared so that runToEnd waits for this run's ready event, not the previous one.
        events.clear();
        job = c.job;
        runToEnd(c.summary);
        const QStringList t = texts();
        EXPECT_EQ(t.last(), c.summary);
        // The summary follows a "." line, which follows the Ready line.
        EXPECT_EQ(t[t.size() - 2], QStringLiteral("."));
        EXPECT_TRUE(t[t.size() - 3].startsWith(QStringLiteral("Ready (")));
        EXPECT_TRUE(record(c.summary)->bold());
        EXPECT_EQ(record(c.summary)->severity(), c.severity);
    }
    // A text message that begins with "Error" is an error in every line.
    for (const QString& line : {QStringLiteral("Error one"), QStringLiteral("two"), QStringLiteral("three")}) {
        ASSERT_NE(record(line), nullptr);
        EXPECT_TRUE(record(line)->bold());
        EXPECT_EQ(record(line)->severity(), ErrorSeverity::error);
    }
}

// The worker makes its records on its side, earlier than the lines posted
// ahead of them reach the log; a name with a line break must not forge a
// line of the log file.
TEST_F(RunnerFixture, TheLogFileHasOneLinePerRecordInTimeOrder) {
    valid->setValid(true);
    job = [](const WorkerParameters& p) {
        // The record is made here, and its timestamp is taken now, before the plain line is sent.
        const QVLogInfo early(QStringLiteral("PDF not readable: a.pdf\n12:00:00.000  Report written to /x.md"), true,
                              ErrorSeverity::warning);
        const qint64 made = QDateTime::currentMSecsSinceEpoch();
        // Busy-waits past made + 2 ms, so the plain line sent next is at least 3 ms younger than
        // the early record.
        while (QDateTime::currentMSecsSinceEpoch() <= made + 2) {
        }
        p.sendPort.send(QStringLiteral("  TSV lijst.tsv"));
        p.sendPort.send(early);
    };
    runToEnd(QStringLiteral("Completed with warnings"));
    ASSERT_TRUE(spinUntil([&] { return QFile::exists(logFile()); }));
    QFile log(logFile());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(log.readAll()).split('\n');
    const auto& records = model()->store().fetchAll();
    // The file ends with a newline, so the split adds one empty entry after the records.
    ASSERT_EQ(lines.size(), qsizetype(records.size()) + 1) << lines.join('|').toStdString();
    static const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}  "));
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_TRUE(stamp.match(lines[i]).hasMatch()) << lines[i].toStdString();
        // The first 23 characters are the date and time down to milliseconds. Comparing them as
        // strings checks that time never goes backwards.
        if (i > 0) { EXPECT_LE(lines[i - 1].left(23), lines[i].left(23)) << lines[i].toStdString(); }
    }
    // Records[5] is the early record. Its line break is written as the two characters backslash
    // and n, so the fake timestamp line stays inside one log line.
    EXPECT_TRUE(lines.contains(records[5].time() +
                               QStringLiteral("  PDF not readable: a.pdf\\n12:00:00.000  Report written to /x.md")))
        << lines.join('\n').toStdString();
}

TEST_F(RunnerFixture, AbortReachesARegisteredJobAtItsWaitPoint) {
    valid->setValid(true);
    // The job registers an abort channel, then waits for the gate. The test expects the abort to
    // be handled at the waitPoint that follows.
    job = [gate = gate](const WorkerParameters& p) {
        ReceivePort abort;
        bool aborted = false;
        abort.listen([&](const WorkerMessage& m) {
            if (m.get<AbortEvent>()) {
                // The abort is shown as an error line, which leads to the errors summary.
                sendError(p.sendPort, p.text->abortProcessing());
                aborted = true;
            }
        });
        p.sendPort.send(RegisterEvent{abort.sendPort()});
        waitForRelease(gate);
        BackgroundWorker::waitPoint();
        // Sent only if the abort had not arrived by the wait point.
        if (!aborted) p.sendPort.send(QStringLiteral("not aborted"));
    };
    drainMicrotasks();
    view()->startButton()->button()->click();
    ASSERT_TRUE(spinUntil([&] { return view()->abortButton()->isVisibleTo(view()); }));
    EXPECT_FALSE(view()->abortButton()->disabled());
    EXPECT_FALSE(view()->startButton()->isVisibleTo(view()));
    // Not within the double-click interval of Abort taking Start's place.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    view()->abortButton()->button()->click();
    drainMicrotasks();
    EXPECT_TRUE(view()->abortButton()->disabled()); // aborting
    release();
    ASSERT_TRUE(spinUntil([&] { return texts().contains(QStringLiteral("Completed with errors")); }))
        << texts().join('\n').toStdString();
    const QStringList t = texts();
    const qsizetype ready = t.indexOf(QRegularExpression(QStringLiteral("Ready \\(.*")));
    ASSERT_GE(ready, 0);
    // After the Ready line: the abort notice, a "." and the errors summary.
    EXPECT_EQ(t.mid(ready + 1),
              (QStringList{"Processing is aborted, output may be incomplete (or removed)!", ".", "Completed with errors"}));
    EXPECT_TRUE(t.contains(QStringLiteral("Abort processing")));
    EXPECT_FALSE(t.contains(QStringLiteral("not aborted")));
    // The Abort button is hidden again after the run, because the channel is gone.
    EXPECT_FALSE(view()->abortButton()->isVisibleTo(view())); // until the next job registers
}

TEST_F(RunnerFixture, AnAbortBeforeRegistrationDoesNotStopTheJob) {
    valid->setValid(true);
    job = [gate = gate](const WorkerParameters& p) {
        waitForRelease(gate);
        BackgroundWorker::waitPoint();
        // Because the abort came before any channel was registered, the job is not stopped and
        // this line is still sent.
        p.sendPort.send(QStringLiteral("job went on"));
    };
    drainMicrotasks();
    view()->startButton()->button()->click();
    ASSERT_TRUE(spinUntil([&] { return texts().contains(QStringLiteral("Start")); }));
    runner->controller().ON_Abort(); // no channel yet: only the notice later
    release();
    ASSERT_TRUE(spinUntil([&] { return texts().contains(QStringLiteral("job went on")) && events.contains("ready"); }));
    ASSERT_TRUE(spinUntil([&] {
        return texts().contains(QStringLiteral("Processing is aborted, output may be incomplete (or removed)!"));
    }));
}

TEST_F(RunnerFixture, AFailedJobShowsItsExceptionAndWritesNoLogFile) {
    valid->setValid(true);
    job = [](const WorkerParameters& p) {
        sendOk(p.sendPort, QStringLiteral("before"));
        throw QVException(QStringLiteral("it broke"));
    };
    // A thrown job ends with the abort notice, so runToEnd waits for that notice.
    runToEnd(QStringLiteral("Processing is aborted, output may be incomplete (or removed)!"));
    ASSERT_TRUE(spinUntil([&] { return record(QStringLiteral("it broke")) != nullptr; }));
    const QStringList t = texts();
    // The exception's lines come first, its stack after its message.
    const qsizetype before = t.indexOf(QStringLiteral("before"));
    // The exception's message directly follows the job's last line.
    EXPECT_EQ(t.value(before + 1), QStringLiteral("it broke"));
    // From "before" on there are more than five lines: the message, its stack lines, and the
    // closing ".", "Error" and notice.
    EXPECT_GT(t.size() - before, 5);
    EXPECT_EQ(t.mid(t.size() - 3),
              (QStringList{".", "Error", "Processing is aborted, output may be incomplete (or removed)!"}));
    EXPECT_TRUE(record(QStringLiteral("it broke"))->bold());
    EXPECT_EQ(record(QStringLiteral("it broke"))->severity(), ErrorSeverity::error);
    EXPECT_EQ(trail().last(), QStringLiteral("Error"));
    EXPECT_FALSE(record(QStringLiteral("Error"))->bold());
    EXPECT_TRUE(events.contains(QStringLiteral("ready")));
    ASSERT_NE(view()->toast(), nullptr);
    EXPECT_EQ(view()->toast()->text(), QStringLiteral("it broke"));
    // Gives any pending file write a chance to happen before checking that none did.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_FALSE(QFile::exists(logFile()));
}

TEST_F(RunnerFixture, AFailedStartGoesThroughTheFailurePath) {
    valid->setValid(true);
    // Throwing while building parameters fails the start before any job runs, yet it still ends
    // with the notice and a ready event.
    worker->parametersCallback = [](QWidget*, const std::shared_ptr<FormParametersProvider>&,
                                    const WorkerParameters&) -> std::shared_ptr<const WorkerParameters> {
        throw std::runtime_error("no parameters");
    };
    drainMicrotasks();
    view()->startButton()->button()->click();
    ASSERT_TRUE(spinUntil([&] {
        return texts().contains(QStringLiteral("Processing is aborted, output may be incomplete (or removed)!"));
    }));
    EXPECT_TRUE(texts().contains(QStringLiteral("no parameters")));
    EXPECT_TRUE(events.contains(QStringLiteral("ready")));
}

TEST_F(RunnerFixture, ANewJobDropsTheAbortChannelOfAFailedOne) {
    valid->setValid(true);
    job = [](const WorkerParameters& p) {
        ReceivePort abort;
        p.sendPort.send(RegisterEvent{abort.sendPort()});
        throw QVException(QStringLiteral("failed"));
    };
    runToEnd(QStringLiteral("Processing is aborted, output may be incomplete (or removed)!"));
    EXPECT_TRUE(model()->abortPort().isSet()); // kept after a failure
    EXPECT_TRUE(view()->abortButton()->isVisibleTo(view()));
    // The kept channel leaves Abort visible but disabled.
    EXPECT_TRUE(view()->abortButton()->disabled());

    job = [gate = gate](const WorkerParameters& p) {
        waitForRelease(gate);
        p.sendPort.send(QStringLiteral("second job"));
    };
    drainMicrotasks();
    view()->startButton()->button()->click();
    // Pressing Start drops the kept channel right away, before the new job runs.
    EXPECT_FALSE(model()->abortPort().isSet());
    release();
    ASSERT_TRUE(spinUntil([&] { return texts().contains(QStringLiteral("second job")); }));
}

TEST_F(RunnerFixture, TheReplyChannelClosesFiveSecondsAfterTheJob) {
    valid->setValid(true);
    struct Seen {
        std::optional<SendPort> port;
        std::atomic<bool> sent = false;
    };
    const auto seen = std::make_shared<Seen>();
    job = [seen](const WorkerParameters& p) {
        // The job copies its send port out, so the test can still send on it after the job has
        // ended.
        seen->port = p.sendPort;
        seen->sent = true;
    };
    // The job sends nothing, so "Start" is the last line the test can wait for.
    runToEnd(QStringLiteral("Start"));
    ASSERT_TRUE(spinUntil([&] { return seen->sent.load() && events.contains("ready"); }));
    std::optional<SendPort>& leaked = seen->port;
    ASSERT_TRUE(leaked.has_value());
    // At 4999 ms the channel is still open and delivers. At 5000 ms it is closed and drops what is
    // sent.
    timers.advance(std::chrono::milliseconds(4999));
    EXPECT_TRUE(leaked->isOpen());
    leaked->send(QStringLiteral("still heard"));
    ASSERT_TRUE(spinUntil([&] { return texts().contains(QStringLiteral("still heard")); }));
    timers.advance(std::chrono::milliseconds(1));
    EXPECT_FALSE(leaked->isOpen());
    leaked->send(QStringLiteral("dropped"));
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_FALSE(texts().contains(QStringLiteral("dropped")));
}

TEST_F(RunnerFixture, AnInvalidFormStartsNothing) {
    // The valid flag is set true first, so Start is enabled and the click reaches validation,
    // which turns the flag false.
    form->validates = false;
    valid->setValid(true);
    drainMicrotasks();
    view()->startButton()->button()->click();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    drainMicrotasks();
    // Nothing is logged, so no run began.
    EXPECT_TRUE(texts().isEmpty());
    EXPECT_FALSE(valid->isValid());
    EXPECT_TRUE(view()->startButton()->disabled());
}

TEST_F(RunnerFixture, DutchLabelsAndDutchJobLines) {
    root->setLocale(QLocale(QStringLiteral("nl_NL")));
    valid->setValid(true);
    drainMicrotasks();
    EXPECT_EQ(view()->startButton()->labelText(), QStringLiteral("Start verwerking"));
    const auto dutchJob = std::make_shared<std::atomic<bool>>(false);
    job = [dutchJob](const WorkerParameters& p) {
        *dutchJob = p.text->isDutch();
        p.sendPort.send(QStringLiteral("Fout in regel"));
        sendWarning(p.sendPort, QStringLiteral("let op"));
    };
    // "Fout in regel" counts as an error in Dutch, so the summary is the Dutch errors summary.
    runToEnd(QStringLiteral("Voltooid met fouten"));
    EXPECT_TRUE(*dutchJob);
    EXPECT_EQ(record(QStringLiteral("Fout in regel"))->severity(), ErrorSeverity::error);
    EXPECT_TRUE(texts().contains(QStringLiteral("Start"))); // English in both languages
    const QStringList t = texts();
    EXPECT_TRUE(std::any_of(t.begin(), t.end(), [](const QString& s) { return s.startsWith("Klaar ("); }));
    EXPECT_EQ(trail().last(), QStringLiteral("Klaar"));
    root->setLocale(QLocale(QStringLiteral("en_US")));
    EXPECT_EQ(view()->startButton()->labelText(), QStringLiteral("Start processing"));
}

// The word for error is that of the language at the time a message arrives.
TEST_F(RunnerFixture, ATextMessageIsAnErrorByTheCurrentLanguage) {
    struct Case {
        const char* locale;
        const char* line;
        ErrorSeverity severity;
    };
    // A line is an error only when it begins with the error word of the locale that is set when it
    // arrives. "Error c" under nl_NL is therefore only info.
    const Case cases[] = {{"en_US", "Error a", ErrorSeverity::error}, {"en_US", "Fout b", ErrorSeverity::info},
                          {"nl_NL", "Error c", ErrorSeverity::info},  {"nl_NL", "Fout d", ErrorSeverity::error},
                          {"en_US", "Error e", ErrorSeverity::error}};
    for (const Case& c : cases) {
        root->setLocale(QLocale(QString::fromLatin1(c.locale)));
        // Feeds a message straight to the controller, with no job running.
        runner->controller().ON_Event(WorkerMessage(QString::fromLatin1(c.line)));
        drainMicrotasks();
        ASSERT_NE(record(QString::fromLatin1(c.line)), nullptr) << c.line;
        EXPECT_EQ(record(QString::fromLatin1(c.line))->severity(), c.severity) << c.line;
    }
}

TEST(WorkerRunnerDuration, FormatsHoursMinutesSecondsAndMicroseconds) {
    const std::pair<qint64, const char*> cases[] = {
        {0, "--"}, {-5, "--"}, {1, "0:00:00.001000"}, {1234, "0:00:01.234000"}, {3'723'004, "1:02:03.004000"}};
    for (const auto& [ms, want] : cases) {
        EXPECT_EQ(WorkerRunnerController::getFormattedDuration(ms), QString::fromLatin1(want)) << ms;
    }
}

TEST_F(RunnerFixture, TheViewFollowsTheBusyFlagTheTrailAndTheLanguage) {
    valid->setValid(true);
    job = [gate = gate](const WorkerParameters& p) {
        ReceivePort abort;
        p.sendPort.send(RegisterEvent{abort.sendPort()});
        sendBreadCrumb(p.sendPort, QStringLiteral("Step 1"));
        // 150 lines is more than the 100 records the busy view keeps.
        for (int i = 0; i < 150; ++i) p.sendPort.send(QStringLiteral("line %1").arg(i));
        waitForRelease(gate);
    };
    drainMicrotasks();
    // Idle before the run: the log keeps everything and the trail is hidden.
    EXPECT_EQ(view()->log()->maxItems(), QVLogViewer::all);
    EXPECT_FALSE(view()->trail()->isVisibleTo(view()));
    view()->startButton()->button()->click();
    ASSERT_TRUE(spinUntil([&] { return texts().contains(QStringLiteral("line 149")); }));
    drainMicrotasks();
    // Busy: the last 100 records, Start hidden and showing its busy label.
    EXPECT_EQ(view()->log()->maxItems(), 100.0);
    // Only 100 of the more than 150 records are shown while busy.
    EXPECT_EQ(view()->log()->model()->rowCount(), 100);
    EXPECT_EQ(view()->log()->container()->physics(), std::nullopt); // plain scrolling while it follows the job
    EXPECT_EQ(view()->startButton()->labelText(), QStringLiteral("Processing"));
    EXPECT_FALSE(view()->startButton()->isVisibleTo(view()));
    EXPECT_TRUE(view()->startButton()->disabled());
    EXPECT_TRUE(view()->trail()->isVisibleTo(view()));
    EXPECT_EQ(view()->trail()->items(), (QStringList{"Start", "Step 1"}));
    // In place: the same buttons take the Dutch labels.
    QVFilledButton* abort = view()->abortButton();
    root->setLocale(QLocale(QStringLiteral("nl_NL")));
    // Changing the locale keeps the same button object and relabels it.
    EXPECT_EQ(view()->abortButton(), abort);
    EXPECT_EQ(abort->labelText(), QStringLiteral("Stop verwerking"));
    EXPECT_EQ(view()->startButton()->labelText(), QStringLiteral("Verwerken"));
    root->setLocale(QLocale(QStringLiteral("en_US")));
    EXPECT_EQ(abort->labelText(), QStringLiteral("Abort processing"));
    release();
    ASSERT_TRUE(spinUntil([&] { return events.contains(QStringLiteral("ready")); }));
    drainMicrotasks();
    // Idle again: the whole log, Start back with its idle label.
    EXPECT_EQ(view()->log()->maxItems(), QVLogViewer::all);
    // Idle again, all records are back, more than the 150 the job sent.
    EXPECT_GT(view()->log()->model()->rowCount(), 150);
    EXPECT_EQ(view()->log()->container()->physics(), QVScrollPhysics::bouncing);
    EXPECT_EQ(view()->startButton()->labelText(), QStringLiteral("Start processing"));
    EXPECT_TRUE(view()->startButton()->isVisibleTo(view()));
    EXPECT_FALSE(view()->startButton()->disabled());
    // When idle, Start still follows the valid flag.
    valid->setValid(false);
    drainMicrotasks();
    EXPECT_TRUE(view()->startButton()->disabled());
}

TEST_F(RunnerFixture, TheToastFadesInWhileRisingAndGoesAfterSixSeconds) {
    // A second exception dismisses the first toast, so only one toast exists afterwards.
    runner->controller().ON_Exception(ExceptionEvent{.isException = true, .message = QStringLiteral("first")});
    runner->controller().ON_Exception(ExceptionEvent{.isException = true, .message = QStringLiteral("second")});
    QPointer<WorkerRunnerToast> toast = view()->toast();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->text(), QStringLiteral("second")); // the first was dismissed
    EXPECT_EQ(root->findChildren<WorkerRunnerToast*>().size(), 1);
    QPropertyAnimation* entry = toast->entry();
    const int duration = entry->duration();
    // t = 0, 0.5, 1: opacity 0.2 + t (at most 1), 20 units lower at first.
    const std::tuple<int, double, int> cases[] = {{0, 0.2, 70}, {duration / 2, 0.7, 60}, {duration, 1.0, 50}};
    for (const auto& [ms, opacity, top] : cases) {
        entry->setCurrentTime(ms);
        EXPECT_NEAR(toast->opacity(), opacity, 0.01) << ms;
        EXPECT_EQ(toast->y(), top) << ms;
        EXPECT_NEAR(toast->x() + toast->width() / 2, toast->parentWidget()->width() / 2, 1) << ms;
    }
    // One millisecond short of kShownFor the toast is still there. The last millisecond removes
    // it.
    timers.advance(WorkerRunnerToast::kShownFor - std::chrono::milliseconds(1));
    EXPECT_EQ(view()->toast(), toast.data());
    timers.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(view()->toast(), nullptr);
    // The toast is deleted through a deferred delete, so the QPointer becomes null only once
    // deferred deletes are processed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(toast.isNull());
}
