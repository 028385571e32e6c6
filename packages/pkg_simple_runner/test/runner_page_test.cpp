// The runner page inside the whole shared-object tree: the bus's busy, ready
// and progress events drive the busy flag, the progress box and the ready
// snack bar; a job's start is refused while the form is invalid; a long log
// ends at its end and scrolls by prompt, wheel and drag.

#include "pkg_simple_runner/src/events/busy_event.h"
#include "pkg_simple_runner/src/events/ready_event.h"
#include "pkg_simple_runner/src/pages/simple_runner_page_view.h"
#include "pkg_simple_runner/src/widgets/snack_bar_messenger.h"
#include "pkg_locale/src/qv_locale_model.h"
#include "pkg_simple_runner/src/events/worker_message.h"
#include "pkg_simple_runner/src/extensions/send_port_extension.h"
#include "pkg_widgets/src/common/qv_log_viewer.h"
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
