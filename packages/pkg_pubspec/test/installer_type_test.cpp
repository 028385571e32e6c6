/*
 * Checks the installer kinds: their text forms, the file names that getInstallerFile builds from a
 * manifest's name, version and description, and which kind fromPlatform picks. Disk image names
 * and the default kind depend on whether the processor is arm64. Tests either replace that query
 * with Arm64Answer, which counts its calls, or keep the real query and put a fake uname on a fresh
 * thread's tool search path. Each replaced query is cleared with an empty function before its test
 * ends.
 */
#include "pkg_core/src/exceptions/qv_exception.h"
#include "pkg_pubspec/src/enums/installer_type.h"
#include "pubspec_test_util.h"

#include "pkg_local_services/src/services/tool_lookup.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <thread>

namespace {

// Runs fn on a fresh thread (fresh tool services) whose only `uname` is a
// fake in a tool folder that answers `uname -m` with machine: the real
// processor query, not a stand-in for it.
template <typename F>
auto withFakeUname(const char* machine, F fn) {
    // The folder and its script are removed when folder goes out of scope, after the worker has
    // joined, so the fake exists for the whole run of fn.
    QTemporaryDir folder;
    QFile script(folder.filePath(QStringLiteral("uname")));
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    // The script prints machine only when its first argument is -m; any other call prints nothing.
    script.write(QByteArray("#!/bin/sh\n[ \"$1\" = -m ] && echo ") + machine + "\n");
    script.close();
    // Only the owner's read, write and execute bits are set, which is enough for the script to run
    // as a tool.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // result takes fn's return type and is assigned by reference from the worker; join finishes
    // that write before result is returned.
    decltype(fn()) result{};
    // The lookup is installed inside the worker, with both its tool folders and its search path
    // narrowed to the temporary folder, so no other uname can be found.
    std::thread worker([&] {
        ToolLookup lookup;
        lookup.toolFolders = {folder.path()};
        lookup.searchPath = QStringList{folder.path()};
        ToolLookup::setCurrent(lookup);
        result = fn();
    });
    worker.join();
    return result;
}

// Answers the processor question for one test and counts the questions.
class Arm64Answer {
public:
    explicit Arm64Answer(bool arm64) {
        // The lambda captures this, so every query call must happen while the object is alive; the
        // destructor clears the query again.
        InstallerTypeInfo::setArm64Query([this, arm64] {
            ++asked;
            return arm64;
        });
    }
    ~Arm64Answer() { InstallerTypeInfo::setArm64Query({}); }
    int asked = 0;
};

// The texts are inserted unquoted, so each must read as plain YAML text for the field to be set.
QVPubspec manifest(const char* name, const char* version, const char* description) {
    return QVPubspec::fromString(QStringLiteral("name: %1\nversion: %2\ndescription: %3\n")
                                     .arg(QString::fromUtf8(name), QString::fromUtf8(version), QString::fromUtf8(description)));
}

TEST(InstallerTypeTest, TextForms) {
    EXPECT_EQ(InstallerTypeInfo::toString(InstallerType::dmg64), "InstallerType.dmg64");
    EXPECT_EQ(InstallerTypeInfo::name(InstallerType::apk), "apk");
    // The enumerators' numbering is fixed: zip is number 6, counting from zero.
    EXPECT_EQ(int(InstallerType::zip), 6);
}

TEST(InstallerTypeTest, FileNames) {
    Arm64Answer intel(false);
    struct Case {
        const char* version;
        InstallerType type;
        const char* file;
    };
    // apk and deb turn the name's underscores into hyphens, and deb adds _all. exe and msix keep
    // the name, and msix keeps only major.minor.patch plus a fourth part 0, so 2.0.0-beta.1+5
    // becomes 2.0.0.0. zip and apk keep the full version. dmg names use the description without
    // its final full stop.
    const Case cases[] = {
        {"1.2.3", InstallerType::apk, "my-tool_1.2.3.apk"},
        {"1.2.3", InstallerType::deb, "my-tool_1.2.3_all.deb"},
        {"1.2.3", InstallerType::exe, "my_tool-1.2.3.exe"},
        {"1.2.3", InstallerType::msix, "my_tool-1.2.3.0.msix"},
        {"1.2.3", InstallerType::zip, "my_tool_1.2.3.zip"},
        {"1.2.3", InstallerType::dmg, "Counts things Installer-1.2.3.dmg"},
        {"1.2.3", InstallerType::dmg64, "Counts things Installer-1.2.3.dmg"},
        {"2.0.0-beta.1+5", InstallerType::msix, "my_tool-2.0.0.0.msix"},
        {"2.0.0-beta.1+5", InstallerType::zip, "my_tool_2.0.0-beta.1+5.zip"},
        {"2.0.0-beta.1+5", InstallerType::apk, "my-tool_2.0.0-beta.1+5.apk"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(manifest("my_tool", c.version, "Counts things.").getInstallerFile(c.type), c.file)
            << c.version << " " << InstallerTypeInfo::name(c.type).toStdString();
    }
    // Only one trailing full stop is dropped: "a.." becomes "a.", and a description without a stop
    // is kept whole.
    EXPECT_EQ(manifest("a", "1.2.3", "a..").getInstallerFile(InstallerType::dmg), "a. Installer-1.2.3.dmg");
    EXPECT_EQ(manifest("a", "1.2.3", "No point").getInstallerFile(InstallerType::dmg), "No point Installer-1.2.3.dmg");
}

TEST(InstallerTypeTest, DiskImagesAskTheProcessorEachTime) {
    Arm64Answer arm(true);
    const QVPubspec d = manifest("my_tool", "1.2.3", "Counts things.");
    EXPECT_EQ(d.getInstallerFile(InstallerType::dmg), "Counts things Installer (arm64)-1.2.3.dmg");
    EXPECT_EQ(d.getInstallerFile(InstallerType::dmg64), "Counts things Installer (arm64)-1.2.3.dmg");
    // Each dmg or dmg64 name asks the processor again, with no cached answer; zip never asks.
    EXPECT_EQ(arm.asked, 2);
    d.getInstallerFile(InstallerType::zip);
    EXPECT_EQ(arm.asked, 2);
}

TEST(InstallerTypeTest, FromPlatformAsksTheProcessor) {
    using Kinds = std::vector<InstallerType>;
    const auto kinds = [] {
        return Kinds{InstallerTypeInfo::fromPlatform(),       InstallerTypeInfo::fromPlatform("desktop"),
                     InstallerTypeInfo::fromPlatform("Web"),  InstallerTypeInfo::fromPlatform("mobile"),
                     InstallerTypeInfo::fromPlatform("console"), InstallerTypeInfo::fromPlatform("web")};
    };
    // fromPlatform with no argument and "desktop" give the same answer. "Web" with a capital is
    // not matched as web and gets the desktop disk image, while "web" gives zip, "mobile" apk and
    // "console" exe.
    EXPECT_EQ(withFakeUname("arm64", kinds), (Kinds{InstallerType::dmg64, InstallerType::dmg64, InstallerType::dmg64,
                                                    InstallerType::apk, InstallerType::exe, InstallerType::zip}));
    EXPECT_EQ(withFakeUname("x86_64", kinds), (Kinds{InstallerType::dmg, InstallerType::dmg, InstallerType::dmg,
                                                     InstallerType::apk, InstallerType::exe, InstallerType::zip}));
}

TEST(InstallerTypeTest, MissingTextsAndServiceFailuresPassToTheCaller) {
    Arm64Answer intel(false);
    const QVPubspec noName = QVPubspec::fromString("version: 1.0.0\ndescription: d\n");
    // zip needs the name and dmg does not; dmg needs the description and deb does not.
    EXPECT_THROW(noName.getInstallerFile(InstallerType::zip), QVException);
    EXPECT_EQ(noName.getInstallerFile(InstallerType::dmg), "d Installer-1.0.0.dmg"); // needs no name
    const QVPubspec noDescription = QVPubspec::fromString("name: n\nversion: 1.0.0\n");
    EXPECT_THROW(noDescription.getInstallerFile(InstallerType::dmg), QVException);
    EXPECT_EQ(noDescription.getInstallerFile(InstallerType::deb), "n_1.0.0_all.deb");
    // Built from a folder rather than from text, this document has no version; name is set by hand
    // so that only the version is missing.
    QVPubspec noVersion(QStringLiteral("."));
    noVersion.name.value = QStringLiteral("n");
    EXPECT_THROW(noVersion.getInstallerFile(InstallerType::exe), QVException);

    // From here on the query throws. fromPlatform with no argument and any dmg name pass the
    // exception to the caller, while "web" never asks.
    InstallerTypeInfo::setArm64Query([]() -> bool { throw QVException(QStringLiteral("uname missing")); });
    EXPECT_THROW(InstallerTypeInfo::fromPlatform(), QVException);
    EXPECT_THROW(manifest("n", "1.0.0", "d").getInstallerFile(InstallerType::dmg), QVException);
    EXPECT_EQ(InstallerTypeInfo::fromPlatform("web"), InstallerType::zip);
    // Cleared by hand, since no Arm64Answer owns this query.
    InstallerTypeInfo::setArm64Query({});
}

// The release check's own three-line manifest, on each kind of processor.
TEST(InstallerTypeTest, ReleaseCheckManifest) {
    const ReadResult r = readManifest("name: mirvo_pelk_counter\nversion: 0.0.2\ndescription: MIRVO - PELK Counter.\n");
    EXPECT_EQ(r.report, "");
    // Run inside withFakeUname, fromPlatform asks the fake uname and picks dmg64 or dmg. Both give
    // the description-based name, with " (arm64)" added on arm64.
    const auto installer = [&] { return r.document.getInstallerFile(InstallerTypeInfo::fromPlatform()); };
    EXPECT_EQ(withFakeUname("arm64", installer), "MIRVO - PELK Counter Installer (arm64)-0.0.2.dmg");
    EXPECT_EQ(withFakeUname("x86_64", installer), "MIRVO - PELK Counter Installer-0.0.2.dmg");
}

} // namespace
