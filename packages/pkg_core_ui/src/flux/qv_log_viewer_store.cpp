/*
 * The constructor binds the add and clear actions, each of which runs doAdd or doClear and then
 * triggers the store. doAdd stamps a record from clock and appends it between aboutToAdd and
 * added; doClear empties the log between aboutToClear and cleared. A list model therefore sees
 * each change bracketed by its pair of signals. The queries scan or copy m_logs.
 */
#include "pkg_core_ui/src/flux/qv_log_viewer_store.h"

#include "pkg_core/src/utils/atomic_write.h"
#include "pkg_core_ui/src/flux/qv_flux_store_trigger_extension.h"
#include "pkg_rate_limit/src/qv_throttler.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

std::vector<QVLogInfo> withSeverity(const std::deque<QVLogInfo>& logs, ErrorSeverity severity) {
    std::vector<QVLogInfo> out;
    std::copy_if(logs.begin(), logs.end(), std::back_inserter(out),
                 [severity](const QVLogInfo& r) { return r.severity() == severity; });
    return out;
}

bool anyWithSeverity(const std::deque<QVLogInfo>& logs, ErrorSeverity severity) {
    return std::any_of(logs.begin(), logs.end(), [severity](const QVLogInfo& r) { return r.severity() == severity; });
}

} // namespace

// clock starts as the wall clock; any function that returns milliseconds can replace it.
QVLogViewerStore::QVLogViewerStore() : QVStore(QVThrottler<QVStore*>()), clock(&QDateTime::currentMSecsSinceEpoch) {
    using QVFluxStoreTriggerExtension::triggerOnActionV2;
    // The subscriptions live as long as the actions, which this store owns.
    triggerOnActionV2(*this, actions.add, [this](const QVLogInfo& info) { doAdd(info); });
    triggerOnActionV2(*this, actions.clear, [this](std::monostate) { doClear(); });
}

bool QVLogViewerStore::hasWarnings() const { return anyWithSeverity(m_logs, ErrorSeverity::warning); }
bool QVLogViewerStore::hasErrors() const { return anyWithSeverity(m_logs, ErrorSeverity::error); }
std::vector<QVLogInfo> QVLogViewerStore::warnings() const { return withSeverity(m_logs, ErrorSeverity::warning); }
std::vector<QVLogInfo> QVLogViewerStore::errors() const { return withSeverity(m_logs, ErrorSeverity::error); }

std::vector<QVLogInfo> QVLogViewerStore::fetchAll(double max) const {
    if (max < 0) throw std::out_of_range("fetchAll: max must not be negative");
    // Not-a-number fails every comparison, so it takes this branch along with infinity and returns
    // every record.
    if (!(max < std::numeric_limits<double>::infinity())) return {m_logs.begin(), m_logs.end()};
    // The fraction is dropped and the count is capped at the log's size: max 2.7 on five records
    // returns the last two.
    const size_t n = std::min(m_logs.size(), size_t(std::trunc(max)));
    return std::vector<QVLogInfo>(m_logs.end() - std::ptrdiff_t(n), m_logs.end());
}

void QVLogViewerStore::writeToFile(const QString& path) const {
    QByteArray text;
    for (const QVLogInfo& record : m_logs) {
        text += record.toString().toUtf8();
        text += '\n';
    }
    // The whole text is handed over in one call, so a failed write leaves the old file as it was.
    writeFileAtomically(path, text);
}

void QVLogViewerStore::doAdd(const QVLogInfo& info) {
    // Taken before the push, row is the index the new record will have.
    const int row = rowCount();
    // The wall clock may step back; the log's times must not.
    const qint64 now = std::max(clock(), m_lastStamp);
    // The text is formatted again only when the stamp moves or no text exists yet, as for the
    // first record or the first one after a clear.
    if (now != m_lastStamp || m_lastStampText.isEmpty()) m_lastStampText = QVLogInfo::formatTimestamp(now);
    m_lastStamp = now;
    emit aboutToAdd(row);
    m_logs.push_back(info.entered(m_lastStampText));
    emit added(row);
}

void QVLogViewerStore::doClear() {
    emit aboutToClear();
    m_logs.clear();
    // Resetting the stamp lets the clock alone stamp the first record after a clear, even when it
    // is earlier than the cleared records.
    m_lastStamp = 0;
    m_lastStampText.clear();
    emit cleared();
}
