// The application as a user meets it: language and dark mode switched while
// a job runs, the Homebrew hint, and the feedback and error-report mails
// from the running window to a loopback mail server.

#include "pkg_dark_mode/src/qv_dark_mode_model.h"
#include "pkg_dark_mode/src/qv_dark_mode_toggle_button.h"
#include "pkg_icons/src/widgets/qv_icon.h"
#include "pkg_locale/src/qv_locale_picker.h"
#include "pkg_local_services/src/services/tool_lookup.h"
#include "pkg_locale/src/qv_locale_model.h"
#include "pkg_simple_runner/src/application/mail/mail_message.h"
#include "pkg_simple_runner/src/application/simple_runner.h"
#include "pkg_simple_runner/src/events/background_worker.h"
#include "pkg_simple_runner/src/events/register_event.h"
#include "pkg_simple_runner/src/events/worker_message.h"
#include "pkg_simple_runner/src/widgets/feedback_button.h"
#include "pkg_simple_runner/src/widgets/feedback_overlay.h"
#include "pkg_simple_runner/src/widgets/snack_bar_messenger.h"
#include "pkg_core_ui/src/preferences/qv_preferences.h"
#include "pkg_core_ui/src/utils/qv_directory_picker.h"
#include "pkg_state_management/src/uncaught_error.h"
#include "pkg_state_management/test/captured_errors.h"
#include "pkg_widgets/src/animations/qv_tetris_animation.h"
#include "pkg_widgets/src/buttons/qv_icon_button.h"
#include "pkg_widgets/src/common/qv_kravix_page.h"
#include "pkg_widgets/src/common/qv_kravix_version.h"
#include "pkg_widgets/src/common/qv_tap_area.h"
#include "pkg_widgets/src/common/qv_tooltip.h"
#include "pkg_widgets/src/common/qv_url_launcher.h"
#include "pkg_widgets/test/fake_registry.h"
#include "testing/broken_links.h"
#include "testing/own_process.h"
#include "deployment_folder.h"
#include "mail_test_values.h"
#include "scribble.h"
#include "shell_fixture.h"
#include "smtp_peer.h"
#include "spin.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QFutureWatcherBase>
#include <QJsonArray>
#include <QMovie>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace ShellFixture;

namespace {

// Lightness runs from 0 to 255, so a window colour below the halfway mark of 128 counts as dark:
// lightness 40 is dark, 240 is light.
bool isDark(const QWidget* w) { return w->palette().color(QPalette::Window).lightness() < 128; }

// Each entry of "headers" is a [name, value] pair. Names are matched without regard to case, so
// "subject" finds "Subject". The first match wins, and an empty string comes back when no header
// has that name.
QString header(const QJsonObject& mail, const QString& name) {
    for (const QJsonValue& h : mail.value(QStringLiteral("headers")).toArray())
        if (h.toArray().at(0).toString().compare(name, Qt::CaseInsensitive) == 0) return h.toArray().at(1).toString();
    return {};
}

// Base64 text is plain ASCII, so reading it as Latin-1 keeps every character before decoding.
QByteArray payload(const QJsonObject& part) {
    return QByteArray::fromBase64(part.value(QStringLiteral("payload")).toString().toLatin1());
}

// The non-multipart parts whose type begins with `type`.
QList<QJsonObject> partsOf(const QJsonObject& mail, const QString& type) {
    // Multipart containers are skipped so only leaf parts are counted. The type is matched by
    // prefix, so "image/" catches any image part.
    QList<QJsonObject> out;
    for (const QJsonValue& p : mail.value(QStringLiteral("parts")).toArray())
        if (!p.toObject().value(QStringLiteral("multipart")).toBool() &&
            p.toObject().value(QStringLiteral("type")).toString().startsWith(type))
            out << p.toObject();
    return out;
}

} // namespace

// Runs one job that is held open by a gate, and switches language and theme while it is held.
TEST(ShellApplication, LanguageAndDarkModeSwitchWhileAJobRuns) {
    Shell shell;
    ASSERT_NE(shell.view, nullptr);
    ASSERT_TRUE(shell.formField);
    const auto locale = shell.read<QVLocaleModel>();
    const auto darkMode = shell.read<QVDarkModeModel>();
    // Forces English and light mode first, so the checks below start from the same state whatever
    // the stored preferences hold.
    locale->setLocale(QStringLiteral("en_US"));
    if (darkMode->mode() == ThemeMode::dark) darkMode->toggleMode();
    settle();
    ASSERT_FALSE(isDark(shell.root.get()));

    // The gate's open flag is what the job spins on; release() below lets it continue.
    JobGate gate;
    *shell.job = [open = gate.open](const WorkerParameters& p) {
        ReceivePort abort;
        // The job registers a port with the runner before its first line; the wait below also
        // expects the abort button to be visible.
        p.sendPort.send(RegisterEvent{abort.sendPort()});
        p.sendPort.send(QStringLiteral("halfway"));
        while (!*open) QThread::yieldCurrentThread();
        BackgroundWorker::waitPoint();
        p.sendPort.send(QStringLiteral("after the switch"));
    };
    // The typed path is checked again after the switch, to show the form field kept its text.
    QTest::keyClicks(shell.formField, QStringLiteral("/Volumes/production/2026-12"));
    shell.read<MyFormIsValidProvider>()->setValid(true); // as the program's form does for a usable folder
    settle();
    // The settle above lets the valid state reach the start button before it is clicked.
    clickAtCentre(shell.startButton());
    // Waiting for both the "halfway" line and the abort button puts the switch in the middle of a
    // running job.
    ASSERT_TRUE(spinUntil([&] {
        return shell.logTexts().contains(QStringLiteral("halfway")) &&
               shell.runner()->view()->abortButton()->isVisibleTo(shell.root.get());
    })) << shell.logTexts().join('\n').toStdString();
    ASSERT_TRUE(shell.read<BusyProvider>()->isBusy());
    EXPECT_EQ(shownText(shell.startButton()), QStringLiteral("Processing"));
    // The log kept before the switch is compared as a prefix later, because the job may still
    // append lines.
    const QStringList linesBefore = shell.logTexts();

    // A QPointer becomes null if its widget is destroyed, so the assert below catches a page or
    // form that was rebuilt rather than updated.
    QPointer<QWidget> page = shell.page, view = shell.view, runner = shell.runner(), start = shell.startButton(),
                      field = shell.formField.data();
    // Both switches happen while the job is still blocked on the gate.
    locale->setLocale(QStringLiteral("nl_NL"));
    darkMode->toggleMode();
    settle();

    // Updated in place: the same page, form, runner and buttons.
    ASSERT_TRUE(page && view && runner && start && field);
    EXPECT_EQ(shell.root->findChild<SimpleRunnerPage*>(), page.data());
    EXPECT_EQ(shell.runner(), runner.data());
    EXPECT_EQ(shell.formField->text(), QStringLiteral("/Volumes/production/2026-12"));
    // Only the first linesBefore.size() lines are compared; lines added after the switch are
    // allowed.
    EXPECT_EQ(shell.logTexts().mid(0, linesBefore.size()), linesBefore);
    EXPECT_TRUE(shell.read<BusyProvider>()->isBusy());
    EXPECT_TRUE(shell.view->progress()->isVisible());
    // Dutch and dark.
    EXPECT_EQ(shownText(shell.startButton()), QStringLiteral("Verwerken"));
    EXPECT_EQ(shownText(shell.runner()->view()->abortButton()), QStringLiteral("Stop verwerking"));
    EXPECT_TRUE(isDark(shell.root.get()));

    // Opening the gate lets the job pass its wait and send its last line.
    gate.release();
    ASSERT_TRUE(spinUntil([&] {
        return !shell.read<BusyProvider>()->isBusy() && shell.logTexts().contains(QStringLiteral("after the switch"));
    }));
    // The job finishes normally, so the abort message must not appear in either language.
    for (const QString& aborted : {QStringLiteral("Processing is aborted, output may be incomplete (or removed)!"),
                                   QStringLiteral("Verwerking is afgebroken, de uitvoer kan onvolledig zijn (of "
                                                  "verwijderd)!")})
        EXPECT_FALSE(shell.logTexts().contains(aborted));
    EXPECT_FALSE(shell.view->progress()->isVisible());
    EXPECT_EQ(shownText(shell.startButton()), QStringLiteral("Start verwerking"));
    QLabel* bar = SnackBarMessenger::of(shell.view).current();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->text(), QStringLiteral("Klaar..."));
    // The start button after the job is the same object as before the switch.
    EXPECT_EQ(shell.startButton(), start.data());
    // Switches back to light mode, as the test found it after the forced start.
    darkMode->toggleMode();
    settle();
}

// The user's preference store behind a file where its folder should be: no
// write succeeds, whoever runs the test. The store in use comes back after.
struct UnwritablePreferences {
    // Creates an ordinary file named "home" and points the user-scope native settings path at it.
    // Settings files need a folder at that path, so every write fails.
    UnwritablePreferences() {
        QFile blocker(dir.filePath(QStringLiteral("home")));
        EXPECT_TRUE(blocker.open(QIODevice::WriteOnly));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, blocker.fileName());
    }
    // Puts back the folder that was in use before the constructor ran.
    ~UnwritablePreferences() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, previous); }

    // <folder>/<organisation>/<application>.conf
    const QString previous = QDir::cleanPath(
        QFileInfo(QSettings(QSettings::NativeFormat, QSettings::UserScope, QVPreferences::organisationName,
                            QVPreferences::applicationName)
                      .fileName())
            .absolutePath() +
        QStringLiteral("/.."));
    // Declared after previous, so previous is computed before the folder exists. The folder is
    // destroyed only after the destructor body has restored the settings path.
    QTemporaryDir dir;
};

// A mode that cannot be remembered is still the window's: the page and the
// toggle agree after a press and after a language switch, and each failed
// write reaches the error hook once.
TEST(ShellApplication, DarkModeThatCannotBeStoredStillShowsOnPageAndToggle) {
    // Each failed preference write is checked to be reported once, while the window still shows
    // the chosen mode.
    Shell shell;
    ASSERT_NE(shell.view, nullptr);
    const auto darkMode = shell.read<QVDarkModeModel>();
    const auto locale = shell.read<QVLocaleModel>();
    // English and light mode are set before the store is blocked, so these baseline writes succeed
    // and report nothing.
    locale->setLocale(QStringLiteral("en_US"));
    if (darkMode->mode() == ThemeMode::dark) darkMode->toggleMode();
    settle();
    auto* toggle = shell.root->findChild<QVDarkModeToggleButton*>();
    ASSERT_NE(toggle, nullptr);
    // Reads the icon afresh on each call, since the toggle may replace it when the mode changes.
    const auto toggleIcon = [&] { return toggle->findChild<QVIcon*>()->icon(); };

    // Blocking the store after the baseline, and capturing errors from here on, limits the error
    // list to the presses below.
    UnwritablePreferences unwritable;
    CapturedErrors errors;
    clickAtCentre(toggle->findChild<QAbstractButton*>());
    settle();
    EXPECT_TRUE(isDark(shell.root.get()));
    // In dark mode the toggle shows the light-mode icon, the mode a press would switch to.
    EXPECT_EQ(toggleIcon(), QVIcons::lightMode);
    EXPECT_EQ(errors.texts, QStringList{QStringLiteral("Cannot store the preference theme.mode")});

    // Clearing the list makes the next check count only the locale write.
    errors.texts.clear();
    // Key_Up moves the combo box to the entry above English, which is Dutch.
    QTest::keyClick(shell.root->findChild<QVLocalePicker*>()->findChild<QComboBox*>(), Qt::Key_Up); // to Dutch
    settle();
    EXPECT_EQ(shownText(shell.startButton()), QStringLiteral("Start verwerking"));
    EXPECT_TRUE(isDark(shell.root.get()));
    EXPECT_EQ(toggleIcon(), QVIcons::lightMode);
    // The failed locale write is reported on its own; the dark mode is not written again.
    EXPECT_EQ(errors.texts, QStringList{QStringLiteral("Cannot store the preference userlocale")});

    errors.texts.clear();
    clickAtCentre(toggle->findChild<QAbstractButton*>());
    settle();
    EXPECT_FALSE(isDark(shell.root.get()));
    EXPECT_EQ(toggleIcon(), QVIcons::darkMode);
    EXPECT_EQ(errors.texts, QStringList{QStringLiteral("Cannot store the preference theme.mode")});
    locale->setLocale(QStringLiteral("en_US"));
    settle();
}

// In either mode the splash's loading blocks stand out from the page, and the
// folder dialog opened from the window wears the window's look.
TEST(ShellApplication, SplashAndFolderDialogFollowTheMode) {
    // Each mode gets a fresh shell that is still on its splash.
    for (const bool dark : {false, true}) {
        Shell shell({.pastSplash = false});
        const auto darkMode = shell.read<QVDarkModeModel>();
        // Toggles only when the current mode differs from the one this pass wants.
        if ((darkMode->mode() == ThemeMode::dark) != dark) darkMode->toggleMode();
        settle();
        ASSERT_EQ(isDark(shell.root.get()), dark);

        auto* blocks = shell.root->findChild<QVTetrisAnimation*>();
        ASSERT_NE(blocks, nullptr);
        // Pausing the movie leaves the frame under the test's control through jumpToFrame.
        blocks->movie()->setPaused(true);
        const QRect area(blocks->mapTo(shell.root.get(), QPoint()), blocks->size());
        // A pixel 8 px above and left of the blocks serves as the page's background lightness.
        const int page = shell.root->grab().toImage().pixelColor(area.topLeft() - QPoint(8, 8)).lightness();
        // Keeps the largest lightness difference from the background over every pixel of every
        // frame.
        int strongest = 0;
        for (int i = 0; i < blocks->movie()->frameCount(); ++i) {
            blocks->movie()->jumpToFrame(i);
            const QImage shot = shell.root->grab(area).toImage();
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    strongest = std::max(strongest, std::abs(shot.pixelColor(x, y).lightness() - page));
        }
        // Some block pixel in some frame must differ from the page by at least 25 of 255.
        EXPECT_GE(strongest, 25) << (dark ? "dark" : "light");

        // The folder dialog is opened only after the splash, from the application window.
        shell.passSplash();
        QTemporaryDir folder;
        QVDirectoryPicker::pick(folder.path(), shell.app, [](const QVDirectoryPickerResult&) {}, shell.app->window());
        auto* dialog = shell.root->findChild<QFileDialog*>();
        ASSERT_NE(dialog, nullptr);
        settle();
        // The dialog's palette and its drawn pixels must both match the mode.
        EXPECT_EQ(isDark(dialog), dark);
        EXPECT_EQ(dialog->palette().color(QPalette::Window), shell.root->palette().color(QPalette::Window));
        EXPECT_EQ(dialog->grab().toImage().pixelColor(1, 1).lightness() < 128, dark);
        dialog->reject();
        // Leaves the mode light for the next pass and the next test.
        if (dark) darkMode->toggleMode();
        settle();
    }
}

// Whether Homebrew is there and how many of its packages are outdated,
// through fake folders on the interface thread's tool lookup.
TEST(ShellApplication, HomebrewHintOnlyWithSeveralOutdatedPackages) {
    // Each case either provides a fake brew that prints the given text, or provides no brew at
    // all.
    struct Case {
        const char* name;
        std::optional<QString> outdated; // what the fake `brew outdated` prints; none: no brew
        bool hint;
    };
    // The hint appears at two outdated packages and not at one.
    const Case cases[] = {
        {"no Homebrew", std::nullopt, false},
        {"one outdated", QStringLiteral("git\n"), false},
        {"two outdated", QStringLiteral("git\nqt\n"), true},
    };
    // Saves the tool lookup in use and restores it when the test ends, after every case.
    struct RestoreLookup {
        ToolLookup saved = ToolLookup::current();
        ~RestoreLookup() { ToolLookup::setCurrent(saved); }
    } restore;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case; without brew it stays empty.
        QTemporaryDir tools;
        if (c.outdated) {
            QFile brew(tools.filePath(QStringLiteral("brew")));
            ASSERT_TRUE(brew.open(QIODevice::WriteOnly));
            // Writes a shell script that prints the text only when its first argument is
            // "outdated". Newlines become \n escapes inside the single-quoted printf format, so
            // "git\nqt\n" gives printf 'git\nqt\n'.
            brew.write("#!/bin/sh\n[ \"$1\" = outdated ] && printf '" + c.outdated->toUtf8().replace("\n", "\\n") + "'\n");
            brew.close();
            // The script needs the owner's execute bit to be run as a program.
            brew.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        ToolLookup lookup;
        lookup.toolFolders = {tools.path()};
        lookup.homebrewFolders = {tools.path()};
        // Both the tool and Homebrew folders are the temporary folder, and the search path is set
        // to an empty list.
        lookup.searchPath = QStringList{};
        ToolLookup::setCurrent(lookup);

        // The shell stays on its splash, so the brew answer arrives before the page shows.
        Shell shell(Shell::Options{.brewOutdated = {}, .pastSplash = false});
        settle();
        // The answer comes from a pool thread; wait until it has been handed over.
        ASSERT_TRUE(spinUntil([&] {
            // Finished watchers are removed through deferred deletion, so posted deletes are
            // flushed before asking whether any remain.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return shell.app->findChildren<QFutureWatcherBase*>().isEmpty();
        }));
        // Nothing is shown while the splash is up.
        EXPECT_EQ(SnackBarMessenger::of(shell.app->navigator()).current(), nullptr);
        // The switch to Dutch comes before the splash is passed; the expected text below stays
        // English.
        shell.read<QVLocaleModel>()->setLocale(QStringLiteral("nl_NL"));
        shell.passSplash();
        QLabel* bar = SnackBarMessenger::of(shell.app->navigator()).current();
        if (!c.hint) {
            EXPECT_EQ(bar, nullptr);
            continue;
        }
        ASSERT_NE(bar, nullptr);
        // Shown while the splash stood: English.
        EXPECT_EQ(bar->text(), QStringLiteral("Please consider updating your brew dependencies in a terminal with "
                                              "the `brew upgrade` command..."));
        // The bar's stylesheet carries this colour value.
        EXPECT_TRUE(bar->styleSheet().contains(QStringLiteral("#ffdc3545"))) << bar->styleSheet().toStdString();
        // The whole text fits in the bar, which sits on the window's bottom edge.
        EXPECT_GE(bar->height(), bar->heightForWidth(bar->width()));
        // bottom() is top + height - 1, so equalling window height - 1 puts the bar on the bottom
        // edge.
        EXPECT_EQ(bar->geometry().bottom(), bar->window()->height() - 1);
    }
}

namespace {

// Feedback as the user gives it: the button, a scribble, a remark, Submit.
// Returns the snack bar's text once it shows.
QString submitFeedback(const Shell& shell, const QString& remark) {
    // Every failure returns a description instead of asserting, so the caller's comparison shows
    // which step failed.
    auto* feedback = shell.view->findChild<FeedbackButton*>();
    if (!feedback) return QStringLiteral("no feedback button");
    // Clearing older bars makes the wait below see only the bar for this submission.
    SnackBarMessenger::of(feedback).removeAll();
    QTest::mouseClick(feedback->findChild<QVIconButton*>(), Qt::LeftButton);
    auto* overlay = shell.root->findChild<FeedbackOverlay*>();
    if (!overlay) return QStringLiteral("no overlay");
    // Draws a 200 by 60 px zigzag across the capture.
    scribble(overlay->canvas(), 100, 30);
    QTest::keyClicks(overlay->remarkField(), remark);
    QTest::mouseClick(overlay->submitButton(), Qt::LeftButton);
    // Waits up to 60 s for the mail round trip to finish.
    if (!QTest::qWaitFor([&] { return SnackBarMessenger::of(feedback).current() != nullptr; }, 60000))
        return QStringLiteral("no snack bar");
    return SnackBarMessenger::of(feedback).current()->text();
}

// The shell whose deployment mails to a loopback mail server.
struct MailingShell {
    // Members are built in declaration order: the server, then the deployment file with its port
    // and certificate, then the shell.
    MailServer server;
    // When the server has no certificate, an empty string is passed.
    DeploymentFolder deployment{server.peer.port(), server.cert ? server.cert->cert : QString()};
    Shell shell{Shell::Options{.feedbackData = feedbackDataFromEnvironment(), .buildVersion = MailTestValues::version()}};
};

// Produces the two bytes FF FE, then the string's UTF-16 code units as they lie in memory, two
// bytes each.
QByteArray utf16(const QString& text) {
    return QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

} // namespace

TEST(ShellApplication, FeedbackFromTheRunnerPageReachesTheMailServer) {
    MailingShell mailing;
    ASSERT_TRUE(mailing.server.ok());
    // A structured binding over the aggregate's three members.
    auto& [server, deployment, shell] = mailing;
    ASSERT_NE(shell.view, nullptr);

    // An assert, so no mail checks run if the submission did not report success.
    ASSERT_EQ(submitFeedback(shell, QStringLiteral("The total of folder 3 is off")),
              QStringLiteral("Thank you for your feedback!"));
    ASSERT_EQ(server.peer.messageCount(), 1);
    const QJsonObject mail = server.peer.message(0);
    EXPECT_TRUE(mail.value(QStringLiteral("tls")).toBool());
    EXPECT_EQ(header(mail, QStringLiteral("Subject")), QStringLiteral("[FEEDBACK] mirvo_pelk_counter 0.0.1"));
    EXPECT_TRUE(header(mail, QStringLiteral("From")).contains(QStringLiteral("mirvo_pelk_counter")));
    EXPECT_EQ(mail.value(QStringLiteral("mail_from")).toString(), QStringLiteral("from@example.invalid"));
    // The envelope recipients are the main address and both copies.
    EXPECT_EQ(mail.value(QStringLiteral("rcpt_tos")).toArray().toVariantList(),
              (QVariantList{"to@example.invalid", "cc1@example.invalid", "cc2@example.invalid"}));
    const QString logHeader = MailCompose::logHeader(MailTestValues::version());
    const auto text = partsOf(mail, QStringLiteral("text/plain"));
    const auto html = partsOf(mail, QStringLiteral("text/html"));
    const auto png = partsOf(mail, QStringLiteral("image/png"));
    ASSERT_EQ(text.size(), 1);
    ASSERT_EQ(html.size(), 1);
    ASSERT_EQ(png.size(), 1);
    // The plain text is the log header, a blank line, then the remark, each ended by CRLF.
    EXPECT_EQ(QString::fromUtf8(payload(text[0])), logHeader + "\r\n\r\nThe total of folder 3 is off\r\n");
    EXPECT_EQ(QString::fromUtf8(payload(html[0])),
              "<p>" + logHeader + "</p><p></p><p>The total of folder 3 is off</p><p></p>" +
                  R"(<p><img src="cid:screenshot@1.0" alt="screenshot"/></p>)");
    EXPECT_EQ(png[0].value(QStringLiteral("id")).toString(), QStringLiteral("<screenshot@1.0>"));
    const QImage capture = QImage::fromData(payload(png[0]), "PNG");
    // The capture is 3840 by 2160 px.
    EXPECT_EQ(capture.size(), QSize(1280 * 3, 720 * 3));
}

// The settings file went bad after start-up, or became a link that leads
// nowhere: a feedback ends in the failure snack bar naming the file and the
// fault, as a refused mail does; the footer's release check and registry
// icon, which read the file too, fail quietly. A good file one folder up
// does not stand in for it: nothing reaches the mail server, the registry it
// names or the error hook.
TEST(ShellApplication, FeedbackAfterTheSettingsFileWentBadFailsInTheSnackBar) {
    // The registry's address is kept once read on a thread.
    if (!inProcessOfItsOwn()) return;
    // The release check's 5 s and the icon's hover wait pass when the test
    // says; a click opens no browser, but is seen.
    struct Footer {
        // Release-check and tooltip timers fire only when the test advances them. Opened URLs are
        // recorded instead of launched.
        Footer() {
            QVKravixVersion::setEnvironment({timers.factory(), {}});
            QVUrlLauncher::setOpener([this](const QUrl& url) {
                opened << url.toString();
                return true;
            });
        }
        // Resets the release-check environment and the URL opener for the tests that follow.
        ~Footer() {
            QVKravixVersion::setEnvironment({});
            QVUrlLauncher::setOpener({});
        }
        ManualTimers timers;
        QStringList opened;
    } footer;
    FakeRegistry registry;
    MailingShell mailing;
    ASSERT_TRUE(mailing.server.ok());
    auto& [server, deployment, shell] = mailing;
    ASSERT_NE(shell.view, nullptr);
    auto* registryIcon = shell.view->findChild<QVKravixPage*>();
    ASSERT_NE(registryIcon, nullptr);
    auto* releaseCheck = shell.view->findChild<QVKravixVersion*>();
    ASSERT_NE(releaseCheck, nullptr);
    // The hover wait uses the same manual timers.
    registryIcon->tooltip()->setTimerFactory(footer.timers.factory());
    {
        // Points the deployment at the fake registry, so any request to it would show in
        // registry.received.
        QFile above(deployment.file());
        ASSERT_TRUE(above.open(QIODevice::Append));
        above.write("PUBLISH_TO=" + registry.base().toUtf8() + "\n");
    }
    // The deployment's file is one folder up from the working folder.
    const QDir work(deployment.dir.filePath(QStringLiteral("work")));
    // The bad settings file is placed in a "work" folder below the deployment folder.
    ASSERT_TRUE(work.mkpath(QStringLiteral(".")));
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    const QString file = QDir::currentPath() + QStringLiteral("/torvak_qv.env");
    // The link helpers take the path in file-system encoding.
    const QByteArray name = QFile::encodeName(file);

    // A file that would let a feedback mail go through; the last step writes it again.
    const QByteArray good = "MAIL_HOST=127.0.0.1\nMAIL_PORT=" + QByteArray::number(server.peer.port()) +
                            "\nMAIL_CA_BUNDLE=" + server.cert->cert.toUtf8() + "\n";
    // Returns a step that writes content and, when size is not 0, resizes the file. For "over 1
    // MiB", the good text is extended to 1048577 bytes.
    const auto written = [&](const QByteArray& content, qint64 size = 0) {
        return std::function<bool()>([&file, content, size] {
            QFile f(file);
            return f.open(QIODevice::WriteOnly) && f.write(content) == content.size() && (!size || f.resize(size));
        });
    };
    const struct {
        const char* name;
        std::function<bool()> make;
        const char* complaint;
    } cases[] = {
        // First: the release check runs once, with the first bad file.
        {"link to a share that is not mounted", [&] { return BrokenLinks::toUnmountedShare(name); },
         "It is a broken link (No such file or directory)"},
        {"loop of links", [&] { return BrokenLinks::loop(name); },
         "It is a broken link (Too many levels of symbolic links)"},
        {"over 1 MiB", written(good, 1024 * 1024 + 1), "larger than the limit of 1 MiB"},
        {"Latin-1 byte", written(good + "FEEDBACK_RECIPIENT=d\xE9v@example.test\n"),
         "not UTF-8 text at line 4, column 21"},
        {"NUL byte", written(QByteArrayLiteral("MAIL_HOST=127.0.0.1\0S3cret\n") + good.mid(20)),
         "control character U+0000 at line 1, column 20"},
        {"escaped NUL",
         written("{\"MAIL_HOST\": \"127.0.0.1\\u0000S3cret\", \"MAIL_PORT\": " +
                 QByteArray::number(server.peer.port()) + "}"),
         "escaped control character U+0000 at line 1, column 25"},
        {"UTF-16", written(utf16(QString::fromUtf8(good))), "not UTF-8 text at line 1, column 1"},
    };
    // Errors are captured across all cases; the list must stay empty.
    CapturedErrors errors;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the file or link left by the previous case before making the next one.
        BrokenLinks::remove(name);
        ASSERT_TRUE(c.make());
        // The release check is triggered with each case, and each check must end.
        footer.timers.advance(QVKravixVersion::kDelay);
        // The check is gone once it has ended, with or without asking.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !releaseCheck->findChild<QVReleaseCheck*>(); }, 10000));
        // The icon is hovered and clicked with each.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(registryIcon->tooltip(), &enter);
        footer.timers.advance(QVTooltip::waitDuration);
        // The icon shows no hint with a bad file.
        EXPECT_EQ(registryIcon->tooltip()->hintText(), QString());
        // The click must not open anything; footer.opened is checked after the loop.
        QTest::mouseClick(registryIcon->findChild<QVTapArea*>(), Qt::LeftButton);
        const QString shown = submitFeedback(shell, QStringLiteral("Folder 3"));
        EXPECT_TRUE(shown.startsWith(QStringLiteral("The settings file ") + file) &&
                    shown.contains(QLatin1String(c.complaint)))
            << shown.toStdString();
        // The text after the NUL must not leak into the snack bar.
        EXPECT_FALSE(shown.contains(QStringLiteral("S3cret"))) << shown.toStdString();
    }
    // No case reached the error hook, the mail server, the registry or the opener.
    EXPECT_EQ(errors.texts, QStringList());
    EXPECT_EQ(server.peer.messageCount(), 0);
    EXPECT_EQ(registry.received, QStringList());
    EXPECT_EQ(footer.opened, QStringList());

    // With the good text written back, the same path succeeds and one mail arrives.
    ASSERT_TRUE(written(good)());
    EXPECT_EQ(submitFeedback(shell, QStringLiteral("Folder 3")), QStringLiteral("Thank you for your feedback!"));
    EXPECT_EQ(server.peer.messageCount(), 1);
}

TEST(ShellApplication, AnErrorInTheRunningWindowIsMailedThroughTheHook) {
    MailingShell mailing;
    ASSERT_TRUE(mailing.server.ok());
    auto& [server, deployment, shell] = mailing;
    ASSERT_NE(shell.view, nullptr);
    // Routes uncaught exceptions to the startup error handler and keeps the previous handler.
    const auto previous = setUncaughtErrorHandler([](std::exception_ptr e) { SimpleRunnerStartup::onError(e); });

    // A report repeated within a minute is not mailed again: each run its own.
    static int serial = 0;
    // The serial makes each run's error text different, so a repeated run within the minute is
    // still mailed.
    const QString error = QStringLiteral("Sheet count failed (%1)\nin folder 3").arg(++serial);
    // The exception is thrown from the event loop, outside any caller's try.
    QTimer::singleShot(0, shell.view, [error] { throw std::runtime_error(error.toStdString()); });
    const bool arrived = QTest::qWaitFor([&] { return server.peer.messageCount() == 1; }, 60000);
    // Restored before the assert, so a timeout still leaves the previous handler in place.
    setUncaughtErrorHandler(previous);
    ASSERT_TRUE(arrived);

    const QJsonObject mail = server.peer.message(0);
    EXPECT_EQ(header(mail, QStringLiteral("Subject")), QStringLiteral("[FEEDBACK] mirvo_pelk_counter 0.0.1"));
    const QString logHeader = MailCompose::logHeader(MailTestValues::version());
    const auto text = partsOf(mail, QStringLiteral("text/plain"));
    const auto html = partsOf(mail, QStringLiteral("text/html"));
    ASSERT_EQ(text.size(), 1);
    ASSERT_EQ(html.size(), 1);
    // An error report carries no screenshot part.
    EXPECT_TRUE(partsOf(mail, QStringLiteral("image/")).isEmpty());
    // The plain text is the log header, a blank line, the error, then a line reading "null".
    EXPECT_EQ(QString::fromUtf8(payload(text[0])), logHeader + "\r\n\r\n" + error + "\r\nnull\r\n");
    EXPECT_EQ(QString::fromUtf8(payload(html[0])),
              "<p>" + logHeader + "</p><p></p><p>Sheet count failed (" + QString::number(serial) +
                  ")</p>\n<p>in folder 3</p><p></p><p>null</p><p></p>");
    // Nothing is shown in the window.
    EXPECT_EQ(SnackBarMessenger::of(shell.view).current(), nullptr);
}
