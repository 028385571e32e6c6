#include "pkg_local_services/src/services/process_runner.h"

#include "fake_tools.h"

#include "pkg_local_services/src/exceptions/process_exception.h"

#include <gtest/gtest.h>

#include <QDir>

#include <chrono>
#include <future>
#include <signal.h>

namespace {

// A tool that never ends must not keep the program from closing.
TEST(ProcessRunner, TerminateAllEndsAHangingCommandAndRefusesNewOnes) {
    FakeTools tools;
    const QString hang = tools.add(QStringLiteral("hang"), QStringLiteral("exec sleep 600"));
    auto running = std::async(std::launch::async, [&] { return ProcessRunner::run(hang, {}); });
    // Wait until the fake has started, so the kill meets a running child.
    while (tools.calls(QStringLiteral("hang")) == 0) std::this_thread::yield();
    EXPECT_EQ(running.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);

    ProcessRunner::terminateAll();
    ASSERT_EQ(running.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_THROW(running.get(), ProcessException);
    EXPECT_THROW(ProcessRunner::run(hang, {}), ProcessException);
    EXPECT_EQ(tools.calls(QStringLiteral("hang")), 1);

    ProcessRunner::detail::resetTerminated();
    const QString ok = tools.addPrinting(QStringLiteral("ok"), QStringLiteral("fine"));
    EXPECT_EQ(ProcessRunner::run(ok, {}).standardOutput.trimmed(), QStringLiteral("fine"));
}

// A tool that never answers is killed at its time limit, together with what
// it started; a stop request ends it the same way, without a limit.
TEST(ProcessRunner, TimeLimitAndStopEndTheToolAndWhatItStarted) {
    FakeTools tools;
    const QString pids = QDir(tools.folder()).filePath(QStringLiteral("pids"));
    // The shell starts sleep as its child: both must go.
    const QString hang = tools.add(QStringLiteral("hang"),
                                   QStringLiteral("sleep 600 &\necho $! >> '%1'\necho $$ >> '%1'\nwait").arg(pids));
    // A killed orphan lingers a moment until its new parent collects it.
    const auto stillRunning = [&] {
        QStringList running;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        do {
            running.clear();
            for (const QString& pid : readText(pids).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                if (::kill(pid.toInt(), 0) == 0) running << pid;
            }
        } while (!running.isEmpty() && std::chrono::steady_clock::now() < until &&
                 (std::this_thread::sleep_for(std::chrono::milliseconds(10)), true));
        return running;
    };

    ProcessOptions limited;
    limited.timeLimit = std::chrono::milliseconds(300);
    const ProcessResult timedOut = ProcessRunner::run(hang, {}, limited);
    EXPECT_TRUE(timedOut.timedOut);
    EXPECT_FALSE(timedOut.stopped);
    EXPECT_EQ(timedOut.exitCode, -1);
    EXPECT_EQ(stillRunning(), QStringList{});

    writeText(pids, {});
    std::stop_source stop;
    ProcessOptions stoppable;
    stoppable.stop = stop.get_token();
    auto running = std::async(std::launch::async, [&] { return ProcessRunner::run(hang, {}, stoppable); });
    while (readText(pids).count(QLatin1Char('\n')) < 2) std::this_thread::yield();
    EXPECT_EQ(running.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    stop.request_stop();
    ASSERT_EQ(running.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    const ProcessResult stopped = running.get();
    EXPECT_TRUE(stopped.stopped);
    EXPECT_FALSE(stopped.timedOut);
    EXPECT_EQ(stillRunning(), QStringList{});
}

// Output goes to the reader piece by piece and is not kept; standard error is
// kept up to its limit; a run within its limit ends normally.
TEST(ProcessRunner, StreamsTheOutputAndBoundsStandardError) {
    FakeTools tools;
    const QString noisy = tools.add(
        QStringLiteral("noisy"),
        QStringLiteral("head -c 3000000 /dev/zero | tr '\\0' o\nhead -c 200000 /dev/zero | tr '\\0' e >&2\nexit 3"));
    qsizetype received = 0;
    qsizetype pieces = 0;
    bool onlyO = true;
    ProcessOptions options;
    options.timeLimit = std::chrono::seconds(60);
    options.onOutput = [&](QByteArrayView piece) {
        received += piece.size();
        ++pieces;
        onlyO = onlyO && piece.count('o') == piece.size();
    };
    const ProcessResult result = ProcessRunner::run(noisy, {}, options);
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(received, 3000000);
    EXPECT_GT(pieces, 1);
    EXPECT_TRUE(onlyO);
    EXPECT_TRUE(result.standardOutput.isEmpty());
    EXPECT_EQ(result.standardError, QString(ProcessRunner::kStandardErrorLimit, QLatin1Char('e')));

    // A reader that fails ends the run and passes its error on.
    options.onOutput = [](QByteArrayView) { throw std::runtime_error("reader failed"); };
    EXPECT_THROW(ProcessRunner::run(noisy, {}, options), std::runtime_error);
}

} // namespace
