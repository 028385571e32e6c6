// Closing the window ends the program within moments, whatever its job or a
// mail is doing. The program is this test binary run again as a probe: the
// shell's start-up with a job that never ends by itself, its window closed
// on a word on its standard input.
#include "pkg_local_services/src/services/process_runner.h"
#include "pkg_simple_runner/src/application/mail/smtp_client.h"
#include "pkg_simple_runner/src/application/simple_runner.h"
#include "pkg_simple_runner/src/events/background_worker.h"
#include "pkg_simple_runner/src/events/worker_message.h"
#include "pkg_simple_runner/src/providers/queue_provider.h"
#include "pkg_simple_runner/src/widgets/worker_runner.h"
#include "pkg_state_management/src/qv_provider.h"
#include "shell_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdio>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kProbe = "MIRVO_CLOSE_PROBE";
const QByteArray kReady = "CLOSE-PROBE-READY";

TEST(WindowCloseProbe, Program) {
    const QByteArray setting = qgetenv(kProbe);
    if (setting.isEmpty()) GTEST_SKIP() << "the program of WindowClose's cases";
    const QByteArray mode = setting.left(setting.indexOf(':'));
    const QString argument = QString::fromLocal8Bit(setting.mid(setting.indexOf(':') + 1));

    QTemporaryDir out;
    auto formState = std::make_shared<ShellFixture::PageForm>();
    formState->setFile(QDir(out.path()).filePath(QStringLiteral("report.md")));
    SimpleRunnerSettings settings;
    settings.title = QStringLiteral("MIRVO - PELK Dozivuvur Counter");
    settings.form = [] { return new QLineEdit; };
    // The job: "list" reads a pipe nobody writes (a list on a dead share),
    // "tool" runs a tool that never answers, "wait" waits at its wait points
    // until told to stop and then leaves a mark. "mail" has no job but a
    // mail in flight to a server that never greets.
    settings.workerCallback = [mode, argument](std::shared_ptr<const WorkerParameters> p) {
        ReceivePort abortChannel;
        bool aborted = false;
        abortChannel.listen([&](const WorkerMessage& m) { aborted = aborted || m.get<AbortEvent>(); });
        p->sendPort.send(RegisterEvent{abortChannel.sendPort()});
        if (mode == "list") {
            QFile list(argument);
            if (list.open(QIODevice::ReadOnly)) list.readAll();
        } else if (mode == "tool") {
            ProcessRunner::run(argument, {});
        } else if (mode == "wait") {
            while (!aborted) {
                BackgroundWorker::waitPoint();
                QThread::msleep(10);
            }
            QFile mark(argument);
            if (mark.open(QIODevice::WriteOnly)) mark.write("aborted");
        }
    };
    settings.parametersCallback = [](QWidget*, const std::shared_ptr<FormParametersProvider>&,
                                     const WorkerParameters& base) {
        return std::make_shared<const WorkerParameters>(base);
    };

    // Once the runner page stands: the job is started (or the mail sent), then "ready".
    QTimer starter;
    bool started = false;
    QObject::connect(&starter, &QTimer::timeout, [&] {
        WorkerRunner* runner = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!runner) runner = top->findChild<WorkerRunner*>();
        }
        if (!runner || !runner->controller().model()) return;
        if (!started) {
            started = true;
            if (mode == "mail") {
                MailMessage mail;
                mail.from = QStringLiteral("probe@example.invalid");
                mail.to = QStringLiteral("maker@example.invalid");
                mail.subject = QStringLiteral("probe");
                SmtpClient::send(mail, {QStringLiteral("127.0.0.1"), argument.toInt(), {}}, qApp, {});
            } else {
                runner->controller().ON_Process(formState, QVProvider<QueueProvider>::maybeOf(runner));
            }
        }
        if (mode != "mail" && !runner->controller().model()->abortPort().isSet()) return;
        starter.stop();
        std::printf("%s\n", kReady.constData());
        std::fflush(stdout);
    });
    starter.start(20);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char word[16] = {};
        if (::read(STDIN_FILENO, word, sizeof word - 1) <= 0) input.setEnabled(false);
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (qobject_cast<SimpleRunnerWindow*>(top)) top->close();
        }
    });

    EXPECT_EQ(simpleRunner<ShellFixture::PageForm>(formState, settings), 0);
}

// Runs the probe until it is ready, closes its window, and returns how long
// the process took to go (negative when it did not go within a minute).
double closeAndTime(const QByteArray& setting, const QString& workingFolder) {
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kProbe), QString::fromLocal8Bit(setting));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    probe.setProcessEnvironment(environment);
    probe.setWorkingDirectory(workingFolder);
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=WindowCloseProbe.Program"), QStringLiteral("--gtest_repeat=1")});
    QByteArray seen;
    QElapsedTimer waiting;
    waiting.start();
    while (!seen.contains(kReady) && probe.state() != QProcess::NotRunning && waiting.elapsed() < 60000) {
        probe.waitForReadyRead(100);
        seen += probe.readAllStandardOutput();
    }
    EXPECT_TRUE(seen.contains(kReady)) << seen.toStdString();
    QElapsedTimer closing;
    closing.start();
    probe.write("close\n");
    probe.closeWriteChannel();
    if (!probe.waitForFinished(60000)) {
        probe.kill();
        probe.waitForFinished();
        return -1;
    }
    const double seconds = double(closing.elapsed()) / 1000.0;
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 0) << (seen + probe.readAllStandardOutput()).toStdString();
    return seconds;
}

// The goal is 3 s from the close; a loaded machine gets a margin.
constexpr double kGone = 3.0 * 2;

TEST(WindowClose, TheProgramIsGoneWithinMomentsWhateverItsJobOrMailIsDoing) {
    QTemporaryDir dir;
    const QString folder = dir.path();

    // A list on a dead share: a read that never returns.
    const QString list = QDir(folder).filePath(QStringLiteral("list.tsv"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(list).constData(), 0600), 0);
    // A tool that never answers, leaving its process id.
    const QString pids = QDir(folder).filePath(QStringLiteral("tool.pids"));
    const QString tool = QDir(folder).filePath(QStringLiteral("hang"));
    {
        QFile f(tool);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\necho $$ >> '" + QFile::encodeName(pids) + "'\nexec sleep 600\n");
    }
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A mail server that takes the connection and never greets: a socket
    // that listens (the system completes the connection) and never accepts.
    const int silent = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(silent, 0);
    const std::shared_ptr<void> closeSilent(nullptr, [silent](void*) { ::close(silent); });
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(silent, 8), 0);
    ASSERT_EQ(::getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const int silentPort = ntohs(address.sin_port);
    // Where the waiting job marks that it was told to stop.
    const QString mark = QDir(folder).filePath(QStringLiteral("aborted"));

    const struct {
        const char* name;
        QByteArray setting;
    } cases[] = {
        {"job reading a list that blocks", "list:" + QFile::encodeName(list)},
        {"pdfinfo that hangs", "tool:" + QFile::encodeName(tool)},
        {"mail to a silent server", "mail:" + QByteArray::number(silentPort)},
        {"job at its wait points", "wait:" + QFile::encodeName(mark)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double seconds = closeAndTime(c.setting, folder);
        std::printf("  %-32s gone %.2f s after the close\n", c.name, seconds);
        EXPECT_GE(seconds, 0.0) << "still running a minute after the close";
        EXPECT_LT(seconds, kGone);
    }
    // The tool went with the program; the waiting job heard its abort.
    for (const QByteArray& pid : [&] {
             QFile f(pids);
             f.open(QIODevice::ReadOnly);
             return f.readAll().split('\n');
         }()) {
        if (pid.isEmpty()) continue;
        EXPECT_NE(::kill(pid_t(pid.toInt()), 0), 0) << "the tool " << pid.toStdString() << " runs on";
    }
    QFile marked(mark);
    EXPECT_TRUE(marked.open(QIODevice::ReadOnly));
    EXPECT_EQ(marked.readAll(), QByteArray("aborted"));
}

} // namespace
