#pragma once
// The shell's one entry point. A program's main() calls simpleRunner once:
// it prepares the process (error hook, colour tables, logging, the licence
// entry, the window), checks the required command-line tools and then runs
// either the application (the shared-object tree around the application
// root) or, when a tool is missing, the failure window. Returns the event
// loop's exit code.

#include "pkg_core/src/utils/logger.h"
#include "pkg_core/src/vo/qv_build_version.h"
#include "pkg_locale/src/localizations.h"
#include "pkg_simple_runner/src/application/shared_object_tree.h"
#include "pkg_simple_runner/src/vo/application_wrapper_builder.h"

#include <QApplication>
#include <QMainWindow>
#include <QString>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

struct SimpleRunnerSettings {
    QString title;
    QList<LocalService> localServices;
    LocalizationsDelegates localizationsDelegates;
    std::function<QWidget*()> form;
    Worker::WorkerCallback workerCallback;
    Worker::ParametersCallback parametersCallback;
    QVBuildVersion buildVersion;
    std::optional<HeaderWidgetsBuilder> header;
    std::optional<FooterWidgetsBuilder> footer;
    std::optional<ApplicationWrapperBuilder> wrapper;
    TimerFactory timers = qtTimerFactory();
};

// The program's window: minimum 1280 x 720, the program's title.
class SimpleRunnerWindow : public QMainWindow {
    Q_OBJECT

public:
    static constexpr QSize kSize{1280, 720};

    explicit SimpleRunnerWindow(const QString& title);
    // Shows, focuses, then sizes the window.
    void showReady();

signals:
    void closing();

protected:
    void closeEvent(QCloseEvent* event) override;
};

namespace SimpleRunnerStartup {

// The error hook: standard error, then an error-report mail to the maker
// through the navigator's FeedbackData and build version (the deployment's
// addresses and the program's record while the tree is being built); a
// failure on the way goes to standard error too. Never throws.
void onError(const std::exception_ptr& error);

// Root level WARNING; every record but those of "QVLogViewer" formatted for
// the debug printer, which prints nothing.
void initLogging();
// The line initLogging hands to the debug printer for a record.
QString formatRecord(const LogRecord& record);

// The licence entry under the program's title.
void initLicense(const QString& title, const QVBuildVersion& buildVersion);
// "Build 2026-03-26 - 11:13:04" -> "2026".
QString buildYear(const QVBuildVersion& buildVersion);

// Steps before the tool check: error hook, colour tables, logging, licence.
void prepareProcess(const SimpleRunnerSettings& settings);

// After the event loop (the window closed, the job sent its abort, the
// tools it started ended): the worker and the mails in flight get `grace`
// to finish. Returns code when they did; otherwise ends the process at once
// with code, since a job stuck in a read would hold it for ever. Settings
// and preferences are stored as they change, so nothing is lost.
inline constexpr std::chrono::milliseconds kCloseGrace{2000};
int endProcess(int code, std::chrono::milliseconds grace = kCloseGrace);

// A log-out, a shutdown or Ctrl+C in a terminal (SIGTERM, SIGHUP, SIGINT)
// ends the program as closing its window does: the job is sent its abort,
// the tools it started end, and endProcess bounds the rest. The handler only
// wakes the event loop, which does all of it. A signal the program was
// started with ignored (nohup) stays ignored.
void endOnSystemSignals();

// Builds the application into window, or the failure window when the
// deployment's settings file cannot be read or a required tool is missing.
// makeTree builds the shared-object tree around the application root.
void buildApplication(SimpleRunnerWindow& window, const SimpleRunnerSettings& settings,
                      const std::function<QWidget*(QWidget* root)>& makeTree);

} // namespace SimpleRunnerStartup

// What the tree gets from settings (the deployment's mail addresses included).
SharedObjectSettings sharedObjectSettings(const SimpleRunnerSettings& settings);

// Everything up to the running event loop and the end of the process, for a
// program whose form state is exactly T. The application object (a MicrotaskApplication) must exist.
template <typename T>
int simpleRunner(std::shared_ptr<T> formParametersProvider, SimpleRunnerSettings settings) {
    SimpleRunnerStartup::prepareProcess(settings);
    SimpleRunnerStartup::endOnSystemSignals();
    SimpleRunnerWindow window(settings.title);
    SimpleRunnerStartup::buildApplication(window, settings, [&](QWidget* root) -> QWidget* {
        return buildSharedObjectTree<T>(sharedObjectSettings(settings), formParametersProvider, root);
    });
    window.showReady();
    return SimpleRunnerStartup::endProcess(QApplication::exec());
}
