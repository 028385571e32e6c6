#pragma once
// The worker runner's view: a framed column of the live log and a bottom bar
// with the step trail and the Abort and Start buttons. Updated in place when
// the form state, the busy flag, the queue, the form's valid flag or the
// runner's model notify, and when the language or the theme changes.

#include "pkg_core_ui/src/wv/qv_stateful_widget_view.h"
#include "pkg_state_management/src/change_notifier.h"
#include "pkg_state_management/src/one_shot_timer.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <chrono>
#include <memory>
#include <vector>

class BreadCrumbTrail;
class QGraphicsOpacityEffect;
class QPropertyAnimation;
class QVFilledButton;
class QVLogViewer;
class WorkerRunner;
class WorkerRunnerController;
class BusyProvider;
class MyFormIsValidProvider;

// An error message over the top centre of the window. It enters by fading
// in (opacity 0.2 + t, at most 1) while rising 20 units into place.
class WorkerRunnerToast : public QLabel {
    Q_OBJECT
    Q_PROPERTY(qreal progress READ progress WRITE setProgress)

public:
    static constexpr int kEnterMs = 250;
    static constexpr std::chrono::milliseconds kShownFor{6000};
    static constexpr int kTop = 50;
    static constexpr int kRise = 20;

    WorkerRunnerToast(const QString& message, QWidget* host);

    // Places the toast and starts its entry.
    void present();
    qreal progress() const { return m_progress; }
    // t of the entry, 0 to 1.
    void setProgress(qreal t);
    qreal opacity() const;
    QPropertyAnimation* entry() const { return m_entry; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QGraphicsOpacityEffect* m_effect;
    QPropertyAnimation* m_entry;
    qreal m_progress = 0;
};

class WorkerRunnerView : public QVStatefulWidgetView<WorkerRunner, WorkerRunnerController> {
public:
    static constexpr int kBusyLimit = 100;

    explicit WorkerRunnerView(WorkerRunnerController& state);
    ~WorkerRunnerView() override;

    // Reads the providers above and starts listening; the runner calls it
    // once the view is placed.
    void attach();
    // Brings texts, visibility and enabled states up to date now.
    void refresh();

    QVFilledButton* startButton() const { return m_start; }
    QVFilledButton* abortButton() const { return m_abort; }
    BreadCrumbTrail* trail() const { return m_trail; }
    QVLogViewer* log() const { return m_log; }
    // The bottom bar's colour as shown: the primary colour at alpha 0.28 over the page.
    static QColor barColour(const QWidget* context);
    // The toast on show, or null.
    WorkerRunnerToast* toast() const { return m_toast; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void scheduleRefresh();
    void showToast(const QString& message);
    QString startLabel() const;

    QVLogViewer* m_log;
    BreadCrumbTrail* m_trail;
    QVFilledButton* m_abort;
    QVFilledButton* m_start;
    QString m_startShown;
    // Since when Abort is offered; a press within the double-click interval
    // after that was meant for Start.
    QElapsedTimer m_abortShown;
    bool m_abortOffered = false;
    QPointer<WorkerRunnerToast> m_toast;
    std::unique_ptr<OneShotTimer> m_toastTimer;
    bool m_refreshScheduled = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::shared_ptr<BusyProvider> m_busy;
    std::shared_ptr<MyFormIsValidProvider> m_valid;
    std::vector<std::pair<std::shared_ptr<ChangeNotifier>, ChangeNotifier::ListenerId>> m_listening;
};
