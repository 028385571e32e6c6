/*
 * Builds the application root widget: a navigator that first shows a splash page and later
 * replaces it with the runner page, together with the window's theme, language and alerts. Once
 * the widget is placed under the provider scope, initState reads the dark-mode, theme and locale
 * models, listens to them and applies the look. startTask then either waits one splash delay or
 * starts the SQL connector, and becomeReady switches to "/runner". Meanwhile a background question
 * about outdated Homebrew packages is matched against a one-second timer. m_alive expires with the
 * widget, so queued callbacks that outlive it do nothing.
 */
#include "pkg_simple_runner/src/application/simple_runner_app.h"

#include "pkg_core_ui/src/navigation/navigator_key.h"
#include "pkg_dark_mode/src/qv_dark_mode_model.h"
#include "pkg_local_services/src/enums/local_service.h"
#include "pkg_local_services/src/services/brew_service.h"
#include "pkg_local_services/src/services/sql_query_service.h"
#include "pkg_local_services/src/services/tool_lookup.h"
#include "pkg_locale/src/l10n/pkg_locale_text.h"
#include "pkg_locale/src/qv_locale_model.h"
#include "pkg_simple_runner/src/application/empty_page.h"
#include "pkg_simple_runner/src/l10n/simple_runner_text.h"
#include "pkg_simple_runner/src/widgets/snack_bar_messenger.h"
#include "pkg_state_management/src/qv_microtask.h"
#include "pkg_state_management/src/qv_provider_scope.h"
#include "pkg_state_management/src/read_context.h"
#include "pkg_state_management/src/uncaught_error.h"
#include "pkg_themes/src/base/theme.h"
#include "pkg_themes/src/models/qv_theme_model.h"
#include "pkg_widgets/src/behaviors/qv_custom_scroll_behavior.h"

#include <QApplication>
#include <QFutureWatcher>
#include <QLibraryInfo>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// True only when a list of LocalService is provided above context and that list contains sqlQuery.
// With no list provided, the program needs no connector.
bool requiresSqlConnector(const QWidget* context) {
    const auto services = QVProvider<QList<LocalService>>::maybeOf(context);
    return services && services->contains(LocalService::sqlQuery);
}

// Runs query off the interface thread and hands its answer to done on this
// thread, only while alive holds.
template <typename R>
void runInBackground(std::function<R()> query, std::weak_ptr<bool> alive, QObject* context,
                     std::function<void(R)> done) {
    // The watcher is parented to context, so Qt frees it with context if it never finishes.
    auto* watcher = new QFutureWatcher<R>(context);
    QObject::connect(watcher, &QFutureWatcher<R>::finished, context, [watcher, alive, done] {
        watcher->deleteLater();
        // deleteLater is scheduled before the alive check, so the watcher is freed even when the
        // owner's state is gone.
        if (alive.expired()) return;
        runGuarded([&] { done(watcher->result()); });
    });
    // A query that throws yields a default R. For bool that is false, so the Homebrew hint stays
    // hidden.
    watcher->setFuture(QtConcurrent::run([query] {
        try {
            return query();
        } catch (...) {
            return R{};
        }
    }));
}

// Calls then from the event loop once watched has been painted for the first time.
void afterFirstPaint(QWidget* watched, std::function<void()> then) {
    class Watch : public QObject {
    public:
        Watch(QObject* parent, std::function<void()> then) : QObject(parent), m_then(std::move(then)) {}
        bool eventFilter(QObject*, QEvent* event) override {
            // std::exchange empties m_then on the first paint, so later paints that arrive before
            // deleteLater takes effect call nothing.
            if (event->type() == QEvent::Paint && m_then) {
                // The zero-delay timer moves the call out of the paint handling into a later
                // event-loop turn. The watched widget is its context, so the call is dropped if
                // the widget goes first.
                QTimer::singleShot(0, parent(), std::exchange(m_then, {}));
                deleteLater();
            }
            // Returning false lets the paint still reach the widget.
            return false;
        }

    private:
        std::function<void()> m_then;
    };
    watched->installEventFilter(new Watch(watched, std::move(then)));
}

// The runner page is made while the splash stands, so at the end of the
// splash second it only has to be shown.
PageBuilder runnerPageBuilder() {
    // The route is looked up when the page is built, in the RouteTable provided above
    // routeContext. With no "/runner" route the builder returns nullptr.
    return [](QWidget* routeContext) -> QWidget* {
        const auto routes = ReadContext::read<RouteTable>(routeContext);
        const PageBuilder builder = routeBuilder(*routes, QStringLiteral("/runner"));
        return builder ? builder(routeContext) : nullptr;
    };
}

} // namespace

SimpleRunnerApp::SimpleRunnerApp(Options options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)), m_navigator(new QVNavigator(this)) {
    // A caller-supplied question is kept; the Homebrew default is made only when none was given.
    if (!m_options.brewOutdated) {
        // The question runs on a pool thread: it looks where this thread's
        // tool lookup says, not at that thread's defaults.
        m_options.brewOutdated = [lookup = ToolLookup::current()] {
            BrewService brew(lookup);
            return brew.isPresent() && brew.hasOutdatedFormulae();
        };
    }
    // Content can be dragged with the mouse too, everywhere in the program.
    QVCustomScrollBehavior::install();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_navigator);
    // initState reads shared models through ReadContext, so it has to wait until the widget sits
    // under the provider scope.
    QVProviderScope::whenPlaced(this, [this] { initState(); });
}

SimpleRunnerApp::~SimpleRunnerApp() {
    // The listener lambdas capture this, so they must be removed before the widget goes. The
    // notifiers are held here, so each removal reaches a live object.
    for (auto& [notifier, id] : m_listeners) notifier->removeListener(id);
}

void SimpleRunnerApp::initState() {
    // The splash, once the pages can reach the shared objects.
    m_navigator->pushReplacement(QStringLiteral("/empty"),
                                 [title = m_options.title](QWidget*) { return new EmptyPage(title); });
    // Until all three models are set, applyLook returns without doing anything.
    m_darkMode = ReadContext::read<QVDarkModeModel>(this);
    m_themes = ReadContext::read<QVThemeModel>(this);
    m_locale = ReadContext::read<QVLocaleModel>(this);
    for (const std::shared_ptr<ChangeNotifier>& n :
         {std::static_pointer_cast<ChangeNotifier>(m_darkMode), std::static_pointer_cast<ChangeNotifier>(m_themes),
          std::static_pointer_cast<ChangeNotifier>(m_locale)})
        m_listeners.emplace_back(n, n->addListener([this] { scheduleApplyLook(); }));
    // The first look is applied at once, with the English splash locale because m_ready is still
    // false.
    applyLook();

    // After the current build, when the navigator stands.
    QTimer::singleShot(0, this, [this] { runGuarded([this] { startTask(); }); });
    if (QWidget* splash = m_navigator->currentPage())
        afterFirstPaint(splash, [this] { runGuarded([this] { prepareRunnerPage(); }); });

    // The Homebrew hint, one second after start; the question runs meanwhile.
    auto answer = std::make_shared<std::optional<bool>>();
    auto due = std::make_shared<bool>(false);
    auto show = [this, answer, due] {
        // value_or(false) treats a question that has not been answered yet as "no".
        if (*due && answer->value_or(false)) showAlert(SimpleRunnerText::of(this)->brewOutdated(), kBrewHintDuration);
    };
    m_brewTimer = m_options.timers(kSplashDelay, [due, show] {
        *due = true;
        show();
    });
    // m_alive is passed so that an answer arriving after the widget is gone is dropped.
    runInBackground<bool>(m_options.brewOutdated, m_alive, this, [answer, show](bool outdated) {
        *answer = outdated;
        show();
    });
}

void SimpleRunnerApp::startTask() {
    // Without a connector, the splash simply lasts kSplashDelay before the runner page.
    if (!requiresSqlConnector(m_navigator)) {
        m_splashTimer = m_options.timers(kSplashDelay, [this] { becomeReady(); });
        return;
    }
    auto* watcher = new QFutureWatcher<qint64>(this);
    connect(watcher, &QFutureWatcher<qint64>::finished, this, [this, watcher] {
        watcher->deleteLater();
        // pid stays -1 when reading the result throws, so that case counts as a failed start.
        qint64 pid = -1;
        runGuarded([&] { pid = watcher->result(); });
        // Only a positive process id counts as a started connector.
        if (pid > 0) {
            becomeReady();
        } else {
            // On failure the program never becomes ready. The alert comes after the splash delay
            // and stays for kConnectorFailureDuration.
            m_connectorTimer = m_options.timers(kSplashDelay, [this] {
                showAlert(SimpleRunnerText::of(this)->sqlConnectorFailed(), kConnectorFailureDuration);
            });
        }
    });
    watcher->setFuture(SqlQueryService::instance().start());
}

void SimpleRunnerApp::becomeReady() {
    // m_ready is set before applyLook, so the look now uses the user's locale instead of English.
    m_ready = true;
    applyLook();
    navigateTo(m_navigator);
    emit readyChanged(true);
}

void SimpleRunnerApp::prepareRunnerPage() {
    // A program that waits for its connector may never leave the splash.
    if (m_ready || requiresSqlConnector(m_navigator)) return;
    m_navigator->prepare(QStringLiteral("/runner"), runnerPageBuilder());
}

void SimpleRunnerApp::navigateTo(QWidget* context) {
    QVNavigator* navigator = QVNavigator::of(context);
    // With no navigator above context, nothing changes.
    if (!navigator) return;
    navigator->pushReplacement(QStringLiteral("/runner"), runnerPageBuilder());
}

void SimpleRunnerApp::showAlert(const QString& text, std::chrono::milliseconds duration) {
    // The navigator key's context is preferred; this widget is the fallback when the key has none.
    QWidget* context = navigatorKey().currentContext();
    auto& messenger = SnackBarMessenger::of(context ? context : this);
    // Earlier alerts are removed, so only one shows at a time.
    messenger.removeAll();
    messenger.show(text, duration, kAlertColour);
}

void SimpleRunnerApp::onWindowClose() {
    if (requiresSqlConnector(m_navigator)) SqlQueryService::instance().stop();
}

void SimpleRunnerApp::scheduleApplyLook() {
    // Coalesces changes: if all three models notify in the same turn, applyLook runs once.
    if (m_lookPending) return;
    m_lookPending = true;
    // The weak pointer makes a microtask that runs after destruction return before touching this.
    scheduleMicrotask([this, alive = std::weak_ptr(m_alive)] {
        if (alive.expired()) return;
        m_lookPending = false;
        applyLook();
    });
}

void SimpleRunnerApp::applyLook() {
    if (!m_darkMode || !m_themes || !m_locale) return;
    QWidget* root = window();
    Theme::apply(root, m_darkMode->mode() == ThemeMode::dark ? m_themes->dark() : m_themes->light());

    // The splash speaks English only; afterwards the user's language.
    const QLocale locale = m_ready ? m_locale->localeObject() : QLocale(QLocale::English, QLocale::UnitedStates);
    // A copy is extended, so the program's delegates come first and m_options stays unchanged
    // between calls.
    LocalizationsDelegates delegates = m_options.localizationsDelegates;
    delegates.push_back(SimpleRunnerText::delegate());
    delegates.push_back(PkgLocaleText::delegate());
    // The kit's texts follow the scope's locale, which apply sets below.

    // The toolkit's own control texts (dialog buttons ...).
    if (m_qtTexts) QApplication::removeTranslator(m_qtTexts.get());
    m_qtTexts = std::make_unique<QTranslator>();
    // When no qtbase file exists for the locale, the new translator stays uninstalled and Qt's
    // built-in texts are used.
    if (m_qtTexts->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(m_qtTexts.get());
    Localizations::apply(root, locale, delegates);
}
