#include "pkg_local_services/src/services/process_runner.h"

#include "fake_tools.h"

#include "pkg_local_services/src/exceptions/process_exception.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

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

} // namespace
