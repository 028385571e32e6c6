/*
 * Exercises SqlQueryService against a scripted "mono" that records its arguments and its own
 * process id, prints a chosen line, then either stays up until SIGTERM or exits with status 3.
 * FakeConnector points PKG_SQL_SOCKET_CONNECTION at a folder holding bin/macos/Brondix.exe and
 * unsets it on destruction, so each test sees only its own connector. startAndWait runs the
 * presence check, captures standard output around start(), and waits on the returned future. The
 * tests cover a normal start and stop, port failures, an exit within the settle time, stopping a
 * connector that already ended, a mono that cannot run, kept presence answers and the bin folder
 * search order.
 */
#include "pkg_local_services/src/services/sql_query_service.h"

#include "fake_tools.h"
#include "pkg_core/src/exceptions/file_system_exception.h"
#include "pkg_local_services/src/exceptions/local_service_not_present_exception.h"
#include "pkg_local_services/src/exceptions/process_exception.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>

using namespace std::chrono_literals;
using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

namespace {

// Every fake connector records its arguments and process id, prints `output`
// (on standard error when toError), then stays up until terminated, or exits.
struct FakeConnector {
    // stayUp keeps the script looping until it is signalled; exit ends it at once with status 3,
    // which the settle-time test relies on.
    enum class Then { stayUp, exit };

    explicit FakeConnector(const QString& output, bool toError = false, Then then = Then::stayUp) {
        const QString dir = tools.folder();
        // Each argument is written on its own line to "args", so a test can compare it with
        // exePath plus the port. "$$" is the shell's own id, which must equal the id start()
        // returns.
        QString body = QStringLiteral("printf '%s\\n' \"$@\" > '%1/args'\necho $$ > '%1/pid'\n").arg(dir);
        // On SIGTERM the script appends "terminated" to a file and exits 0. terminated() reads
        // that file, so a test can tell a stop by signal from any other end.
        body += QStringLiteral("trap 'echo terminated >> \"%1/terminated\"; exit 0' TERM\n").arg(dir);
        body += QStringLiteral("printf '%s\\n' '%1'%2\n").arg(output, toError ? QStringLiteral(" >&2") : QString());
        // The short sleeps let the TERM trap run within about 50 ms of the signal.
        body += then == Then::stayUp ? QStringLiteral("while :; do sleep 0.05; done") : QStringLiteral("exit 3");
        tools.add(QStringLiteral("mono"), body);

        // The connector executable only has to exist under bin/macos of this folder.
        connectorFolder = QDir(tools.emptyFolder()).filePath(QStringLiteral("connector"));
        QDir().mkpath(connectorFolder + QStringLiteral("/bin/macos"));
        writeText(connectorFolder + QStringLiteral("/bin/macos/Brondix.exe"), QStringLiteral("MZ"));
        // The trailing "/" is reduced by findBinFolder, so exePath comes out as connectorFolder +
        // "/bin/macos/Brondix.exe".
        qputenv("PKG_SQL_SOCKET_CONNECTION", (connectorFolder + QLatin1Char('/')).toUtf8());
    }
    // Unsetting here keeps the next test from finding this connector through the environment.
    ~FakeConnector() { qunsetenv("PKG_SQL_SOCKET_CONNECTION"); }

    SqlQueryService::Options options() const {
        SqlQueryService::Options options;
        options.lookup = tools.lookup();
        options.applicationFolder = tools.emptyFolder();
        // A connector that ends within this second counts as not running, and start() gives -1.
        options.settleTime = 1000ms;
        return options;
    }
    QString file(const QString& name) const { return readText(QDir(tools.folder()).filePath(name)); }
    bool terminated() const { return file(QStringLiteral("terminated")).contains(QLatin1String("terminated")); }

    FakeTools tools;
    QString connectorFolder;
};

// Pumps the event loop for up to 30 seconds. false means the wait timed out, not that the future
// failed.
template <class T>
bool finishes(const QFuture<T>& future) {
    return QTest::qWaitFor([&] { return future.isFinished(); }, 30000);
}

struct Started {
    // -1 is also what start() gives when the connector did not stay up.
    qint64 pid = -1;
    std::string printed; // what the start wrote on standard output
};

// Starts the connector (after the presence check) and waits for the start to complete.
Started startAndWait(SqlQueryService& service) {
    // Presence is checked before start, as in every test here. A false answer throws, so the test
    // fails with a clear reason.
    if (!service.isPresent()) throw std::runtime_error("fake connector not present");
    CaptureStdout();
    const QFuture<qint64> started = service.start();
    const bool done = finishes(started);
    Started out;
    // The capture is read before the possible throw so that it is always ended.
    out.printed = GetCapturedStdout();
    if (!done) throw std::runtime_error("start did not complete");
    out.pid = started.result();
    return out;
}

} // namespace

TEST(SqlQueryService, StartsTheConnectorDirectlyAndStopsIt) {
    FakeConnector connector(QStringLiteral("Listening on 10980"));
    SqlQueryService service(connector.options());
    ASSERT_TRUE(service.isPresent());
    EXPECT_EQ(service.exePath(), connector.connectorFolder + QStringLiteral("/bin/macos/Brondix.exe"));

    CaptureStdout();
    const QFuture<qint64> started = service.start();
    // start() returns a pending future: it waits out the settle time before it resolves.
    EXPECT_FALSE(started.isFinished());
    ASSERT_TRUE(finishes(started));
    const std::string printed = GetCapturedStdout();
    const qint64 pid = started.result();
    EXPECT_GT(pid, 0);
    // The pid file holds the shell's "$$" followed by a newline, so the ids must match.
    EXPECT_EQ(QString::number(pid) + QLatin1Char('\n'), connector.file(QStringLiteral("pid")));
    // mono receives the connector path and then the port 10980, one per line as the script wrote
    // them.
    EXPECT_EQ(connector.file(QStringLiteral("args")), service.exePath() + QStringLiteral("\n10980\n"));
    EXPECT_NE(printed.find("Listening on 10980"), std::string::npos);
    EXPECT_TRUE(service.output().contains(QLatin1String("Listening on 10980")));

    const QFuture<void> stopped = service.stop();
    // The stop future stays pending until the connector process has ended.
    EXPECT_FALSE(stopped.isFinished()); // waits for the connector to end
    ASSERT_TRUE(finishes(stopped));
    EXPECT_TRUE(QTest::qWaitFor([&] { return connector.terminated(); }, 30000));
}

// Both texts go to standard error. Each one makes start give -1 and terminate the connector, even
// the second, which names no address.
TEST(SqlQueryService, PortInUseStopsTheConnectorAndGivesMinusOne) {
    for (const QString& failure : {QStringLiteral("System.Net.Sockets.SocketException: Address already in use"),
                                   QStringLiteral("Unhandled Exception: System.Net.Sockets.SocketException")}) {
        SCOPED_TRACE(failure.toStdString());
        FakeConnector connector(failure, true);
        SqlQueryService service(connector.options());
        EXPECT_EQ(startAndWait(service).pid, -1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return connector.terminated(); }, 30000));
        // Nothing left to stop.
        EXPECT_TRUE(service.stop().isFinished());
    }
}

// The script exits with status 3 well inside the 1000 ms settle time, so the start gives -1. Its
// output is still echoed to standard output.
TEST(SqlQueryService, ConnectorThatEndsWithinTheSettleTimeIsNotRunning) {
    FakeConnector connector(QStringLiteral("Cannot open assembly 'Brondix.exe'"), false, FakeConnector::Then::exit);
    SqlQueryService service(connector.options());
    const Started started = startAndWait(service);
    EXPECT_NE(started.printed.find("Cannot open assembly"), std::string::npos);
    EXPECT_EQ(started.pid, -1);
    EXPECT_TRUE(service.stop().isFinished());
}

TEST(SqlQueryService, StopSignalsOnlyAConnectorThatStillRuns) {
    // Default Options and no start: stop has nothing to wait for and writes nothing to standard
    // error.
    SqlQueryService idle{SqlQueryService::Options{}};
    CaptureStderr();
    EXPECT_TRUE(idle.stop().isFinished()); // nothing started: done at once
    EXPECT_EQ(GetCapturedStderr(), "");

    FakeConnector connector(QStringLiteral("Listening"));
    SqlQueryService service(connector.options());
    const qint64 pid = startAndWait(service).pid;
    ASSERT_GT(pid, 0);
    // The connector ends by itself; once it is reaped its id may be reused by anyone.
    ASSERT_EQ(::kill(pid_t(pid), SIGKILL), 0);
    // kill with signal 0 fails once the process no longer exists, which shows that it has been
    // reaped.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ::kill(pid_t(pid), 0) != 0; }, 30000));
    // The service sees that its process has ended and returns an already finished future instead
    // of signalling.
    EXPECT_TRUE(service.stop().isFinished()); // no signal sent, no wait
    EXPECT_FALSE(connector.terminated());
}

TEST(SqlQueryService, MonoThatCannotStartFailsTheStart) {
    FakeConnector connector(QStringLiteral("unused"));
    const QString mono = QDir(connector.tools.folder()).filePath(QStringLiteral("mono"));
    // The script's interpreter line names a path that does not exist, so the process cannot start.
    // Presence still holds, and the failure only appears as a ProcessException from the result.
    writeText(mono, QStringLiteral("#!/nonexistent/interpreter\n"));
    SqlQueryService service(connector.options());
    ASSERT_TRUE(service.isPresent());
    const QFuture<qint64> started = service.start();
    ASSERT_TRUE(finishes(started));
    EXPECT_THROW(started.result(), ProcessException);
}

// Without mono, isPresent throws the install hint, and present() stays empty so that the next call
// looks again.
TEST(SqlQueryService, PresenceNeedsMonoAndTheConnector) {
    FakeTools tools;
    SqlQueryService::Options options;
    options.lookup = tools.lookup();
    options.applicationFolder = tools.emptyFolder();
    SqlQueryService service(options);
    try {
        service.isPresent();
        FAIL() << "expected the mono hint";
    } catch (const LocalServiceNotPresentException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Go to 'https://www.mono-project.com' and follow the directions to "
                                              "install the Mono .NET framework."));
    }
    EXPECT_FALSE(service.present().has_value());

    // Mono there, connector missing: false without a hint, and kept.
    const QString mono = tools.addPrinting(QStringLiteral("mono"), {});
    qunsetenv("PKG_SQL_SOCKET_CONNECTION");
    EXPECT_FALSE(service.isPresent());
    EXPECT_EQ(service.monoPath(), mono);
    EXPECT_EQ(service.exePath(), QStringLiteral("./bin/macos/Brondix.exe"));
    QFile::remove(mono);
    // The false answer is kept: removing mono again does not trigger a new lookup.
    EXPECT_FALSE(service.isPresent());
}

// Once the check has said true, removing both mono and the connector does not change the answer.
TEST(SqlQueryService, SecondPresenceCheckLooksNothingUp) {
    FakeConnector connector(QStringLiteral("unused"));
    SqlQueryService service(connector.options());
    ASSERT_TRUE(service.isPresent());
    QFile::remove(QDir(connector.tools.folder()).filePath(QStringLiteral("mono")));
    QDir(connector.connectorFolder).removeRecursively();
    EXPECT_TRUE(service.isPresent());
}

// The expectations trace the search order. First comes the data/assets package folder, then the
// Frameworks bundle folder (returned with its "/../" as given), then the environment variable
// without its trailing "/", and finally ".".
TEST(SqlQueryService, FindsTheConnectorPackageBesideTheProgram) {
    FakeTools tools;
    const QString app = tools.emptyFolder();
    const QString windows = app + QStringLiteral("/data/assets/packages/pkg_sql_socket_connection");
    const QString bundle =
        app + QStringLiteral("/../Frameworks/App.framework/Resources/assets/packages/pkg_sql_socket_connection");
    SqlQueryService::Options options;
    options.applicationFolder = app + QLatin1Char('/'); // a doubled "/" is reduced
    SqlQueryService service(options);

    qunsetenv("PKG_SQL_SOCKET_CONNECTION");
    EXPECT_EQ(service.findBinFolder(), QStringLiteral("."));
    qputenv("PKG_SQL_SOCKET_CONNECTION", "/opt/connector/");
    EXPECT_EQ(service.findBinFolder(), QStringLiteral("/opt/connector"));

    ASSERT_TRUE(QDir().mkpath(bundle));
    EXPECT_EQ(service.findBinFolder(), bundle);
    ASSERT_TRUE(QDir().mkpath(windows));
    EXPECT_EQ(service.findBinFolder(), windows);
    qunsetenv("PKG_SQL_SOCKET_CONNECTION");

    SqlQueryService::Options unreadable;
    // A folder name of 5000 characters makes the search throw FileSystemException instead of
    // returning a path.
    unreadable.applicationFolder = QStringLiteral("/") + QString(5000, QLatin1Char('x'));
    EXPECT_THROW(SqlQueryService(unreadable).findBinFolder(), FileSystemException);
}
