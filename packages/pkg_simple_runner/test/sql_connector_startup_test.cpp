// A program that needs the SQL connector starts it behind the splash; one
// that does not start leaves the splash standing and says so once the splash
// second is over.
#include "pkg_local_services/src/services/tool_lookup.h"
#include "pkg_simple_runner/src/widgets/snack_bar_messenger.h"
#include "shell_fixture.h"
#include "spin.h"

#include <QFutureWatcherBase>
#include <QLabel>
#include <gtest/gtest.h>

using namespace ShellFixture;

TEST(SqlConnectorStartup, AConnectorThatDoesNotStartIsAnAlertAfterTheSplashAndNoRunnerPage) {
    // No `mono` anywhere: the connector cannot start.
    QTemporaryDir empty;
    ToolLookup lookup;
    lookup.toolFolders = {empty.path()};
    lookup.searchPath = QStringList{};
    const ToolLookup saved = ToolLookup::current();
    ToolLookup::setCurrent(lookup);
    Shell shell(Shell::Options{.pastSplash = false, .localServices = {LocalService::sqlQuery}});
    ToolLookup::setCurrent(saved);

    ASSERT_TRUE(spinUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return shell.app->findChildren<QFutureWatcherBase*>().isEmpty();
    }));
    EXPECT_EQ(shell.app->navigator()->currentRoute(), QStringLiteral("/empty"));
    EXPECT_EQ(SnackBarMessenger::of(shell.app->navigator()).current(), nullptr);

    shell.timers.advance(SimpleRunnerApp::kSplashDelay);
    settle();
    QLabel* bar = SnackBarMessenger::of(shell.app->navigator()).current();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->text(), QStringLiteral("Error: Cannot start SQL service connector. Address already in use."));
    EXPECT_EQ(shell.app->navigator()->currentRoute(), QStringLiteral("/empty"));
    EXPECT_EQ(shell.root->findChild<SimpleRunnerPage*>(), nullptr);
}
