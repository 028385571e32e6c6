#pragma once
// The live log of the current run: every record in arrival order, no limit,
// each stamped on arrival (records from the worker were made earlier, on its
// side) and kept to one line.
// Records are added and cleared only through the actions, so a change takes
// effect in the microtask after the call. The Qt signals let a list model show
// the records without copying them.

#include "pkg_core_ui/src/vo/qv_log_info.h"
#include "pkg_ui_flux/src/qv_action.h"
#include "pkg_ui_flux/src/qv_store.h"

#include <QObject>
#include <deque>
#include <functional>
#include <limits>
#include <variant>
#include <vector>

struct QVLogViewerActions {
    QVAction<QVLogInfo> add;
    QVAction<std::monostate> clear;
};

class QVLogViewerStore : public QObject, public QVStore {
    Q_OBJECT

public:
    QVLogViewerStore();

    QVLogViewerActions actions;
    // Milliseconds since the epoch; a record is stamped when it enters the
    // log, never earlier than the record before it.
    std::function<qint64()> clock;

    bool isEmpty() const { return m_logs.empty(); }
    bool hasWarnings() const;
    bool hasErrors() const;
    std::vector<QVLogInfo> warnings() const;
    std::vector<QVLogInfo> errors() const;

    // The live list, which later additions change.
    const std::deque<QVLogInfo>& fetchAll() const { return m_logs; }
    // A copy of the last max records (all of them for infinity or not-a-number).
    // Throws std::out_of_range for a negative max.
    std::vector<QVLogInfo> fetchAll(double max) const;

    int rowCount() const { return int(m_logs.size()); }
    const QVLogInfo& at(int row) const { return m_logs.at(size_t(row)); }

    // Writes one record per line ("time  text"), replacing the file atomically.
    // Throws FileSystemException when it cannot be written; the file is then untouched.
    void writeToFile(const QString& path) const;

signals:
    void aboutToAdd(int row);
    void added(int row);
    void aboutToClear();
    void cleared();

private:
    void doAdd(const QVLogInfo& info);
    void doClear();

    // A deque: a long log grows without moving every record at once.
    std::deque<QVLogInfo> m_logs;
    qint64 m_lastStamp = 0;
    QString m_lastStampText;
};
