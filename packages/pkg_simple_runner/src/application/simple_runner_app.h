#pragma once
// The application root, below the shared-object tree: the navigator with the
// splash page "/empty", then the runner page "/runner" once the program is
// ready; the Homebrew hint; the SQL connector for programs that need it; and
// the window's theme and language, applied in place whenever the dark-mode,
// theme or locale model changes (pages, the running job and its log stay).

#include "pkg_locale/src/localizations.h"
#include "pkg_simple_runner/src/navigation/qv_navigator.h"
#include "pkg_state_management/src/change_notifier.h"
#include "pkg_state_management/src/one_shot_timer.h"

#include <QPointer>
#include <QTranslator>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class QVDarkModeModel;
class QVLocaleModel;
class QVThemeModel;

class SimpleRunnerApp : public QWidget {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kSplashDelay{1000};
    static constexpr std::chrono::milliseconds kBrewHintDuration{5000};
    static constexpr std::chrono::milliseconds kConnectorFailureDuration{99000};
    static inline const QColor kAlertColour{0xDC, 0x35, 0x45};

    struct Options {
        QString title;
        // The program's own text sets; the shell's and the kit's follow.
        LocalizationsDelegates localizationsDelegates;
        QString initialRoute = QStringLiteral("/runner");
        TimerFactory timers = qtTimerFactory();
        // Whether Homebrew is present with outdated packages; asked off the
        // interface thread. Default: the Homebrew service.
        std::function<bool()> brewOutdated;
    };

    explicit SimpleRunnerApp(Options options, QWidget* parent = nullptr);
    ~SimpleRunnerApp() override;

    bool ready() const { return m_ready; }
    QVNavigator* navigator() const { return m_navigator; }

    // The window closes: stops the SQL connector when the program required it.
    void onWindowClose();

    // Replaces the current route by the route table's "/runner" page.
    static void navigateTo(QWidget* context);

signals:
    void readyChanged(bool ready);

private:
    void initState();
    void startTask();
    void becomeReady();
    void prepareRunnerPage();
    void showAlert(const QString& text, std::chrono::milliseconds duration);
    void applyLook();
    void scheduleApplyLook();

    Options m_options;
    QVNavigator* m_navigator;
    bool m_ready = false;
    bool m_lookPending = false;
    std::shared_ptr<QVDarkModeModel> m_darkMode;
    std::shared_ptr<QVThemeModel> m_themes;
    std::shared_ptr<QVLocaleModel> m_locale;
    std::vector<std::pair<std::shared_ptr<ChangeNotifier>, ChangeNotifier::ListenerId>> m_listeners;
    std::unique_ptr<OneShotTimer> m_splashTimer;
    std::unique_ptr<OneShotTimer> m_brewTimer;
    std::unique_ptr<OneShotTimer> m_connectorTimer;
    std::unique_ptr<QTranslator> m_qtTexts;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
