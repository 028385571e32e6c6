// What reaches the error hook: its lines on standard error when no window
// runs (the error, its stack or "null", then why nothing was mailed), and a
// stored theme mode that cannot be read, while the tree is being built.
#include "pkg_core/src/exceptions/qv_exception.h"
#include "pkg_core_ui/src/navigation/navigator_key.h"
#include "pkg_core_ui/src/preferences/qv_preferences.h"
#include "pkg_dark_mode/src/qv_dark_mode_model.h"
#include "pkg_simple_runner/src/application/simple_runner.h"
#include "pkg_state_management/src/uncaught_error.h"
#include "deployment_folder.h"
#include "mail_test_values.h"
#include "shell_fixture.h"

#include <QFile>
#include <QJsonArray>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <unistd.h>

namespace {

// What the calls of fn write to standard error.
QString stderrOf(const std::function<void()>& fn) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stderr"));
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    FILE* file = std::fopen(path.toLocal8Bit().constData(), "w");
    dup2(fileno(file), STDERR_FILENO);
    fn();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::fclose(file);
    QFile read(path);
    EXPECT_TRUE(read.open(QIODevice::ReadOnly));
    return QString::fromLocal8Bit(read.readAll());
}

TEST(ErrorHook, WithoutAWindowPrintsTheErrorItsStackOrNullAndWhyNothingWasMailed) {
    ASSERT_EQ(navigatorKey().currentContext(), nullptr) << "a window of another test is still open";

    const QString plain = stderrOf(
        [] { SimpleRunnerStartup::onError(std::make_exception_ptr(std::runtime_error("Sheet count failed"))); });
    EXPECT_EQ(plain, QStringLiteral("Sheet count failed\nnull\nNo navigator: the application does not run\n"));

    const QVException withStack(QStringLiteral("Report not written"));
    ASSERT_FALSE(withStack.stackTrace().isEmpty());
    const QString ours = stderrOf([&] { SimpleRunnerStartup::onError(std::make_exception_ptr(withStack)); });
    EXPECT_EQ(ours, QStringLiteral("Report not written\n") + withStack.stackTrace() +
                        QStringLiteral("\nNo navigator: the application does not run\n"));
}

// A stored theme mode for one test.
struct StoredMode {
    explicit StoredMode(const QString& mode) { QVPreferences::set(QVDarkModeModel::kPreferenceKey, mode); }
    ~StoredMode() {
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QVPreferences::organisationName,
                  QVPreferences::applicationName)
            .remove(QVDarkModeModel::kPreferenceKey);
    }
};

} // namespace

// The stored mode is read while the tree is built: an unknown name goes to the
// error hook, and the window stands in the light mode.
TEST(ErrorHook, AStoredThemeModeThatCannotBeReadReachesTheHook) {
    StoredMode stored(QStringLiteral("sepia"));
    QStringList reported;
    const auto previous = setUncaughtErrorHandler([&](std::exception_ptr e) { reported << errorText(e); });
    {
        ShellFixture::Shell shell;
        setUncaughtErrorHandler(previous);
        EXPECT_EQ(reported,
                  QStringList{QStringLiteral("Invalid argument (name): No enum value with that name: \"sepia\"")});
        ASSERT_NE(shell.view, nullptr) << "the runner page was not built";
        EXPECT_EQ(shell.read<QVDarkModeModel>()->mode(), ThemeMode::light);
    }
    setUncaughtErrorHandler(previous);
}

// The same fault meets the program's own hook before the tree provides the
// build-version record: the hook writes the error and its stack, and mails
// the report all the same.
TEST(ErrorHook, AStoredThemeModeThatIsNoModeIsWrittenAndMailedByTheHook) {
    MailServer server;
    ASSERT_TRUE(server.ok());
    DeploymentFolder deployment(server.peer.port(), server.cert->cert);
    // A report repeated within a minute is not mailed again: each run its own.
    static int serial = 0;
    const QString mode = QStringLiteral("purple%1").arg(++serial);
    StoredMode stored(mode);
    const auto previous = setUncaughtErrorHandler([](std::exception_ptr e) { SimpleRunnerStartup::onError(e); });
    std::unique_ptr<ShellFixture::Shell> shell;
    const QString written = stderrOf([&] {
        shell = std::make_unique<ShellFixture::Shell>(ShellFixture::Shell::Options{
            .feedbackData = MailTestValues::addresses(), .buildVersion = MailTestValues::version()});
    });
    const bool mailed = QTest::qWaitFor([&] { return server.peer.messageCount() == 1; }, 60000);
    setUncaughtErrorHandler(previous);

    const QString error = QStringLiteral("Invalid argument (name): No enum value with that name: \"%1\"").arg(mode);
    EXPECT_TRUE(written.startsWith(error + QStringLiteral("\n"))) << written.toStdString();
    EXPECT_FALSE(written.contains(QStringLiteral("\nnull\n"))) << "the error's stack is missing";
    EXPECT_FALSE(written.contains(QStringLiteral("Provider not found"))) << written.toStdString();
    ASSERT_TRUE(mailed);
    EXPECT_EQ(server.peer.message(0).value(QStringLiteral("rcpt_tos")).toArray().first().toString(),
              QStringLiteral("to@example.invalid"));
    ASSERT_NE(shell->view, nullptr);
    EXPECT_EQ(shell->read<QVDarkModeModel>()->mode(), ThemeMode::light);
}
