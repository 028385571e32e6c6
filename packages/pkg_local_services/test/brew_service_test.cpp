/*
 * Tests BrewService against fake executables. A missing brew answers false instead of throwing,
 * and that answer stays cached. Only the Homebrew folders are searched ahead of the search path.
 * hasOutdatedFormulae runs "brew outdated" on every call and logs the command line.
 */
#include "pkg_local_services/src/services/brew_service.h"

#include "fake_tools.h"

#include <gtest/gtest.h>

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

TEST(BrewService, AbsentHomebrewAnswersFalseOnEveryCallWithoutThrowing) {
    FakeTools tools;
    BrewService service(tools.lookup());
    EXPECT_FALSE(service.isPresent());
    EXPECT_FALSE(service.isPresent());
    EXPECT_EQ(service.present(), std::optional<bool>(false));
    // Installed meanwhile: the answer is kept for the thread.
    tools.addPrinting(QStringLiteral("brew"), {});
    EXPECT_FALSE(service.isPresent());
    EXPECT_FALSE(service.hasOutdatedFormulae());
    // No run of brew at all: the cached false answers hasOutdatedFormulae before any process
    // starts.
    EXPECT_EQ(tools.calls(QStringLiteral("brew")), 0);
}

TEST(BrewService, SearchesOnlyItsOwnFolderAheadOfTheSearchPath) {
    FakeTools homebrew;
    FakeTools toolFolder;
    toolFolder.addPrinting(QStringLiteral("brew"), {});
    ToolLookup lookup = homebrew.lookup();
    // The tool folder holds brew, but BrewService skips it, so this first check finds nothing.
    lookup.toolFolders = {toolFolder.folder()}; // not searched for brew
    EXPECT_FALSE(BrewService(lookup).isPresent());

    const QString brew = homebrew.addPrinting(QStringLiteral("brew"), {});
    // A fresh service, because the one above would keep its cached false.
    BrewService service(lookup);
    EXPECT_TRUE(service.isPresent());
    EXPECT_EQ(service.path(), brew);
}

TEST(BrewService, OutdatedNeedsTwoNonEmptyLines) {
    struct Case {
        const char* output;
        int exitCode;
        bool outdated;
    } cases[] = {
        {"git (2.40.0) < 2.41.0\nnode (20.1.0) < 20.2.0\n", 0, true},
        {"git (2.40.0) < 2.41.0\n\n", 0, false},
        {"", 0, false},
        {"git\n   \n", 0, true}, // a line of blanks counts
        {"git\nnode\n", 1, true}, // the exit code is not looked at
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        FakeTools tools;
        const QString brew = tools.addPrinting(QStringLiteral("brew"), QString::fromUtf8(c.output), c.exitCode);
        BrewService service(tools.lookup());
        ASSERT_TRUE(service.isPresent());
        CaptureStdout();
        EXPECT_EQ(service.hasOutdatedFormulae(), c.outdated);
        // The service echoes each command it runs to standard output with the full path and
        // arguments.
        EXPECT_EQ(GetCapturedStdout(), ("[PROCESS] " + brew + " outdated\n").toStdString());
        // Asked anew on every call.
        CaptureStdout();
        EXPECT_EQ(service.hasOutdatedFormulae(), c.outdated);
        GetCapturedStdout();
        // Two runs across two calls show that the outdated answer is never cached.
        EXPECT_EQ(tools.calls(QStringLiteral("brew")), 2);
    }
}
