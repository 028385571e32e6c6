// The program's whole window, offscreen: start-up check, splash, runner page,
// language and dark mode switched in place, and the failure window.

#include "mirvo_pelk_counter/src/providers/mirvo_pelk_counter_form_parameters_provider.h"
#include "mirvo_pelk_counter/src/vo/mirvo_pelk_counter_settings.h"
#include "pkg_dark_mode/src/qv_dark_mode_model.h"
#include "pkg_local_services/src/services/tool_lookup.h"
#include "pkg_locale/src/qv_locale_model.h"
#include "pkg_simple_runner/src/application/simple_runner_app.h"
#include "pkg_simple_runner/src/pages/simple_runner_page.h"
#include "pkg_simple_runner/src/pages/simple_runner_page_view.h"
#include "pkg_simple_runner/src/widgets/worker_runner_view.h"
#include "pkg_state_management/src/qv_microtask.h"
#include "pkg_state_management/src/read_context.h"
#include "pkg_widgets/src/application/qv_failed_application.h"
#include "pkg_widgets/src/buttons/qv_filled_button.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <gtest/gtest.h>
#include "program_fixture.h"

// Both tools the start-up check needs are present, so the application is built and sits on the
// empty route during the splash.
TEST(ProgramWindow, SplashThenRunnerPageThenLanguageAndDarkModeInPlace) {
    ToolFolder tools({QStringLiteral("pdfinfo"), QStringLiteral("soffice")});
    Program program;
    EXPECT_EQ(program.window.windowTitle(), QStringLiteral("MIRVO - PELK Dozivuvur Counter"));
    EXPECT_EQ(program.window.minimumSize(), QSize(1280, 720));
    ASSERT_NE(program.app(), nullptr);
    EXPECT_EQ(program.app()->navigator()->currentRoute(), QStringLiteral("/empty"));

    // 999 ms on the manual timers is still inside the splash. One more millisecond completes the
    // second, and the route moves to /runner.
    program.timers.advance(std::chrono::milliseconds(999));
    settle();
    EXPECT_EQ(program.app()->navigator()->currentRoute(), QStringLiteral("/empty"));
    // The runner page is made while the splash stands, out of sight: the end
    // of the splash second only has to show it.
    QPointer<SimpleRunnerPage> made = program.window.findChild<SimpleRunnerPage*>();
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->isVisible());
    program.timers.advance(std::chrono::milliseconds(1));
    settle();
    ASSERT_EQ(program.app()->navigator()->currentRoute(), QStringLiteral("/runner"));
    // The QPointer would be null had the page been destroyed. Comparing it with the page found now
    // shows that the same widget is shown, not a new one.
    auto* page = program.window.findChild<SimpleRunnerPage*>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page, made.data());
    EXPECT_TRUE(page->isVisible());

    const auto locale = program.read<QVLocaleModel>();
    const auto darkMode = program.read<QVDarkModeModel>();
    locale->setLocale(QStringLiteral("en_US"));
    settle();
    // The QPointer to the Start button turns null if a language switch destroys and rebuilds the
    // button.
    QPointer<QVFilledButton> start = program.startButton();
    ASSERT_NE(start, nullptr);
    const QString english = start->labelText();
    // The window colour is taken with the mode as it stands, so it can be compared once dark mode
    // is on.
    const QColor lightWindow = program.window.palette().color(QPalette::Window);

    locale->setLocale(QStringLiteral("nl_NL"));
    settle();
    ASSERT_TRUE(start) << "the runner's buttons were rebuilt";
    EXPECT_NE(start->labelText(), english);

    // Toggles only when the mode is not already dark, so the mode ends dark whatever it started
    // as.
    if (darkMode->mode() != ThemeMode::dark) darkMode->toggleMode();
    settle();
    EXPECT_NE(program.window.palette().color(QPalette::Window), lightWindow);
    // Switches back to English with dark mode on: a second switch the page must survive.
    locale->setLocale(QStringLiteral("en_US"));
    settle();

    // The page and everything on it survived both switches.
    EXPECT_EQ(program.window.findChild<SimpleRunnerPage*>(), page);
    // Toggles the mode once more, away from dark.
    darkMode->toggleMode();
}

// Only pdfinfo is present, so the start-up check fails on soffice. No application is built, and
// the window's central widget is the failure window.
TEST(ProgramWindow, AMissingToolShowsTheFailureWindowWithItsHint) {
    ToolFolder tools({QStringLiteral("pdfinfo")});
    Program program;
    EXPECT_EQ(program.app(), nullptr);
    auto* failed = qobject_cast<QVFailedApplication*>(program.window.centralWidget());
    ASSERT_NE(failed, nullptr);
    // The message holds a single line, the install hint for the one missing tool, and the shown
    // text repeats it.
    EXPECT_EQ(failed->title(), QStringLiteral("MIRVO - PELK Dozivuvur Counter"));
    // Only the missing tool's hint, which names what to install.
    EXPECT_EQ(failed->message(),
              QStringLiteral("Use 'brew install --cask libreoffice' to install LibreOffice.\n"));
    EXPECT_TRUE(failed->messageText()->toPlainText().contains(QStringLiteral("brew install --cask libreoffice")));
}
