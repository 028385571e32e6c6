/*
 * Holds the state the runner view shows: program name and version for the log header, the job's
 * abort channel, the aborting flag, the step trail and the log store. Setters notify listeners
 * only when a value changes. The trail and store come from thread_local shared instances, so every
 * model created on the same thread works on the same log and trail.
 */
#include "pkg_simple_runner/src/widgets/worker_runner_model.h"

#include "pkg_core_ui/src/utils/platform_util.h"

#include <QSysInfo>

namespace {

std::shared_ptr<std::vector<StepLabel>> sharedCrumbs() {
    // One vector per thread; each call returns the same pointer.
    thread_local auto crumbs = std::make_shared<std::vector<StepLabel>>();
    return crumbs;
}

std::shared_ptr<QVLogViewerStore> sharedStore() {
    thread_local auto store = std::make_shared<QVLogViewerStore>();
    return store;
}

QString orDashes(const QString& text) { return text.isEmpty() ? QStringLiteral("--") : text; }

} // namespace

WorkerRunnerModel::WorkerRunnerModel(QString name, QString version)
    : m_name(std::move(name)), m_version(std::move(version)), m_crumbs(sharedCrumbs()), m_store(sharedStore()) {}

QString WorkerRunnerModel::logHeader() const { return logHeader(m_name, m_version, PlatformUtil::username()); }

QString WorkerRunnerModel::logHeader(const QString& name, const QString& version,
                                     const std::optional<QString>& user) {
    // Empty parts become "--": name "App" with an empty version and no user gives "App/--/--@"
    // followed by the host name and, in brackets, the OS name.
    return orDashes(name) + QLatin1Char('/') + orDashes(version) + QLatin1Char('/') + orDashes(user.value_or(QString())) +
           QLatin1Char('@') + QSysInfo::machineHostName() + QStringLiteral(" (") + PlatformUtil::operatingSystemName() + QLatin1Char(')');
}

void WorkerRunnerModel::setAbortPort(const SendPort& port) {
    if (m_abortPort == port) return;
    m_abortPort = port;
    notifyListeners();
}

void WorkerRunnerModel::setAborting(bool value) {
    if (m_aborting == value) return;
    m_aborting = value;
    notifyListeners();
}

void WorkerRunnerModel::addCrumb(const StepLabel& item) {
    m_crumbs->push_back(item);
    notifyListeners();
}

// Does not call notifyListeners; only the store's own actions see the new record.
void WorkerRunnerModel::addLogInfo(const QVLogInfo& record) { m_store->actions.add(record); }

void WorkerRunnerModel::clear() {
    // Set directly, not through setAborting, so the clear notifies only once, at the end.
    m_aborting = false;
    m_store->actions.clear();
    m_crumbs->clear();
    notifyListeners();
}
