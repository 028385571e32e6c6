#pragma once
// The runner page, route "/runner": app bar, the program's form, the worker
// runner, the progress box while a job runs, and the footer. Its controller
// turns the bus's BusyEvent, ReadyEvent and ProgressEvent into the busy flag
// and the progress model.
//
// The page is made through makeSimpleRunnerPage<T>, which knows the program's
// exact form-state class T; the page itself only keeps a reader of it.

#include "pkg_core_ui/src/wv/qv_stateful_widget_view.h"
#include "pkg_simple_runner/src/events/progress_event.h"
#include "pkg_simple_runner/src/events/progress_image_event.h"
#include "pkg_simple_runner/src/pages/simple_runner_page_model.h"
#include "pkg_simple_runner/src/providers/form_parameters_provider.h"
#include "pkg_state_management/src/one_shot_timer.h"
#include "pkg_state_management/src/read_context.h"
#include "pkg_state_management/src/stream.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class EventBus;
class SimpleRunnerPage;

class SimpleRunnerPageController {
public:
    static constexpr std::chrono::seconds kReadyDuration{15};

    explicit SimpleRunnerPageController(SimpleRunnerPage& widget);
    ~SimpleRunnerPageController();
    SimpleRunnerPageController(const SimpleRunnerPageController&) = delete;
    SimpleRunnerPageController& operator=(const SimpleRunnerPageController&) = delete;

    SimpleRunnerPage& widget() const { return m_widget; }
    const std::shared_ptr<SimpleRunnerPageModel>& model() const { return m_model; }

    // Renews the bus subscriptions.
    void didChangeDependencies();
    // The model's provider around the view.
    QWidget* build();

    void ON_BusyEvent();
    void ON_ReadyEvent();
    void ON_ProgressEvent(const ProgressEvent& event);
    void ON_ProgressImageEvent(const ProgressImageEvent& event);

private:
    void cancelSubscriptions();

    SimpleRunnerPage& m_widget;
    std::shared_ptr<SimpleRunnerPageModel> m_model;
    std::optional<StreamSubscription> m_busy, m_ready, m_progress, m_progressImage;
};

class SimpleRunnerPage : public QVStatefulWidget<SimpleRunnerPageController> {
    Q_OBJECT

public:
    using FormStateReader = std::function<std::shared_ptr<FormParametersProvider>(const QWidget* context)>;

    // form: the program's form, owned by the page from here on.
    SimpleRunnerPage(QString title, QWidget* form, FormStateReader formState, TimerFactory timers = qtTimerFactory(),
                     QWidget* parent = nullptr);
    ~SimpleRunnerPage() override;

    const QString& title() const { return m_title; }
    QWidget* takeForm();
    const FormStateReader& formState() const { return m_formState; }
    const TimerFactory& timers() const { return m_timers; }

private:
    QString m_title;
    QPointer<QWidget> m_form;
    FormStateReader m_formState;
    TimerFactory m_timers;
};

// The page of a program whose form state is exactly T.
template <typename T>
SimpleRunnerPage* makeSimpleRunnerPage(const QString& title, QWidget* form, TimerFactory timers = qtTimerFactory()) {
    return new SimpleRunnerPage(
        title, form, [](const QWidget* context) -> std::shared_ptr<FormParametersProvider> {
            return ReadContext::read<T>(context);
        },
        std::move(timers));
}
