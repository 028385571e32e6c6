#pragma once
// The worker runner's view: a framed column of the live log and a bottom bar
// with the step trail and the Abort and Start buttons. Updated in place when
// the form state, the busy flag, the queue, the form's valid flag or the
// runner's model notify, and when the language changes.

#include "pkg_core_ui/src/wv/qv_stateful_widget_view.h"
#include "pkg_state_management/src/change_notifier.h"

#include <QAbstractListModel>
#include <memory>
#include <vector>

class QLabel;
class QListView;
class QPushButton;
class QVLogViewerStore;
class WorkerRunner;
class WorkerRunnerController;
class BusyProvider;
class MyFormIsValidProvider;

// The live log as a list model: all records, or only the last `limit`.
class LogRecordsModel : public QAbstractListModel {
public:
    explicit LogRecordsModel(QVLogViewerStore& store, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // 0 for no limit.
    void setLimit(int limit);

private:
    int first() const;
    QVLogViewerStore& m_store;
    int m_limit = 0;
};

class WorkerRunnerView : public QVStatefulWidgetView<WorkerRunner, WorkerRunnerController> {
public:
    explicit WorkerRunnerView(WorkerRunnerController& state);
    ~WorkerRunnerView() override;

    // Reads the providers above and starts listening; the runner calls it
    // once the view is placed.
    void attach();
    // Brings texts, visibility and enabled states up to date now.
    void refresh();

    QPushButton* startButton() const { return m_start; }
    QPushButton* abortButton() const { return m_abort; }
    QLabel* trail() const { return m_trail; }
    QListView* log() const { return m_log; }
    // The toast on show, or null.
    QLabel* toast() const { return m_toast; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void scheduleRefresh();
    void showToast(const QString& message);

    QListView* m_log;
    LogRecordsModel* m_records;
    QLabel* m_trail;
    QPushButton* m_abort;
    QPushButton* m_start;
    QLabel* m_toast = nullptr;
    bool m_refreshScheduled = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::shared_ptr<BusyProvider> m_busy;
    std::shared_ptr<MyFormIsValidProvider> m_valid;
    std::vector<std::pair<std::shared_ptr<ChangeNotifier>, ChangeNotifier::ListenerId>> m_listening;
};
