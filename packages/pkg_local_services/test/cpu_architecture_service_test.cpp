/*
 * Tests CpuArchitectureService with a fake uname. It checks how the "uname -m" answers map to the
 * enum, and that only recognised answers are cached. An unrecognised answer is reported on
 * standard error, a failing exit code gives unknown silently, and a missing uname throws its hint.
 * The enum's text form is checked as well.
 */
#include "pkg_local_services/src/services/cpu_architecture_service.h"

#include "fake_tools.h"
#include "pkg_local_services/src/exceptions/local_service_not_present_exception.h"

#include <gtest/gtest.h>

using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

TEST(CpuArchitectureService, ReadsUnameAndKeepsARecognisedAnswer) {
    struct Case {
        const char* output;
        CpuArchitecture expected;
    } cases[] = {
        {"arm64\n", CpuArchitecture::arm64},
        {"x86_64\n", CpuArchitecture::x86_64},
        {"x64-based PC\n", CpuArchitecture::x86_64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        FakeTools tools;
        const QString uname = tools.addPrinting(QStringLiteral("uname"), QString::fromUtf8(c.output));
        CpuArchitectureService service(tools.lookup());
        ASSERT_TRUE(service.isPresent());

        CaptureStdout();
        EXPECT_EQ(service.getCpuArchitecture(), c.expected);
        EXPECT_EQ(GetCapturedStdout(), ("[PROCESS] " + uname + " -m\n").toStdString());

        CaptureStdout();
        EXPECT_EQ(service.getCpuArchitecture(), c.expected);
        // The second call prints no process line and runs nothing: one call in total.
        EXPECT_EQ(GetCapturedStdout(), "");
        EXPECT_EQ(tools.calls(QStringLiteral("uname")), 1);
    }
}

TEST(CpuArchitectureService, UnrecognisedAnswerIsReportedAndAskedAgain) {
    FakeTools tools;
    tools.addPrinting(QStringLiteral("uname"), QStringLiteral("i686\n"));
    CpuArchitectureService service(tools.lookup());
    ASSERT_TRUE(service.isPresent());

    CaptureStderr();
    EXPECT_EQ(service.getCpuArchitecture(), CpuArchitecture::unknown);
    // The report ends with an extra newline, hence two line breaks.
    EXPECT_EQ(GetCapturedStderr(), "Unhandled CPU architecture: i686\n\n");
    EXPECT_EQ(service.getCpuArchitecture(), CpuArchitecture::unknown);
    // Unknown is not cached: uname runs again on the second call.
    EXPECT_EQ(tools.calls(QStringLiteral("uname")), 2);
}

TEST(CpuArchitectureService, FailingUnameGivesUnknownSilently) {
    FakeTools tools;
    // Exit code 1 gives unknown even though the output would read as arm64.
    tools.addPrinting(QStringLiteral("uname"), QStringLiteral("arm64\n"), 1);
    CpuArchitectureService service(tools.lookup());
    CaptureStderr();
    EXPECT_EQ(service.getCpuArchitecture(), CpuArchitecture::unknown); // checks presence itself
    EXPECT_EQ(GetCapturedStderr(), "");
}

TEST(CpuArchitectureService, MissingUnameThrowsItsHint) {
    FakeTools tools;
    CpuArchitectureService service(tools.lookup());
    try {
        service.isPresent();
        FAIL();
    } catch (const LocalServiceNotPresentException& e) {
        // The hint of the missing command, as carried by the exception.
        EXPECT_EQ(e.message(), QStringLiteral("Use 'brew install uname' to install."));
    }
}

TEST(CpuArchitecture, TextForm) {
    // The text form prefixes each value with the enum's type name.
    EXPECT_EQ(CpuArchitectureInfo::toString(CpuArchitecture::arm64), QStringLiteral("CpuArchitecture.arm64"));
    EXPECT_EQ(CpuArchitectureInfo::toString(CpuArchitecture::x86_64), QStringLiteral("CpuArchitecture.x86_64"));
    EXPECT_EQ(CpuArchitectureInfo::toString(CpuArchitecture::unknown), QStringLiteral("CpuArchitecture.unknown"));
}
