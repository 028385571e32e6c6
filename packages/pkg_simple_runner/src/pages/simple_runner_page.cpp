/*
 * Wires the runner page to the event bus. The page owns a controller as its state. The controller
 * subscribes to busy, ready and progress events and turns them into the BusyProvider flag, the
 * progress model and snack-bar messages. build() wraps the view in a provider of that same model.
 * Subscriptions are renewed on each dependency change and cancelled in the destructor.
 */
#include "pkg_simple_runner/src/pages/simple_runner_page.h"

#include "pkg_core_ui/src/navigation/navigator_key.h"
#include "pkg_simple_runner/src/events/busy_event.h"
#include "pkg_simple_runner/src/events/event_bus.h"
#include "pkg_simple_runner/src/events/ready_event.h"
#include "pkg_simple_runner/src/l10n/simple_runner_text.h"
#include "pkg_simple_runner/src/pages/simple_runner_page_view.h"
#include "pkg_simple_runner/src/providers/busy_provider.h"
#include "pkg_simple_runner/src/widgets/snack_bar_messenger.h"
#include "pkg_state_management/src/qv_microtask.h"
#include "pkg_state_management/src/qv_provider.h"

SimpleRunnerPageController::SimpleRunnerPageController(SimpleRunnerPage& widget)
    : m_widget(widget), m_model(std::make_shared<SimpleRunnerPageModel>()) {}

SimpleRunnerPageController::~SimpleRunnerPageController() {
    m_model->dispose();
    cancelSubscriptions();
}

void SimpleRunnerPageController::cancelSubscriptions() {
    for (auto* s : {&m_busy, &m_ready, &m_progress, &m_progressImage}) {
        // Each subscription is cancelled if held and then cleared, so a second call finds nothing
        // left to cancel.
        if (*s) s->value().cancel();
        s->reset();
    }
}

void SimpleRunnerPageController::didChangeDependencies() {
    // Old subscriptions go first; otherwise a repeated call would leave each event handled twice.
    cancelSubscriptions();
    const auto bus = ReadContext::read<EventBus>(&m_widget);
    m_busy = bus->listen<BusyEvent>(&m_widget, [this](const BusyEvent&) { ON_BusyEvent(); });
    m_ready = bus->listen<ReadyEvent>(&m_widget, [this](const ReadyEvent&) { ON_ReadyEvent(); });
    m_progress = bus->listen<ProgressEvent>(&m_widget, [this](const ProgressEvent& e) { ON_ProgressEvent(e); });
    m_progressImage =
        bus->listen<ProgressImageEvent>(&m_widget, [this](const ProgressImageEvent& e) { ON_ProgressImageEvent(e); });
}

QWidget* SimpleRunnerPageController::build() {
    auto* view = new SimpleRunnerPageView(*this);
    // The provider hands out the controller's own model, so the view and the event handlers share
    // one instance.
    return new QVProvider<SimpleRunnerPageModel>([model = m_model](QWidget*) { return model; }, false, view);
}

void SimpleRunnerPageController::ON_BusyEvent() {
    ReadContext::read<BusyProvider>(&m_widget)->setBusy(true);
    // The reset is deferred to a microtask and holds only a weak pointer, so it does nothing if
    // the controller is gone by then.
    scheduleMicrotask([model = std::weak_ptr(m_model)] {
        if (const auto m = model.lock()) {
            m->setCurrent(1);
            m->setTotal(1);
        }
    });
    SnackBarMessenger::of(&m_widget).removeAll();
}

void SimpleRunnerPageController::ON_ReadyEvent() {
    ReadContext::read<BusyProvider>(&m_widget)->setBusy(false);
    // Same deferral; the page pointer also lets the task stop if the page was deleted in the
    // meantime.
    scheduleMicrotask([model = std::weak_ptr(m_model), page = QPointer<QWidget>(&m_widget)] {
        const auto m = model.lock();
        if (!m || !page) return;
        m->setCurrent(1);
        m->setTotal(1);
        QWidget* navigator = navigatorKey().currentContext();
        // The snack bar is looked up from the navigator's context when there is one, falling back
        // to this page.
        QWidget* context = navigator ? navigator : page.data();
        auto& messenger = SnackBarMessenger::of(context);
        messenger.removeAll();
        // In English this shows "Ready..." for 15 seconds.
        messenger.show(SimpleRunnerText::of(page)->ready() + QStringLiteral("..."),
                       std::chrono::duration_cast<std::chrono::milliseconds>(kReadyDuration));
    });
}

void SimpleRunnerPageController::ON_ProgressEvent(const ProgressEvent& event) {
    // Values are narrowed from qint64 to int, and setTotal raises anything below 1 to 1.
    m_model->setCurrent(static_cast<int>(event.current));
    m_model->setTotal(static_cast<int>(event.total));
}

void SimpleRunnerPageController::ON_ProgressImageEvent(const ProgressImageEvent&) {
    // Nothing fires it in this program; subscribed so a program may.
}

SimpleRunnerPage::SimpleRunnerPage(QString title, QWidget* form, FormStateReader formState, TimerFactory timers,
                                   QWidget* parent)
    : QVStatefulWidget(parent),
      m_title(std::move(title)),
      m_form(form),
      m_formState(std::move(formState)),
      m_timers(std::move(timers)) {
    // The controller is owned through the state base and keeps a reference back to this page.
    setState(std::make_unique<SimpleRunnerPageController>(*this));
}

SimpleRunnerPage::~SimpleRunnerPage() = default;

QWidget* SimpleRunnerPage::takeForm() {
    // Hands the form over once, and later calls return null. Because m_form is a QPointer, a form
    // deleted before it is taken also yields null.
    QWidget* form = m_form;
    m_form = nullptr;
    return form;
}
