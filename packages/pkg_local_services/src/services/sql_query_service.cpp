#include "pkg_local_services/src/services/sql_query_service.h"

#include "pkg_core/src/exceptions/file_system_exception.h"
#include "pkg_local_services/src/exceptions/local_service_not_present_exception.h"
#include "pkg_local_services/src/exceptions/process_exception.h"
#include "pkg_local_services/src/services/process_runner.h"
#include "pkg_local_services/src/services/tool_service.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QPromise>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>

namespace {

const QString kPackageFolder = QStringLiteral("packages/pkg_sql_socket_connection");
// Where the program's assets live beside (or, in an application bundle, above) its executable.
const QString kAssetFolder = QStringLiteral("assets");

QString executableFolder() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).path();
}

QString withSingleSlashes(QString path) {
    while (path.contains(QLatin1String("//"))) path.replace(QLatin1String("//"), QLatin1String("/"));
    return path;
}

bool isFolder(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) == 0) return S_ISDIR(info.st_mode);
    if (errno == ENOENT || errno == ENOTDIR) return false;
    throw FileSystemException(QStringLiteral("Exists failed"), path);
}

template <class T>
QFuture<T> failedFuture(const std::exception_ptr& error) {
    QPromise<T> promise;
    promise.start();
    promise.setException(error);
    promise.finish();
    return promise.future();
}

} // namespace

SqlQueryService::SqlQueryService() : SqlQueryService(Options{}) {}

SqlQueryService::SqlQueryService(Options options)
    : m_options(std::move(options)), m_context(std::make_unique<QObject>()) {}

SqlQueryService::~SqlQueryService() {
    // Timers and handlers go first, so none of them sees a half-destroyed service.
    m_context.reset();
    // Deleting a running QProcess kills it and waits: a connector must not outlive us.
    m_process.reset();
}

SqlQueryService& SqlQueryService::instance() {
    thread_local SqlQueryService service;
    return service;
}

bool SqlQueryService::isPresent() {
    if (m_present) return *m_present;
    m_monoPath = m_options.lookup.withToolFolders(QStringLiteral("mono"));
    if (m_monoPath.isEmpty()) {
        throw LocalServiceNotPresentException(QStringLiteral(
            "Go to 'https://www.mono-project.com' and follow the directions to install the Mono .NET framework."));
    }
    m_present = fileExistsAt(m_monoPath);
    if (!*m_present) return false;
    // A missing connector is not reported here; starting it will show mono's own error.
    m_exePath = findBinFolder() + QStringLiteral("/bin/macos/Brondix.exe");
    m_present = fileExistsAt(m_exePath);
    return *m_present;
}

QString SqlQueryService::findBinFolder() const {
    const QString folder = m_options.applicationFolder.value_or(executableFolder());
    const QString locations[] = {
        folder + QStringLiteral("/data/") + kAssetFolder + QLatin1Char('/') + kPackageFolder,
        folder + QStringLiteral("/../Frameworks/App.framework/Resources/") + kAssetFolder + QLatin1Char('/') +
            kPackageFolder,
    };
    QString result;
    for (const QString& location : locations) {
        const QString candidate = withSingleSlashes(location);
        if (isFolder(candidate)) {
            result = candidate;
            break;
        }
    }
    if (result.isEmpty()) {
        result = qEnvironmentVariableIsSet("PKG_SQL_SOCKET_CONNECTION")
                     ? qEnvironmentVariable("PKG_SQL_SOCKET_CONNECTION")
                     : QStringLiteral(".");
    }
    if (result.endsWith(QLatin1Char('/'))) result.chop(1);
    return result;
}

void SqlQueryService::onOutput(const QByteArray& chunk) {
    const QString text = QString::fromUtf8(chunk);
    // Kept only for the start-up check: a long-running server must not fill memory.
    if (m_watchingOutput) m_output += text;
    Console::out(text);
}

QFuture<qint64> SqlQueryService::start() {
    // One connector at most: a second start reports the one already running.
    if (m_process && m_process->state() != QProcess::NotRunning) {
        QPromise<qint64> running;
        running.start();
        running.addResult(m_pid);
        running.finish();
        return running.future();
    }

    const QStringList arguments{m_exePath, QString::number(kPort)};
    auto process = std::make_unique<QProcess>();
    process->setProgram(m_monoPath);
    process->setArguments(arguments);
    QObject::connect(process.get(), &QProcess::readyReadStandardOutput, m_context.get(),
                     [this, p = process.get()] { onOutput(p->readAllStandardOutput()); });
    QObject::connect(process.get(), &QProcess::readyReadStandardError, m_context.get(),
                     [this, p = process.get()] { onOutput(p->readAllStandardError()); });
    m_output.clear();
    m_watchingOutput = true;
    process->start(QIODevice::ReadOnly);
    if (!process->waitForStarted(-1)) {
        return failedFuture<qint64>(
            std::make_exception_ptr(ProcessException(m_monoPath, arguments, process->errorString())));
    }
    m_pid = process->processId();
    m_process = std::move(process);

    auto promise = std::make_shared<QPromise<qint64>>();
    promise->start();
    QTimer::singleShot(m_options.settleTime, m_context.get(), [this, promise] {
        m_watchingOutput = false;
        const auto finish = [this, promise] {
            const bool running = m_process && m_process->state() != QProcess::NotRunning;
            // A connector that already ended is not running: report -1, not its old id.
            if (!running) {
                m_process.reset();
                m_pid = -1;
            }
            promise->addResult(running ? m_pid : -1);
            promise->finish();
        };
        if (m_output.contains(QLatin1String("Address already in use")) ||
            m_output.contains(QLatin1String("System.Net.Sockets.SocketException"))) {
            stopProcess(finish);
        } else {
            finish();
        }
    });
    return promise->future();
}

QFuture<void> SqlQueryService::stop() {
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    stopProcess([promise] { promise->finish(); });
    return promise->future();
}

void SqlQueryService::stopProcess(std::function<void()> done) {
    // Only our own child, and only while it runs: an id that outlived its process
    // may already belong to another program.
    if (!m_process || m_pid == -1 || m_process->state() == QProcess::NotRunning) {
        m_process.reset();
        m_pid = -1;
        done();
        return;
    }
    const bool refused = ::kill(pid_t(m_pid), SIGTERM) != 0;
    // Forgotten here, but kept alive until it has ended: deleting a running QProcess
    // would kill it hard and block this thread.
    QProcess* ending = m_process.release();
    ending->setParent(m_context.get());
    QObject::disconnect(ending, nullptr, m_context.get(), nullptr);
    QObject::connect(ending, &QProcess::finished, ending, &QObject::deleteLater);
    m_pid = -1;
    QTimer::singleShot(m_options.settleTime, m_context.get(), [refused, done = std::move(done)] {
        if (refused) Console::err(QStringLiteral("SqlQueryService could not be killed..."));
        done();
    });
}
