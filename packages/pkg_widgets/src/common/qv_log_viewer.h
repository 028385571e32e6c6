#pragma once
// QVLogViewer: the live log of a job, one row per record of a
// QVLogViewerStore (time, then text coloured by severity), oldest first.
//
// - maxItems finite (while a job runs): only the last maxItems records are
//   shown, and each added record asks for a jump to the end through a 150 ms
//   trailing debounce, then the container's 50 ms jump: a burst of records
//   costs one scroll, about 200 ms after its last record.
// - maxItems infinite (between jobs): the whole log; adding never scrolls.
//
// One list model over the store, never a widget per record: the model reads
// the store's records in place and follows its add and clear signals.

#include "pkg_core/src/mixins/qv_tracer_mixin.h"
#include "pkg_state_management/src/one_shot_timer.h"
#include "pkg_widgets/src/common/scroll_to_bottom.h"

#include <QAbstractListModel>
#include <QListView>
#include <QPointer>
#include <chrono>
#include <limits>
#include <memory>

class QVLogViewerStore;
class QVLogInfo;
class Logger;

// The last maxItems records of the store (all for infinity), as rows.
class QVLogViewerModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { TimeRole = Qt::UserRole + 1, SeverityRole, BoldRole, IdRole };

    QVLogViewerModel(QVLogViewerStore* store, double maxItems, QObject* parent = nullptr);

    double maxItems() const { return m_maxItems; }
    void setMaxItems(double maxItems);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The record of a row; valid until the store changes.
    const QVLogInfo& record(int row) const;

private:
    size_t cap() const;
    int firstShown() const;

    QPointer<QVLogViewerStore> m_store;
    double m_maxItems;
};

class QVLogViewer : public QListView, public QVTracerMixin {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds scrollDebounce{150};
    static constexpr double all = std::numeric_limits<double>::infinity();

    QVLogViewer(QVLogViewerStore* store, double maxItems = all, int padding = 10, QWidget* parent = nullptr);
    ~QVLogViewer() override;

    double maxItems() const { return m_model->maxItems(); }
    // The shell switches between 100 (busy) and all (idle).
    void setMaxItems(double maxItems);
    QVLogViewerModel* logModel() const { return m_model; }

    // Tests drive the debounce and the jump with ManualTimers.
    void setTimerFactory(TimerFactory timers);
    bool scrollPending() const { return bool(m_debounce); }

    // Row geometry: time cell 170 wide; text cell the width inside the
    // padding less 230.
    static constexpr int timeCellWidth = 170;
    static constexpr int textCellInset = 230;

private:
    void onAdded();
    void scrollToBottomSoon();

    QVLogViewerModel* m_model;
    Logger* m_logger;
    TimerFactory m_timers;
    std::unique_ptr<OneShotTimer> m_debounce;
    ScrollToBottom m_toBottom;
};
