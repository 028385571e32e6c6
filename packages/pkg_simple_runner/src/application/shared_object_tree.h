#pragma once
// The shared objects of the whole application: nineteen providers, the first
// outermost, above the application root. Each creates its value when it is
// mounted, in this order; the eight change notifiers among them are
// disposed with the tree, the program's form state and build-version record
// never (the program owns them).

#include "pkg_application_scaffold/src/models/qv_scaffold_model.h"
#include "pkg_core/src/vo/qv_build_version.h"
#include "pkg_core_ui/src/interfaces/i_application.h"
#include "pkg_dark_mode/src/qv_dark_mode_model.h"
#include "pkg_local_services/src/enums/local_service.h"
#include "pkg_locale/src/qv_locale_model.h"
#include "pkg_simple_runner/src/application/application_impl.h"
#include "pkg_simple_runner/src/events/event_bus.h"
#include "pkg_simple_runner/src/navigation/qv_navigator.h"
#include "pkg_simple_runner/src/pages/simple_runner_page.h"
#include "pkg_simple_runner/src/providers/busy_provider.h"
#include "pkg_simple_runner/src/providers/can_forward_to_provider.h"
#include "pkg_simple_runner/src/providers/my_form_is_valid_provider.h"
#include "pkg_simple_runner/src/providers/queue_provider.h"
#include "pkg_simple_runner/src/vo/feedback_data.h"
#include "pkg_simple_runner/src/vo/footer_widgets_builder.h"
#include "pkg_simple_runner/src/vo/header_widgets_builder.h"
#include "pkg_simple_runner/src/vo/worker.h"
#include "pkg_sql_socket_connection/src/sql_application_ports.h"
#include "pkg_state_management/src/qv_multi_provider.h"
#include "pkg_state_management/src/qv_provider.h"
#include "pkg_themes/src/models/qv_theme_model.h"

#include <QList>
#include <QTimer>

#include <functional>
#include <memory>

class EmptyPage;

// What the tree is built from (simpleRunner's inputs).
struct SharedObjectSettings {
    QString title;
    QList<LocalService> localServices;
    FeedbackData feedbackData;
    HeaderWidgetsBuilder header;
    FooterWidgetsBuilder footer;
    Worker worker;
    QVBuildVersion buildVersion;
    // The program's form, built when the runner page is.
    std::function<QWidget*()> form;
    TimerFactory timers = qtTimerFactory();
};

namespace detail {
template <typename V>
SingleChildWidget* provide(std::function<std::shared_ptr<V>()> make, bool dispose = true,
                           std::function<void(const std::shared_ptr<V>&)> onCreated = {}) {
    return new QVProvider<V>([make = std::move(make)](QWidget*) { return make(); }, dispose, nullptr,
                             std::move(onCreated));
}
template <typename V>
SingleChildWidget* provideValue(V value, bool dispose = true) {
    return provide<V>([value = std::move(value)] { return std::make_shared<V>(value); }, dispose);
}
// "/runner" then "/empty".
RouteTable initRoutes(const QString& title, std::function<QWidget*(QWidget* context)> runnerPage);
} // namespace detail

// The tree around child, for a program whose form state is exactly T.
template <typename T>
QVMultiProvider* buildSharedObjectTree(const SharedObjectSettings& s, std::shared_ptr<T> formState, QWidget* child) {
    using namespace detail;
    const QString title = s.title;
    const auto form = s.form;
    const auto timers = s.timers;
    RouteTable routes = initRoutes(title, [title, form, timers](QWidget*) -> QWidget* {
        return makeSimpleRunnerPage<T>(title, form ? form() : nullptr, timers);
    });
    QList<SingleChildWidget*> providers{
        provide<IApplication>([] { return std::make_shared<ApplicationImpl>(); }),
        provideValue(s.feedbackData),
        provide<QueueProvider>([] { return std::make_shared<QueueProvider>(); }),
        provide<BusyProvider>([] { return std::make_shared<BusyProvider>(); }),
        provideValue(SqlApplicationPorts::example),
        provideValue(s.localServices),
        provideValue(s.header),
        provideValue(s.footer),
        provide<MyFormIsValidProvider>([] { return std::make_shared<MyFormIsValidProvider>(); }),
        provide<CanForwardToProvider>([] { return std::make_shared<CanForwardToProvider>(); }),
        provide<T>([formState] { return formState; }, false),
        provide<QVLocaleModel>([] { return std::make_shared<QVLocaleModel>(); }, true,
                               [](const std::shared_ptr<QVLocaleModel>& m) {
                                   // Finishes once the window stands: the stored choice is read
                                   // through the navigator, which does not exist yet.
                                   QTimer::singleShot(0, [weak = std::weak_ptr(m)] {
                                       if (const auto model = weak.lock()) model->initLocale();
                                   });
                               }),
        provide<QVScaffoldModel>([] { return std::make_shared<QVScaffoldModel>(); }),
        provide<QVDarkModeModel>([] { return std::make_shared<QVDarkModeModel>(); }, true,
                                 [](const std::shared_ptr<QVDarkModeModel>& m) { m->load(); }),
        provide<QVThemeModel>([] { return std::make_shared<QVThemeModel>(); }),
        provideValue(s.buildVersion, false),
        provide<EventBus>([] { return std::make_shared<EventBus>(); }),
        provideValue(s.worker),
        provideValue(std::move(routes)),
    };
    return new QVMultiProvider(providers, child);
}
