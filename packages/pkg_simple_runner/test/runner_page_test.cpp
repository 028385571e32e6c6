// The runner page inside the whole shared-object tree: the bus's busy, ready
// and progress events drive the busy flag, the progress box and the ready
// snack bar; a job's start is refused while the form is invalid; a long log
// ends at its end and scrolls by prompt, wheel and drag; the footer keeps its
// build line whatever version the registry names.

#include "pkg_simple_runner/src/events/busy_event.h"
#include "pkg_simple_runner/src/events/ready_event.h"
#include "pkg_simple_runner/src/pages/simple_runner_page_view.h"
#include "pkg_simple_runner/src/widgets/snack_bar_messenger.h"
#include "pkg_locale/src/qv_locale_model.h"
#include "pkg_simple_runner/src/events/worker_message.h"
#include "pkg_simple_runner/src/extensions/send_port_extension.h"
#include "pkg_widgets/src/common/qv_about.h"
#include "pkg_widgets/src/common/qv_build_version_text.h"
#include "pkg_widgets/src/common/qv_kravix_version.h"
#include "pkg_widgets/src/common/qv_log_viewer.h"
#include "pkg_widgets/src/common/qv_text.h"
#include "pkg_widgets/src/third_party/blinking_text/blink_text.h"
#include "pkg_widgets/test/fake_registry.h"
#include "shell_fixture.h"
#include "spin.h"

#include <QCoreApplication>
#include <QLabel>
#include <QDeadlineTimer>
#include <QProgressBar>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWindow>
#include <gtest/gtest.h>

using namespace ShellFixture;

TEST(RunnerPage, BusyProgressAndReadyFollowTheBus) {
    Shell shell;
    ASSERT_NE(shell.view, nullptr);
    const auto model = shell.page->state().model();
    EXPECT_FALSE(shell.view->progress()->isVisible()); // nothing runs before the first job
    EXPECT_EQ(model->current(), 1);
    EXPECT_EQ(model->total(), 1);

    const auto bus = shell.read<EventBus>();
    bus->fire(BusyEvent{});
    settle();
    EXPECT_TRUE(shell.read<BusyProvider>()->isBusy());
    EXPECT_TRUE(shell.view->progress()->isVisible());
    EXPECT_FALSE(shell.view->progress()->counter()->isVisible()); // 1 of 1: no counter, full bar
    EXPECT_EQ(shell.view->progress()->bar()->value(), shell.view->progress()->bar()->maximum());
    EXPECT_TRUE(shell.view->localePicker()->pickerDisabled());

    bus->fire(ProgressEvent{2, 4, false});
    settle();
    EXPECT_EQ(shell.view->progress()->counter()->text(), QStringLiteral("2 / 4"));
    EXPECT_TRUE(shell.view->progress()->counter()->isVisible());
    EXPECT_EQ(shell.view->progress()->bar()->value() * 2, shell.view->progress()->bar()->maximum());
    EXPECT_FALSE(shell.view->progress()->secondaryBar()->isVisible());

    shell.read<QVLocaleModel>()->setLocale(QStringLiteral("nl_NL"));
    settle();
    bus->fire(ReadyEvent{});
    settle();
    EXPECT_FALSE(shell.read<BusyProvider>()->isBusy());
    EXPECT_FALSE(shell.view->progress()->isVisible());
    EXPECT_EQ(model->total(), 1);
    EXPECT_FALSE(shell.view->localePicker()->pickerDisabled());
    QLabel* bar = SnackBarMessenger::of(shell.view).current();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->text(), QStringLiteral("Klaar..."));
}

TEST(RunnerPage, TotalNeverBelowOne) {
    SimpleRunnerPageModel model;
    int notified = 0;
    model.addListener([&] { ++notified; });
    for (const int total : {0, -3}) {
        model.setTotal(total);
        EXPECT_EQ(model.total(), 1) << total;
    }
    model.setTotal(4);
    EXPECT_EQ(model.total(), 4);
    model.setTotal(4);
    EXPECT_EQ(notified, 3); // the equal value changes nothing
}

namespace {

void wheelUp(QWidget* w) {
    const QPointF at = QRectF(w->rect()).center();
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                  false);
    QCoreApplication::sendEvent(w, &e);
}

} // namespace

// A long job's log on the runner page: it ends showing its last lines;
// scrolled up, the back-to-top prompt appears and takes it to the top; the
// mouse drags it.
TEST(RunnerPage, ALongLogEndsAtItsEndScrollsToTopAndDrags) {
    Shell shell;
    ASSERT_NE(shell.view, nullptr);
    *shell.job = [](const WorkerParameters& p) {
        for (int i = 1; i <= 300; ++i) p.sendPort.send(QStringLiteral("line %1").arg(i));
        SendPortExtension::sendWarning(p.sendPort, QStringLiteral("a warning"));
    };
    shell.read<QVLocaleModel>()->setLocale(QStringLiteral("en_US"));
    shell.read<MyFormIsValidProvider>()->setValid(true);
    settle();
    clickAtCentre(shell.startButton());
    ASSERT_TRUE(spinUntil([&] {
        return !shell.read<BusyProvider>()->isBusy() && shell.logTexts().contains(QStringLiteral("Completed with warnings"));
    })) << shell.logTexts().mid(290).join('\n').toStdString();
    // Past the debounced jumps of the last burst.
    QDeadlineTimer quiet(400);
    spinUntil([&] { return quiet.hasExpired(); });

    QVLogViewer* log = shell.runner()->view()->log();
    QScrollBar* bar = log->verticalScrollBar();
    const int last = log->model()->rowCount() - 1;
    ASSERT_GT(last, 300);
    EXPECT_EQ(log->model()->record(last).text(), QStringLiteral("Completed with warnings"));
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    const QRect lastRow = log->rowRect(last);
    EXPECT_GT(lastRow.top(), 0);
    EXPECT_LE(lastRow.bottom(), log->viewport()->height());

    QWidget* prompt = log->container()->scrollToTopPrompt();
    EXPECT_FALSE(prompt->isVisible());
    for (int i = 0; i < 6; ++i) wheelUp(log->viewport());
    EXPECT_LT(bar->value(), bar->maximum() - 200);
    EXPECT_TRUE(prompt->isVisible());
    const QRect promptAt(prompt->mapTo(log, QPoint()), prompt->size());
    EXPECT_GT(promptAt.left(), log->width() / 2); // top right
    EXPECT_LT(promptAt.top(), 30);
    clickAtCentre(prompt);
    ASSERT_TRUE(spinUntil([&] { return bar->value() == 0 && !prompt->isVisible(); })) << bar->value();

    // A drag up moves the log down its lines.
    QWindow* window = log->window()->windowHandle();
    const QPoint from = log->viewport()->mapTo(log->window(), log->viewport()->rect().center());
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    for (int dy = 10; dy <= 150; dy += 10) QTest::mouseMove(window, from - QPoint(0, dy));
    QTest::mouseRelease(window, Qt::LeftButton, {}, from - QPoint(0, 150));
    settle();
    EXPECT_GT(bar->value(), 100);
}

// A registry naming a newer version: the link shows beside the build line and
// is cut short to the room the footer has; a version text past 64 characters
// is no release at all. The build line stays whole either way.
TEST(RunnerPage, FooterKeepsTheBuildLineWhateverVersionTheRegistryNames) {
    qunsetenv("http_proxy");
    const struct {
        const char* name;
        QString version;
        bool link;
    } cases[] = {
        {"100,000 characters", QStringLiteral("9.0.0-") + QString(99994, u'a'), false},
        {"65 characters", QStringLiteral("9.0.0-") + QString(59, u'a'), false},
        {"64 characters", QStringLiteral("9.0.0-") + QString(58, u'a'), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeRegistry registry;
        registry.on(QStringLiteral("GET /api/packages/p"),
                    {200, QStringLiteral(R"({"latest":{"pubspec":{"name":"p","version":"%1","description":"P"}}})")
                              .arg(c.version)
                              .toUtf8()});
        registry.on(QStringLiteral("GET /api/installers/p/versions/%1/x.dmg").arg(c.version), {200, "{}"});
        ManualTimers checkTimers;
        struct Restore {
            ~Restore() { QVKravixVersion::setEnvironment({}); }
        } restore;
        QVKravixVersion::setEnvironment({checkTimers.factory(), [&](const QVBuildVersion& record) {
                                             QVReleaseCheck::Settings s;
                                             s.base = registry.base();
                                             s.buildVersion = record;
                                             s.buildVersion.name = QStringLiteral("p");
                                             s.host = QStringLiteral("mac");
                                             s.operatingSystem = QStringLiteral("macos");
                                             s.installerFile = [](const QVPubspec&) { return QStringLiteral("x.dmg"); };
                                             return s;
                                         }});
        QVBuildVersion build;
        build.buildText = QStringLiteral("Build 2026-03-26 - 11:13:04");
        build.revisionText = QStringLiteral("Revision 42618");
        build.versionText = QStringLiteral("Version 0.0.1");
        Shell shell({.buildVersion = build});
        shell.root->resize(900, 720);
        settle();
        checkTimers.advance(QVKravixVersion::kDelay);
        EXPECT_TRUE(spinUntil([&] { return !registry.received.isEmpty(); }));
        EXPECT_TRUE(spinUntil([&] { return !shell.root->findChild<QVReleaseCheck*>(); })); // the check has ended
        settle();

        auto* right = shell.root->findChild<QVBuildVersionText*>();
        ASSERT_NE(right, nullptr);
        QWidget* body = right->parentWidget();
        QWidget* left = shell.root->findChild<QVAbout*>()->parentWidget();
        const auto inBody = [&](const QWidget* w) { return QRect(w->mapTo(body, QPoint()), w->size()); };
        auto* line = right->findChild<QVText*>(QStringLiteral("buildVersion"));
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->isVisibleTo(shell.root.get()));
        EXPECT_EQ(line->width(), line->sizeHint().width());
        EXPECT_GT(inBody(line).left(), inBody(left).right());
        EXPECT_LE(inBody(line).right(), body->width() - 20);

        auto* link = right->findChild<BlinkText*>();
        EXPECT_EQ(link != nullptr, c.link);
        if (!link) continue;
        EXPECT_TRUE(link->isVisibleTo(shell.root.get()));
        EXPECT_GT(inBody(link).left(), inBody(line).right());
        EXPECT_LE(inBody(link).right(), body->width() - 20);
        // Too long for the room at this width: cut short with an ellipsis.
        EXPECT_LT(link->width(), link->sizeHint().width());
        EXPECT_TRUE(link->shownText().startsWith(QStringLiteral("Download 9.0.0-aaa")));
        EXPECT_TRUE(link->shownText().endsWith(u'\u2026'));
    }
}
