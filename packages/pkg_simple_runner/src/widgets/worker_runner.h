#pragma once
// The lower half of the runner page: the live log, the step trail and the
// Start and Abort buttons. It runs the program's Worker on the background
// worker, turns the job's messages into log records, trail steps and bus
// events, adds its own status lines to the same stream and writes the log
// file beside the report when the job returns normally.
//
// Place it below providers of EventBus, QVBuildVersion, Worker,
// the program's form state (see FormStateReader), BusyProvider, MyFormIsValidProvider and QueueProvider. It reads them
// when it is first placed there.

#include "pkg_simple_runner/src/events/event_bus.h"
#include "pkg_simple_runner/src/events/exception_event.h"
#include "pkg_simple_runner/src/events/form_error_event.h"
#include "pkg_simple_runner/src/events/form_info_event.h"
#include "pkg_simple_runner/src/events/forward_to_event.h"
#include "pkg_simple_runner/src/events/message_port.h"
#include "pkg_simple_runner/src/l10n/simple_runner_text.h"
#include "pkg_simple_runner/src/widgets/worker_runner_model.h"
#include "pkg_state_management/src/one_shot_timer.h"
#include "pkg_state_management/src/single_child_widget.h"

#include <exception>
#include <functional>
#include <memory>
#include <vector>

class FormParametersProvider;
class QueueProvider;
class WorkerRunner;
class WorkerRunnerView;
struct WorkerMessage;

class WorkerRunnerController {
public:
    WorkerRunnerController(WorkerRunner& widget, TimerFactory timers);
    ~WorkerRunnerController();
    WorkerRunnerController(const WorkerRunnerController&) = delete;
    WorkerRunnerController& operator=(const WorkerRunnerController&) = delete;

    WorkerRunner& widget() const { return m_widget; }
    const TimerFactory& timers() const { return m_timers; }
    // Null until the runner is placed below its providers.
    const std::shared_ptr<WorkerRunnerModel>& model() const { return m_model; }

    void didChangeDependencies();
    // The model's provider around the view.
    QWidget* build();

    // Start: validate, write the form-state file, run the job.
    void ON_Process(const std::shared_ptr<FormParametersProvider>& formState,
                    const std::shared_ptr<QueueProvider>& queue);
    void ON_Abort();
    // One message of the job's reply channel.
    void ON_Event(const WorkerMessage& message);
    // The job (or its start) failed.
    void ON_Error(const std::exception_ptr& error, const SendPort& reply, const SimpleRunnerText& text);
    void ON_Exception(const ExceptionEvent& event);
    void ON_ClearEvent();
    void ON_FormClearEvent();
    void ON_FormErrorEvent(const FormErrorEvent& event);
    void ON_FormInfoEvent(const FormInfoEvent& event);
    void ON_ForwardToEvent(const ForwardToEvent& event);

    // "0:00:01.234000" for 1234 ms; "--" below 1 ms.
    static QString getFormattedDuration(qint64 milliseconds);

    // Shows a message over the window (the view installs its toast here).
    std::function<void(const QString& message)> showToast;

private:
    struct Run;

    void onCompleted(const std::shared_ptr<Run>& run);
    void onFailed(const std::shared_ptr<Run>& run, const std::exception_ptr& error);
    void endRun(const std::shared_ptr<Run>& run);
    void writeLogFile(const QString& path);
    void cancelSubscriptions();

    WorkerRunner& m_widget;
    TimerFactory m_timers;
    std::shared_ptr<EventBus> m_bus;
    std::shared_ptr<WorkerRunnerModel> m_model;
    std::vector<StreamSubscription> m_subscriptions;
    std::vector<std::shared_ptr<Run>> m_runs;
};

class WorkerRunner : public SingleChildWidget {
    Q_OBJECT

public:
    // busy: the page's BusyProvider.isBusy at its last build. timers: the
    // clock of the channel close after a job (injectable for tests).
    // Reads the program's form state; the runner page reads it under the
    // program's exact class. Default: a provider of FormParametersProvider.
    using FormStateReader = std::function<std::shared_ptr<FormParametersProvider>(const QWidget* context)>;

    explicit WorkerRunner(bool busy = false, TimerFactory timers = qtTimerFactory(), QWidget* parent = nullptr,
                          FormStateReader formState = {});

    std::shared_ptr<FormParametersProvider> formState(const QWidget* context) const { return m_formState(context); }
    ~WorkerRunner() override;

    bool busy() const { return m_busy; }
    void setBusy(bool busy);

    // The text set of the user's current language here, kept until the
    // language or the place in the tree changes (every text message of a job
    // asks for it).
    const SimpleRunnerText& text() const;

    WorkerRunnerController& controller() { return *m_controller; }
    // Null until placed.
    WorkerRunnerView* view() const { return m_view; }

protected:
    void didMount() override;
    bool event(QEvent* event) override;

private:
    bool m_busy;
    mutable std::shared_ptr<const SimpleRunnerText> m_text;
    FormStateReader m_formState;
    std::unique_ptr<WorkerRunnerController> m_controller;
    WorkerRunnerView* m_view = nullptr;
};
