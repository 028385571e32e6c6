#pragma once
// The SQL connector: a socket server of ours ("Brondix.exe") run under Mono on
// port 10980, started with the program and stopped when its window closes.

#include "pkg_local_services/src/interfaces/abstract_service.h"
#include "pkg_local_services/src/services/tool_lookup.h"

#include <QFuture>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QObject;
class QProcess;

class SqlQueryService : public AbstractService {
public:
    struct Options {
        ToolLookup lookup = ToolLookup::current();
        // The running program's folder; unset: the folder of its executable.
        std::optional<QString> applicationFolder;
        // How long the connector gets to fail at start, and to end after stop.
        std::chrono::milliseconds settleTime{2000};
    };

    static constexpr int kPort = 10980;

    SqlQueryService();
    explicit SqlQueryService(Options options);
    ~SqlQueryService() override;
    // The calling thread's instance.
    static SqlQueryService& instance();

    // `mono` (hint when missing) and the connector executable (false when missing).
    bool isPresent() override;

    // Starts the connector on the calling thread's event loop; completes after the
    // settle time with its process id, or -1 when it is not running (it exited, or
    // reported its port in use and was stopped again). Completes with
    // ProcessException when `mono` cannot be started. Call isPresent first.
    QFuture<qint64> start();
    // Ends the connector this service started, when it still runs; completes after
    // the settle time, or at once when there is nothing to stop.
    QFuture<void> stop();

    // The folder of the connector package among the program's assets; "." or the
    // PKG_SQL_SOCKET_CONNECTION environment value when neither layout is there.
    // Throws FileSystemException "Exists failed" when a location cannot be tested.
    QString findBinFolder() const;

    const std::optional<bool>& present() const { return m_present; }
    const QString& monoPath() const { return m_monoPath; }
    const QString& exePath() const { return m_exePath; }
    // What the connector printed in its settle time after start (standard output and
    // error, as they came).
    const QString& output() const { return m_output; }

private:
    void stopProcess(std::function<void()> done);
    void onOutput(const QByteArray& chunk);

    Options m_options;
    std::optional<bool> m_present;
    QString m_monoPath;
    QString m_exePath;
    QString m_output;
    bool m_watchingOutput = false;
    std::unique_ptr<QProcess> m_process;
    qint64 m_pid = -1;
    // Owns the timers and the connections, so none outlives the service.
    std::unique_ptr<QObject> m_context;
};
