/*
 * Runs the program's Worker as a background job and turns its reply stream into the log, the step
 * trail and bus events. didChangeDependencies reads the bus and build version, creates the model
 * and subscribes to bus events, and build wraps the view in a provider of that model. ON_Process
 * validates the form, creates a Run with its own reply channel and sends header lines, then starts
 * the job. On return, pending messages are delivered first, then onCompleted or onFailed reports
 * and calls endRun, which closes the channel and drops the Run five seconds later. WorkerRunner
 * owns the controller and builds the view when mounted.
 */
#include "pkg_simple_runner/src/widgets/worker_runner.h"

#include "pkg_core/src/exceptions/file_system_exception.h"
#include "pkg_core/src/extensions/file_extension.h"
#include "pkg_core/src/utils/atomic_write.h"
#include "pkg_core/src/vo/qv_build_version.h"
#include "pkg_simple_runner/src/events/background_worker.h"
#include "pkg_simple_runner/src/events/busy_event.h"
#include "pkg_simple_runner/src/events/form_clear_event.h"
#include "pkg_simple_runner/src/events/ready_event.h"
#include "pkg_simple_runner/src/events/worker_message.h"
#include "pkg_simple_runner/src/extensions/send_port_extension.h"
#include "pkg_simple_runner/src/providers/form_parameters_provider.h"
#include "pkg_simple_runner/src/providers/queue_provider.h"
#include "pkg_simple_runner/src/vo/worker.h"
#include "pkg_simple_runner/src/widgets/worker_runner_view.h"
#include "pkg_state_management/src/qv_provider.h"
#include "pkg_state_management/src/read_context.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QStringList>

using namespace SendPortExtension;

namespace {

// Sent after the completion lines on the same channel: once it arrives they
// are all in the log.
struct WriteLogFile {
    // Log file path, written once this message is taken off the reply channel.
    QString path;
};

// A single-dot line, sent as a separator between blocks of the log.
const QString kDot = QStringLiteral(".");

} // namespace

// State of one job. m_runs keeps it alive until endRun's timer removes it, and the callbacks hold
// only weak pointers, so they do nothing after that.
struct WorkerRunnerController::Run {
    std::shared_ptr<ReceivePort> reply = std::make_shared<ReceivePort>();
    std::shared_ptr<const SimpleRunnerText> text;
    std::shared_ptr<FormParametersProvider> formState;
    std::shared_ptr<QueueProvider> queue;
    std::unique_ptr<WorkerJob> job;
    std::unique_ptr<OneShotTimer> closeTimer;
    QElapsedTimer stopwatch;
    // Makes endRun's second call for the same run a no-op.
    bool ended = false;
    // Set when the log path was refused, so onCompleted does not ask for a log file.
    bool logRefused = false;
};

WorkerRunnerController::WorkerRunnerController(WorkerRunner& widget, TimerFactory timers)
    : m_widget(widget), m_timers(std::move(timers)) {
    // The program ends (its window closed): a running job is told to stop.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &m_widget, [this] {
        // Only a job that has registered its abort channel can be told to stop.
        if (m_model && m_model->abortPort().isSet()) ON_Abort();
    });
}

WorkerRunnerController::~WorkerRunnerController() {
    // Cancelled first so no bus event reaches the controller while it is torn down.
    cancelSubscriptions();
    m_runs.clear(); // closes the channels: nothing arrives any more
    if (m_model) m_model->dispose();
}

void WorkerRunnerController::cancelSubscriptions() {
    for (auto& s : m_subscriptions) s.cancel();
    m_subscriptions.clear();
}

void WorkerRunnerController::didChangeDependencies() {
    m_bus = ReadContext::read<EventBus>(&m_widget);
    const auto build = ReadContext::read<QVBuildVersion>(&m_widget);
    // The new model takes the same thread-shared store and trail, so the log survives re-creating
    // it.
    if (m_model) m_model->dispose();
    m_model = std::make_shared<WorkerRunnerModel>(build->name, build->versionNumber());
    // Cancelling first keeps a repeated call from subscribing twice and delivering each event
    // twice.
    cancelSubscriptions();
    QObject* owner = &m_widget;
    m_subscriptions.push_back(
        m_bus->listen<ExceptionEvent>(owner, [this](const ExceptionEvent& e) { ON_Exception(e); }));
    m_subscriptions.push_back(m_bus->listen<ClearEvent>(owner, [this](const ClearEvent&) { ON_ClearEvent(); }));
    m_subscriptions.push_back(
        m_bus->listen<ForwardToEvent>(owner, [this](const ForwardToEvent& e) { ON_ForwardToEvent(e); }));
    m_subscriptions.push_back(
        m_bus->listen<FormErrorEvent>(owner, [this](const FormErrorEvent& e) { ON_FormErrorEvent(e); }));
    m_subscriptions.push_back(
        m_bus->listen<FormInfoEvent>(owner, [this](const FormInfoEvent& e) { ON_FormInfoEvent(e); }));
    m_subscriptions.push_back(
        m_bus->listen<FormClearEvent>(owner, [this](const FormClearEvent&) { ON_FormClearEvent(); }));
}

QWidget* WorkerRunnerController::build() {
    auto* view = new WorkerRunnerView(*this);
    // dispose is false because the controller disposes the model itself, in its destructor and in
    // didChangeDependencies.
    return new QVProvider<WorkerRunnerModel>([model = m_model](QWidget*) { return model; }, /*dispose=*/false, view);
}

void WorkerRunnerController::ON_Process(const std::shared_ptr<FormParametersProvider>& formState,
                                        const std::shared_ptr<QueueProvider>& queue) {
    // Listeners are notified even if validation then fails.
    formState->notifyListeners();
    // On failed validation nothing is written, cleared or sent.
    if (!formState->doValidate(&m_widget)) return;
    // A form-state file that cannot be written does not stop the job, but it
    // must not go unnoticed: it is logged after the header.
    std::optional<QString> guiWriteFailure;
    try {
        formState->doWriteToGuiJson();
    } catch (...) {
        // Only the text is kept; it is logged once the header is out.
        guiWriteFailure = errorText(std::current_exception());
    }

    auto run = std::make_shared<Run>();
    run->text = SimpleRunnerText::of(&m_widget);
    run->formState = formState;
    run->queue = queue;
    // Registered before anything is sent, so the run outlives this call.
    m_runs.push_back(run);
    const SendPort reply = run->reply->sendPort();
    // The abort channel of an earlier (failed) job is closed: an Abort pressed
    // before this job registers must not go there.
    m_model->setAbortPort(SendPort());

    try {
        // WriteLogFile is intercepted here because ON_Event would hand any other std::any payload
        // to the bus.
        run->reply->listen([this](const WorkerMessage& message) {
            if (const auto* any = message.get<std::any>()) {
                if (const auto* write = std::any_cast<WriteLogFile>(any)) {
                    writeLogFile(write->path);
                    return;
                }
            }
            ON_Event(message);
        });
        const auto worker = ReadContext::read<Worker>(&m_widget);
        const WorkerParameters base(reply, run->text);
        const std::shared_ptr<const WorkerParameters> parameters =
            worker->parametersCallback ? worker->parametersCallback(&m_widget, formState, base)
                                       : std::make_shared<const WorkerParameters>(base);
        // A link by the log's name is neither removed nor written through:
        // the run goes on and says so, and writes no log file.
        std::optional<QString> logRefused;
        if (formState->file()) {
            const QString log = FileExtension::changeExtension(*formState->file(), QStringLiteral("log"));
            try {
                refuseLink(log);
            } catch (const FileSystemException&) {
                logRefused = errorText(std::current_exception());
            }
            // An old log is removed even if this run then fails, since only completion writes a
            // new one.
            if (!logRefused) FileExtension::deleteSyncIfExists(log);
        }
        run->logRefused = logRefused.has_value();
        m_bus->fire(BusyEvent{});
        // ClearEvent also reaches ON_ClearEvent through this controller's own subscription,
        // emptying the log before the header goes out.
        m_bus->fire(ClearEvent{});
        // Status lines go through the same channel as the job's messages, so they keep their order
        // in the log.
        reply.send(m_model->logHeader());
        reply.send(kDot);
        sendBreadCrumb(reply, QStringLiteral("Start"));
        reply.send(QStringLiteral("Start"));
        reply.send(kDot);
        if (guiWriteFailure) sendError(reply, *guiWriteFailure);
        if (logRefused) sendError(reply, *logRefused);
        // Started just before the job, so the reported duration leaves out setup.
        run->stopwatch.start();
        std::weak_ptr<Run> weakRun = run;
        run->job = BackgroundWorker::run([callback = worker->workerCallback, parameters] { callback(parameters); },
                                         [this, weakRun](std::exception_ptr error) {
                                             const auto r = weakRun.lock();
                                             if (!r) return;
                                             // Whatever the job sent comes first.
                                             r->reply->deliverPending();
                                             if (error) onFailed(r, error);
                                             else onCompleted(r);
                                         });
    } catch (...) {
        // A throw anywhere in setup, whether from the listener, the worker lookup, the parameters
        // callback or the job start, fails this run the same way as a failed job.
        onFailed(run, std::current_exception());
    }
}

void WorkerRunnerController::onCompleted(const std::shared_ptr<Run>& run) {
    const qint64 elapsed = run->stopwatch.elapsed();
    const SendPort reply = run->reply->sendPort();
    const SimpleRunnerText& text = *run->text;
    QVLogViewerStore& store = m_model->store();
    reply.send(kDot);
    reply.send(text.ready() + QStringLiteral(" (") + getFormattedDuration(elapsed) + QLatin1Char(')'));
    sendBreadCrumb(reply, text.ready());
    m_bus->fire(ReadyEvent{});
    // aborting is set by ON_Abort or ON_Error. If the job still returned normally, the abort is
    // logged and the queue is emptied.
    if (m_model->aborting()) {
        sendError(reply, text.processingAborted());
        if (run->queue) run->queue->clear();
    }
    const bool hasErrors = store.hasErrors();
    const bool hasWarnings = store.hasWarnings();
    // The separator appears only when a summary line follows.
    if (hasErrors || hasWarnings) reply.send(kDot);
    if (run->queue) {
        run->queue->setErrors(*run->formState, store.errors());
        run->queue->setWarnings(*run->formState, store.warnings());
    }
    if (hasErrors) sendError(reply, text.completedWithErrors(), true);
    else if (hasWarnings) sendWarning(reply, text.completedWithWarnings());
    // Sent through the channel after the completion lines, so writeLogFile runs only once they are
    // in the store.
    if (run->formState->file() && !run->logRefused) {
        reply.send(WorkerMessage(
            std::any(WriteLogFile{FileExtension::changeExtension(*run->formState->file(), QStringLiteral("log"))})));
    }
    // Clears the abort state so the next run starts fresh.
    m_model->setAbortPort(SendPort());
    m_model->setAborting(false);
    endRun(run);
}

void WorkerRunnerController::onFailed(const std::shared_ptr<Run>& run, const std::exception_ptr& error) {
    // The run is ended first; its channel stays open for five seconds, so the error lines sent
    // next are still delivered.
    endRun(run);
    ON_Error(error, run->reply->sendPort(), *run->text);
}

void WorkerRunnerController::endRun(const std::shared_ptr<Run>& run) {
    if (run->ended) return;
    run->ended = true;
    std::weak_ptr<Run> weakRun = run;
    // After five seconds, from the injectable timer factory, the channel is closed and the Run is
    // dropped from m_runs, which releases it.
    run->closeTimer = m_timers(std::chrono::seconds(5), [this, weakRun] {
        const auto r = weakRun.lock();
        if (!r) return;
        r->reply->close();
        std::erase(m_runs, r);
    });
}

void WorkerRunnerController::writeLogFile(const QString& path) {
    try {
        m_model->store().writeToFile(path);
    } catch (...) {
        // A failed write becomes an error line in the log instead of propagating.
        m_model->addLogInfo(QVLogInfo(errorText(std::current_exception()), false, ErrorSeverity::error));
    }
}

void WorkerRunnerController::ON_Error(const std::exception_ptr& error, const SendPort& reply,
                                      const SimpleRunnerText& text) {
    // ReadyEvent goes first so the page leaves its busy state, then a registered job is told to
    // abort.
    m_bus->fire(ReadyEvent{});
    m_model->setAborting(true);
    if (m_model->abortPort().isSet()) m_model->abortPort().send(AbortEvent{});
    sendException(reply, error);
    sendBreadCrumb(reply, text.error());
    reply.send(kDot);
    sendError(reply, text.error());
    sendError(reply, text.processingAborted());
}

void WorkerRunnerController::ON_Abort() {
    if (const auto queue = QVProvider<QueueProvider>::maybeOf(&m_widget)) queue->clear();
    m_model->setAborting(true);
    if (m_model->abortPort().isSet()) m_model->abortPort().send(AbortEvent{});
}

void WorkerRunnerController::ON_Event(const WorkerMessage& message) {
    std::visit(
        [this](const auto& m) {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, QString>) {
                // A text starting with the localized error prefix marks every line as an error. A
                // line starting with '#' is only flagged: "#note" gets true but info severity.
                const bool isError = m.startsWith(m_widget.text().error());
                for (const QString& line : m.split(QLatin1Char('\n'))) {
                    m_model->addLogInfo(QVLogInfo(line, isError || line.startsWith(QLatin1Char('#')),
                                                  isError ? ErrorSeverity::error : ErrorSeverity::info));
                }
            } else if constexpr (std::is_same_v<M, RegisterEvent>) {
                // The job's abort channel is stored, enabling ON_Abort to reach it.
                m_model->setAbortPort(m.sendPort);
            } else if constexpr (std::is_same_v<M, ProgressEvent> || std::is_same_v<M, ExceptionEvent>) {
                m_bus->fire(m);
            } else if constexpr (std::is_same_v<M, ClearEvent>) {
                m_model->clear();
            } else if constexpr (std::is_same_v<M, AbortEvent>) {
                // An AbortEvent arriving on the reply channel resets the aborting flag.
                if (m_model->aborting()) m_model->setAborting(false);
            } else if constexpr (std::is_same_v<M, StepLabel>) {
                m_model->addCrumb(m);
            } else if constexpr (std::is_same_v<M, QVLogInfo>) {
                m_model->addLogInfo(m);
            } else {
                // Any other payload goes to the bus unchanged.
                m_bus->fireAny(m);
            }
        },
        message.value);
}

void WorkerRunnerController::ON_Exception(const ExceptionEvent& event) {
    // A plain error message gives one unflagged error line and no toast.
    if (!event.isException) {
        m_model->addLogInfo(QVLogInfo(event.message, false, ErrorSeverity::error));
        return;
    }
    m_model->addLogInfo(QVLogInfo(event.message, true, ErrorSeverity::error));
    if (event.stackTrace) {
        for (const QString& line : event.stackTrace->split(QLatin1Char('\n'))) {
            // Empty stack lines are skipped.
            if (!line.isEmpty()) m_model->addLogInfo(QVLogInfo(line, false, ErrorSeverity::error));
        }
    }
    // The toast is shown only once the view has installed showToast.
    if (showToast) showToast(event.message);
}

void WorkerRunnerController::ON_ClearEvent() { m_model->clear(); }
void WorkerRunnerController::ON_FormClearEvent() { m_model->clear(); }
// Nothing fires these in this program.
void WorkerRunnerController::ON_FormErrorEvent(const FormErrorEvent&) {}
void WorkerRunnerController::ON_FormInfoEvent(const FormInfoEvent&) {}
void WorkerRunnerController::ON_ForwardToEvent(const ForwardToEvent&) {}

QString WorkerRunnerController::getFormattedDuration(qint64 ms) {
    // Zero and negative durations also give "--".
    if (ms < 1) return QStringLiteral("--");
    const qint64 hours = ms / 3'600'000;
    const qint64 minutes = ms / 60'000 % 60;
    const qint64 seconds = ms / 1000 % 60;
    // Milliseconds are scaled to six digits: 3,723,004 ms gives hours 1, minutes 62 % 60 = 2,
    // seconds 3723 % 60 = 3 and micros 4000, which formats as "1:02:03.004000".
    const qint64 micros = ms % 1000 * 1000;
    return QStringLiteral("%1:%2:%3.%4")
        .arg(hours)
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'))
        .arg(micros, 6, 10, QLatin1Char('0'));
}

WorkerRunner::WorkerRunner(bool busy, TimerFactory timers, QWidget* parent, FormStateReader formState)
    : SingleChildWidget(parent), m_busy(busy),
      m_formState(formState ? std::move(formState) : [](const QWidget* context) {
          return ReadContext::read<FormParametersProvider>(context);
      }),
      m_controller(std::make_unique<WorkerRunnerController>(*this, std::move(timers))) {
    mountIfPlaced();
}

WorkerRunner::~WorkerRunner() {
    // The view holds a reference to the controller, so the child widgets are deleted before it.
    deleteChildWidgets();
    m_controller.reset();
}

void WorkerRunner::setBusy(bool busy) {
    // An unchanged value skips the view refresh.
    if (m_busy == busy) return;
    m_busy = busy;
    if (m_view) m_view->refresh();
}

const SimpleRunnerText& WorkerRunner::text() const {
    // Cached lazily; event() drops the cache.
    if (!m_text) m_text = SimpleRunnerText::of(this);
    return *m_text;
}

bool WorkerRunner::event(QEvent* event) {
    // A locale or parent change can change the text set, so the next call looks it up again.
    if (event->type() == QEvent::LocaleChange || event->type() == QEvent::ParentChange) m_text.reset();
    return SingleChildWidget::event(event);
}

void WorkerRunner::didMount() {
    // The dependencies are read first so the model exists before build, and the view is attached
    // only after it is in place.
    m_controller->didChangeDependencies();
    QWidget* built = m_controller->build();
    m_view = built->findChild<WorkerRunnerView*>();
    setChild(built);
    m_view->attach();
}
