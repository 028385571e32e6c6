/*
 * Starts and ends a runner program's process around its main window. prepareProcess stores the
 * build record, makes onError the uncaught-error hook and sets up colours, logging and the licence
 * entry. endOnSystemSignals turns SIGTERM, SIGINT and SIGHUP into a byte in a pipe, which the
 * event loop reads to close the window and leave the loop. buildApplication puts either the
 * application or a failure page into the window. Once the loop returns, endProcess limits how long
 * background jobs and mails in flight may hold the process.
 */
#include "pkg_simple_runner/src/application/simple_runner.h"

#include "pkg_colors/src/color/colors.h"
#include "pkg_core/src/exceptions/qv_exception.h"
#include "pkg_core/src/exceptions/settings_file_exception.h"
#include "pkg_core/src/utils/environment.h"
#include "pkg_core/src/utils/logger.h"
#include "pkg_core_ui/src/navigation/navigator_key.h"
#include "pkg_local_services/src/exceptions/local_service_not_present_exception.h"
#include "pkg_local_services/src/local_services.h"
#include "pkg_local_services/src/services/process_runner.h"
#include "pkg_simple_runner/src/application/mail/error_report_mailer.h"
#include "pkg_simple_runner/src/application/mail/mail_message.h"
#include "pkg_simple_runner/src/application/mail/smtp_client.h"
#include "pkg_simple_runner/src/application/simple_runner_app.h"
#include "pkg_simple_runner/src/events/background_worker.h"
#include "pkg_state_management/src/qv_provider.h"
#include "pkg_state_management/src/uncaught_error.h"
#include "pkg_themes/src/base/theme.h"
#include "pkg_widgets/src/application/qv_failed_application.h"
#include "pkg_widgets/src/common/qv_licenses.h"

#include <QApplication>
#include <QCloseEvent>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The toolkit's debug printer: silenced for the life of the process.
std::function<void(const QString&)>& debugPrinter() {
    // Every assignment in this file sets a printer that drops its line, so a record passed here
    // never reaches any output.
    static std::function<void(const QString&)> printer = [](const QString&) {};
    return printer;
}

// Flushes each line at once, so it is written even when endProcess ends the process with
// std::_Exit, which flushes nothing itself.
void printErr(const QString& line) {
    const QByteArray bytes = (line + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

// The program's record, for errors reported before its provider stands.
QVBuildVersion& programVersion() {
    // Set by prepareProcess before the error hook is installed, so an error reported while the
    // tree is still being built carries the program's record.
    static QVBuildVersion version;
    return version;
}

// Rethrows only to learn the error's type. Only a QVException with a non-empty stack yields a
// stack; any other error gives nullopt.
std::optional<QString> stackOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const QVException& e) {
        if (!e.stackTrace().isEmpty()) return e.stackTrace();
    } catch (...) {
    }
    return std::nullopt;
}

// The signal handler's only way out: one byte into this pipe, read on the
// interface thread.
int signalPipe[2] = {-1, -1};

volatile std::sig_atomic_t signalled = 0;

// Does only async-signal-safe work (a flag, write, errno), because it can interrupt any code. The
// pipe is non-blocking, so a full pipe cannot stall the handler.
void onSystemSignal(int signal) {
    // A second signal while the program goes down (Ctrl+C again): it ends at
    // once, as the signal would have ended it.
    if (signalled) {
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        return;
    }
    signalled = 1;
    // write can change errno, and the interrupted code may be about to read it, so errno is
    // restored afterwards.
    const int saved = errno;
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

SimpleRunnerWindow::SimpleRunnerWindow(const QString& title) {
    setWindowTitle(title);
    setMinimumSize(kSize);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
}

void SimpleRunnerWindow::showReady() {
    // Clears full-screen, maximized and minimized states before showing, so the window always
    // opens in its normal state; the resize after show sets it to kSize.
    setWindowState(windowState() & ~(Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized));
    show();
    activateWindow();
    raise();
    resize(kSize);
}

void SimpleRunnerWindow::closeEvent(QCloseEvent* event) {
    // The closing signal is emitted before the event is accepted, so the application's close
    // handling runs first. A close is never refused.
    emit closing();
    event->accept();
}

void SimpleRunnerStartup::onError(const std::exception_ptr& error) {
    try {
        const QString text = errorText(error);
        const std::optional<QString> stack = stackOf(error);
        printErr(text);
        // When there is no stack, the word "null" is printed in its place.
        printErr(stack.value_or(QStringLiteral("null")));
        QWidget* context = navigatorKey().currentContext();
        // Thrown on purpose: the catch below prints this text instead of the report.
        if (!context) throw QVException(QStringLiteral("No navigator: the application does not run"));
        // The tree reports errors of its own making (a stored mode that is
        // no mode) before all its providers stand.
        const auto addresses = QVProvider<FeedbackData>::maybeOf(context);
        const auto version = QVProvider<QVBuildVersion>::maybeOf(context);
        // Uses the tree's record when its provider is present, and the record stored by
        // prepareProcess otherwise.
        const QVBuildVersion& from = version ? *version : programVersion();
        const auto outcome = addresses ? sendErrorReport(text, stack, from, *addresses) : sendErrorReport(text, stack, from);
        if (outcome != ErrorReportMailer::Outcome::Handed) debugPrinter()(QStringLiteral("error report not sent again"));
    } catch (...) {
        printErr(errorText(std::current_exception()));
    }
}

// Joins the level name, the time (milliseconds padded with three literal zeros), the logger name
// and the message, e.g. "WARNING: <time>: Db:lost".
QString SimpleRunnerStartup::formatRecord(const LogRecord& record) {
    return QString::fromLatin1(record.level.name) + QStringLiteral(": ") +
           record.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz000")) + QStringLiteral(": ") +
           record.loggerName + QLatin1Char(':') + record.message;
}

void SimpleRunnerStartup::initLogging() {
    debugPrinter() = [](const QString&) {};
    Logger::setRootLevel(LogLevel::WARNING);
    Logger::addListener([](const LogRecord& record) {
        // Records from this logger are dropped before formatting.
        if (record.loggerName == QStringLiteral("QVLogViewer")) return;
        debugPrinter()(formatRecord(record));
    });
}

// Takes the second space-separated word and keeps what comes before its first '-': "Build 7-1 x"
// gives "7". A text of one word gives an empty year.
QString SimpleRunnerStartup::buildYear(const QVBuildVersion& buildVersion) {
    const QStringList words = buildVersion.buildText.split(QLatin1Char(' '));
    return words.size() > 1 ? words.at(1).split(QLatin1Char('-')).first() : QString();
}

void SimpleRunnerStartup::initLicense(const QString& title, const QVBuildVersion& buildVersion) {
    QVLicenses::addLicense({{title}, QStringLiteral("Copyright \u00A9 %1 Torvak. All rights reserved.")
                                         .arg(buildYear(buildVersion))});
}

void SimpleRunnerStartup::prepareProcess(const SimpleRunnerSettings& settings) {
    programVersion() = settings.buildVersion;
    setUncaughtErrorHandler([](std::exception_ptr error) { onError(error); });
    // A tool that never answers (a file on a dead share) must not keep the
    // program from ending: its process goes with the window.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { ProcessRunner::terminateAll(); });
    colorsInit();
    initLogging();
    initLicense(settings.title, settings.buildVersion);
}

int SimpleRunnerStartup::endProcess(int code, std::chrono::milliseconds grace) {
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + grace;
    // The worker's wait and the mail wait share one deadline. With a grace of 2000 ms, if the
    // worker takes 1500 ms, the mails get 500 ms; if the worker uses the whole grace, the clamp
    // gives the mails 0 ms.
    const bool jobsDone = BackgroundWorker::waitUntilIdle(grace);
    const auto left = std::max(milliseconds(0), duration_cast<milliseconds>(deadline - steady_clock::now()));
    const bool mailsDone = SmtpClient::waitUntilSent(left);
    if (jobsDone && mailsDone) return code;
    // std::_Exit runs no destructors or atexit handlers and does not flush streams, so every
    // output stream is flushed here first.
    std::fflush(nullptr);
    std::_Exit(code);
}

void SimpleRunnerStartup::endOnSystemSignals() {
    // Closed on exec from the start: a tool started on another thread meanwhile inherits neither end.
    if (signalPipe[0] >= 0 || ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        runGuarded([] {
            char bytes[16];
            // Reads until the non-blocking pipe is empty, so bytes from several signals wake this
            // handler only once.
            while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
            }
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* window = qobject_cast<SimpleRunnerWindow*>(top)) window->close();
            }
            // A dialog open over the window runs an event loop of its own: all of them end.
            QCoreApplication::exit(0);
        });
    });
    struct sigaction action {};
    action.sa_handler = onSystemSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls interrupted by the signal resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction before {};
        if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
    }
}

void SimpleRunnerStartup::buildApplication(SimpleRunnerWindow& window, const SimpleRunnerSettings& settings,
                                           const std::function<QWidget*(QWidget* root)>& makeTree) {
    // When no wrapper is given, a default-constructed builder is used.
    const ApplicationWrapperBuilder wrapper = settings.wrapper.value_or(ApplicationWrapperBuilder{});
    try {
        // Checks the settings file before the tools. Only the two exceptions caught below become a
        // failure page; any other exception leaves this function.
        checkDeploymentSettings();
        LocalServices::require(settings.localServices);
        Theme::prepareApplication();
        auto* app = new SimpleRunnerApp({.title = settings.title,
                                         .localizationsDelegates = settings.localizationsDelegates,
                                         .timers = settings.timers,
                                         .brewOutdated = {}});
        QObject::connect(&window, &SimpleRunnerWindow::closing, app, [app] { runGuarded([app] { app->onWindowClose(); }); });
        window.setCentralWidget(wrapper.builder(makeTree(app)));
    } catch (const LocalServiceNotPresentException& e) {
        window.setCentralWidget(new QVFailedApplication(settings.title, e.message()));
    } catch (const SettingsFileException& e) {
        window.setCentralWidget(new QVFailedApplication(settings.title, e.message()));
    }
}

SharedObjectSettings sharedObjectSettings(const SimpleRunnerSettings& settings) {
    SharedObjectSettings tree;
    tree.title = settings.title;
    tree.localServices = settings.localServices;
    // The mail addresses come from the environment, not from the program's settings.
    tree.feedbackData = feedbackDataFromEnvironment();
    tree.header = settings.header.value_or(HeaderWidgetsBuilder{});
    tree.footer = settings.footer.value_or(FooterWidgetsBuilder{});
    tree.worker = Worker{settings.workerCallback, settings.parametersCallback};
    tree.buildVersion = settings.buildVersion;
    tree.form = settings.form;
    tree.timers = settings.timers;
    return tree;
}
