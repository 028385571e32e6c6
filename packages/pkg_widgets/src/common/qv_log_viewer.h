#pragma once
// QVLogViewer: the live log of a job, one row per record of a
// QVLogViewerStore (time, then text coloured by severity), oldest first, in
// a QVScrollContainer (scrollbar, back-to-top prompt, physics).
//
// - maxItems finite (while a job runs): only the last maxItems records are
//   shown, and each added record asks for a jump to the end through a 150 ms
//   trailing debounce, then the container's 50 ms jump: a burst of records
//   costs one scroll, about 200 ms after its last record.
// - maxItems infinite (between jobs): the whole log; adding never scrolls.
// - Whatever the rows or the view's size change to, a view that was left at
//   the end stays at the end, and one scrolled up keeps the same record where
//   it was.
//
// One list model over the store, never a widget per record: the rows widget
// paints only what is exposed and keeps the height of each row.

#include "pkg_core/src/mixins/qv_tracer_mixin.h"
#include "pkg_state_management/src/one_shot_timer.h"
#include "pkg_widgets/src/common/qv_scroll_container.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

class QVLogViewerStore;
class QVLogInfo;
class QVLogRows;
class Logger;
class QScrollBar;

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
    // The store's index of the record in the first row.
    int firstShown() const;

private:
    size_t cap() const;
    void sync();

    QPointer<QVLogViewerStore> m_store;
    double m_maxItems;
    int m_shown = 0;       // rows the view knows of
    int m_syncedTotal = 0; // store size at the last sync
    bool m_syncPending = false;
};

class QVLogViewer : public QWidget, public QVTracerMixin {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds scrollDebounce{150};
    static constexpr double all = std::numeric_limits<double>::infinity();

    QVLogViewer(QVLogViewerStore* store, double maxItems = all, int padding = 10, QWidget* parent = nullptr);
    ~QVLogViewer() override;

    double maxItems() const { return m_model->maxItems(); }
    // The shell switches between 100 (busy) and all (idle).
    void setMaxItems(double maxItems);
    void setPhysics(std::optional<QVScrollPhysics> physics) { m_container->setPhysics(physics); }
    QVLogViewerModel* logModel() const { return m_model; }
    QVLogViewerModel* model() const { return m_model; }

    QVScrollContainer* container() const { return m_container; }
    QScrollBar* verticalScrollBar() const;
    QWidget* viewport() const { return m_container->viewport(); }
    // Where a row is, in the viewport's coordinates.
    QRect rowRect(int row) const;

    // Tests drive the debounce and the jump with ManualTimers and their clock.
    using Clock = std::function<std::chrono::milliseconds()>;
    void setTimerFactory(TimerFactory timers, Clock now);
    bool scrollPending() const { return bool(m_debounce); }

    // Row geometry: time cell 170 wide; text cell the width inside the
    // padding less 230.
    static constexpr int timeCellWidth = 170;
    static constexpr int textCellInset = 230;

private:
    void onAdded();
    void scrollToBottomSoon();
    void debounceEnded();
    void rowsChanged();
    void layOutPending();
    void scrolled(int value);
    void keepPlace();

    QVLogViewerModel* m_model;
    QVScrollContainer* m_container;
    QVLogRows* m_rows;
    Logger* m_logger;
    TimerFactory m_timers;
    Clock m_now;
    // One timer per quiet period: a record within it only moves its end.
    std::unique_ptr<OneShotTimer> m_debounce;
    std::chrono::milliseconds m_lastRequest{0};
    // Where the view was last scrolled to: the end, or a record (store index)
    // and how far into it the view's top is.
    bool m_atEnd = true;
    std::optional<std::pair<int, int>> m_anchor;
    bool m_placing = false;
    bool m_layoutPending = false;
};
