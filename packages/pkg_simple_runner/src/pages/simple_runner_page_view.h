#pragma once
// The runner page's view: scaffold with app bar, the form and the worker
// runner in a column, the progress box over them while busy, and the footer
// rows along the bottom edge. It updates in place when the busy flag or the
// progress model changes, so the form, the runner and its log survive. The
// left footer row holds the page's theme with icons that stand out on the page.

#include "pkg_core_ui/src/wv/qv_stateful_widget_view.h"
#include "pkg_locale/src/qv_locale_picker.h"
#include "pkg_simple_runner/src/pages/worker_progress.h"
#include "pkg_simple_runner/src/widgets/worker_runner.h"
#include "pkg_state_management/src/change_notifier.h"

#include <QPointer>
#include <memory>

class BusyProvider;
class SimpleRunnerPage;
class SimpleRunnerPageController;
class ThemeData;

class SimpleRunnerPageView : public QVStatefulWidgetView<SimpleRunnerPage, SimpleRunnerPageController> {
    Q_OBJECT

public:
    explicit SimpleRunnerPageView(SimpleRunnerPageController& state);
    ~SimpleRunnerPageView() override;

    WorkerRunner* workerRunner() const { return m_runner; }
    // The progress box, made when first needed (the first job): hidden until then.
    WorkerProgress* progress();
    QVLocalePicker* localePicker() const { return m_localePicker; }
    QWidget* footerLeft() const { return m_footerLeft; }
    QWidget* footerRight() const { return m_footerRight; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void attach();
    void refresh();
    void placeOverlays();
    void footerFollowsTheme();

    QWidget* m_body = nullptr;
    QPointer<WorkerRunner> m_runner;
    QPointer<WorkerProgress> m_progress;
    QPointer<QVLocalePicker> m_localePicker;
    QPointer<QWidget> m_headerHook;
    QPointer<QWidget> m_footerLeft;
    QPointer<QWidget> m_footerRight;
    // The page's theme the left footer's own was made from.
    std::shared_ptr<const ThemeData> m_footerThemeOf;
    std::shared_ptr<BusyProvider> m_busy;
    ChangeNotifier::ListenerId m_busyListener = 0;
    ChangeNotifier::ListenerId m_modelListener = 0;
};
