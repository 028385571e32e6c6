#pragma once
// The state of the worker runner: the running job's abort channel and
// whether an abort is under way. The step trail and the live log are shared
// by every runner of the thread and outlive any one page.

#include "pkg_core_ui/src/flux/qv_log_viewer_store.h"
#include "pkg_simple_runner/src/events/message_port.h"
#include "pkg_simple_runner/src/vo/step_label.h"
#include "pkg_state_management/src/qv_change_notifier.h"

#include <QString>
#include <memory>
#include <vector>

class WorkerRunnerModel : public QVChangeNotifier {
public:
    WorkerRunnerModel(QString name, QString version);

    const QString& name() const { return m_name; }
    const QString& version() const { return m_version; }
    // name "/" version "/" user "@" host " (" system ")"; "--" for what is missing.
    QString logHeader() const;
    static QString logHeader(const QString& name, const QString& version, const std::optional<QString>& user);

    // Unset (isSet() false) while no job has registered one.
    const SendPort& abortPort() const { return m_abortPort; }
    void setAbortPort(const SendPort& port);
    bool aborting() const { return m_aborting; }
    void setAborting(bool value);

    const std::vector<StepLabel>& crumbs() const { return *m_crumbs; }
    QVLogViewerStore& store() const { return *m_store; }

    void addCrumb(const StepLabel& item);
    void addLogInfo(const QVLogInfo& record);
    // Resets aborting, empties the log and the trail.
    void clear();

private:
    QString m_name;
    QString m_version;
    SendPort m_abortPort;
    bool m_aborting = false;
    std::shared_ptr<std::vector<StepLabel>> m_crumbs;
    std::shared_ptr<QVLogViewerStore> m_store;
};
