// The runner page inside the whole shared-object tree: the bus's busy, ready
// and progress events drive the busy flag, the progress box and the ready
// snack bar; a job's start is refused while the form is invalid.

#include "pkg_simple_runner/src/events/busy_event.h"
#include "pkg_simple_runner/src/events/ready_event.h"
#include "pkg_simple_runner/src/pages/simple_runner_page_view.h"
#include "pkg_simple_runner/src/widgets/snack_bar_messenger.h"
#include "pkg_locale/src/qv_locale_model.h"
#include "shell_fixture.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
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
