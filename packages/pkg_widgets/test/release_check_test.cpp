/*
 * Tests QVReleaseCheck against a local fake registry. Each test scripts answers for exact request
 * lines, runs one check until it emits finished, then compares the link text shown and the ordered
 * list of requests the registry received. The fixture points the settings at the registry. It
 * fixes the arm64 query so the installer file name does not depend on the machine. The request
 * sequences asserted below are the package query, then the installer query when a newer version is
 * offered, then the usage record PUT; many outcomes stop before the later steps.
 */
#include "pkg_widgets/src/common/qv_release_check.h"

#include "fake_registry.h"
#include "pkg_pubspec/src/enums/installer_type.h"
#include "pkg_pubspec/src/qv_pubspec.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Package name used in the build version and in every expected request path.
const QString kPackage = QStringLiteral("mirvo_pelk_counter");

// The description is kept because a pubspec without one ends the check before any installer query.
QByteArray packageAnswer(const QString& version) {
    return QStringLiteral(R"({"latest":{"pubspec":{"name":"mirvo_pelk_counter","version":"%1",)"
                          R"("description":"MIRVO Counter."}},"versions":[]})")
        .arg(version)
        .toUtf8();
}

// A package answer whose version sits inside `levels` levels of nesting in
// all (the answer's own three included).
QByteArray nestedVersionAnswer(int levels) {
    // The answer's own three objects count as levels, so the rest are arrays: 65 levels gives 62
    // '[' around the version string.
    const int arrays = levels - 3;
    return R"({"latest":{"pubspec":{"version":)" + QByteArray(arrays, '[') + "\"9.0.0\"" + QByteArray(arrays, ']') +
           "}}}";
}

// Trailing spaces raise the size and keep the JSON valid; paddedTo(answer, kMiB + 1) is exactly
// one byte over the limit.
QByteArray paddedTo(QByteArray json, qsizetype size) {
    json.append(QByteArray(size - json.size(), ' '));
    return json;
}

class ReleaseCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both spellings are cleared so a proxy from the environment cannot take the requests to
        // the local registry.
        qunsetenv("http_proxy");
        qunsetenv("HTTP_PROXY");
        // A fixed false answer makes InstallerTypeInfo::fromPlatform pick the same installer type
        // on every machine; TearDown resets it with an empty function.
        InstallerTypeInfo::setArm64Query([] { return false; });
    }
    void TearDown() override { InstallerTypeInfo::setArm64Query({}); }

    // The running version is passed as "Version X"; the usage record path in record() carries only
    // X.
    QVReleaseCheck::Settings settings(const QString& running = QStringLiteral("0.0.1")) const {
        QVReleaseCheck::Settings s;
        s.base = registry.base();
        s.buildVersion.name = kPackage;
        s.buildVersion.versionText = QStringLiteral("Version ") + running;
        s.user = QStringLiteral("anna");
        s.host = QStringLiteral("studio-3");
        s.operatingSystem = QStringLiteral("macos");
        s.installerFile = [](const QVPubspec& p) { return p.getInstallerFile(InstallerTypeInfo::fromPlatform()); };
        // Well under the 10 s that run() waits, so a request timeout still ends the check in time.
        s.requestTimeout = std::chrono::milliseconds(1500);
        return s;
    }

    // Runs one check to its end; the link text, or "" when none was shown.
    QString run(QVReleaseCheck::Settings s) {
        QVReleaseCheck check(std::move(s));
        QString link;
        // Every link must point at the package page; only its text differs between cases.
        QObject::connect(&check, &QVReleaseCheck::linkReady, [&](const QString& url, const QString& text) {
            EXPECT_EQ(url, registry.base() + "/packages/" + kPackage);
            link = text;
        });
        QSignalSpy finished(&check, &QVReleaseCheck::finished);
        check.start();
        // count() covers a finished emitted during start() itself, where wait() would block for
        // the full 10 s.
        EXPECT_TRUE(finished.count() == 1 || finished.wait(10000));
        // A request sent after finished would reach the registry now and show up in received.
        QTest::qWait(20); // anything sent after the end would arrive now
        return link;
    }

    // Path order is package, running version, user, host, operating system.
    QString record(const QString& running = QStringLiteral("0.0.1")) const {
        return "PUT /api/record/" + kPackage + "/" + running + "/anna/studio-3/macos";
    }

    FakeRegistry registry;
};

const QString kPackageQuery = QStringLiteral("GET /api/packages/mirvo_pelk_counter");
const QString kInstallerQuery =
    QStringLiteral("GET /api/installers/mirvo_pelk_counter/versions/0.0.2/MIRVO%20Counter%20Installer-0.0.2.dmg");

TEST_F(ReleaseCheckTest, InstallerAnswers) {
    struct Case {
        const char* name;
        FakeRegistry::Response installer;
        bool link;
    };
    // A 200 answer needs a JSON object to show the link, while 204 and 201 show it whatever the
    // body; 404 and 500 show none.
    const Case cases[] = {
        {"object", {200, R"({"file":"x"})"}, true},
        {"list", {200, "[1,2]"}, false},
        {"text", {200, "\"yes\""}, false},
        {"no JSON", {200, "<html>"}, false},
        {"404", {404, "{}"}, false},
        {"500", {500, "{}"}, false},
        {"204", {204, ""}, true},
        {"201 not JSON", {201, "created"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        registry.received.clear();
        // Registrations are repeated and received is cleared so each case is checked on its own
        // request list.
        registry.on(kPackageQuery, {200, packageAnswer("0.0.2")});
        registry.on(kInstallerQuery, c.installer);
        registry.on(record(), {200, "{}"});
        EXPECT_EQ(run(settings()), c.link ? QStringLiteral("Download 0.0.2") : QString());
        // The usage record follows the installer query, whatever it answered.
        EXPECT_EQ(registry.received, QStringList({kPackageQuery, kInstallerQuery, record()}));
    }
}

// Beyond the limits (1 MiB, JSON nested 64 levels) an answer is a failed
// check like any other: silent, without usage record, never a crash.
TEST_F(ReleaseCheckTest, PackageAnswers) {
    constexpr qsizetype kMiB = 1024 * 1024;
    // 50 MiB of version text is far past the 1 MiB limit, so the body must be refused, not parsed.
    const QByteArray hugeVersion = R"({"latest":{"pubspec":{"version":"9.0.0-)" + QByteArray(50 * kMiB, 'a') + "\"}}}";
    struct Case {
        const char* name;
        FakeRegistry::Response package;
        bool usageRecord;
    };
    // A usage record follows answers that were understood but offered nothing newer, and 201 or
    // 204; transport errors, unreadable JSON and answers over the limits end the check without
    // one.
    const Case cases[] = {
        {"same version", {200, packageAnswer("0.0.1")}, true},
        {"older version", {200, packageAnswer("0.0.0")}, true},
        {"no latest", {200, R"({"name":"x"})"}, true},
        {"latest without pubspec", {200, R"({"latest":{}})"}, true},
        {"not an object", {200, "[1]"}, true},
        {"201", {201, packageAnswer("9.0.0")}, true},
        {"204", {204, ""}, true},
        {"404", {404, "{}"}, false},
        {"500", {500, "{}"}, false},
        {"no JSON", {200, "Welcome!"}, false},
        {"latest not an object", {200, R"({"latest":"9.0.0"})"}, false},
        {"no semantic version", {200, packageAnswer("nine")}, false},
        {"version of 100,000 characters", {200, packageAnswer("9.0.0-" + QString(99994, u'a'))}, false},
        {"version of 65 characters", {200, packageAnswer("9.0.0-" + QString(59, u'a'))}, false},
        {"nested 300,000 deep", {200, nestedVersionAnswer(300000)}, false},
        {"nested 65 deep", {200, nestedVersionAnswer(65)}, false},
        {"nested 64 deep", {200, R"({"latest":{"pubspec":{"version":"0.0.1"}},"x":)" + QByteArray(63, '[') + QByteArray(63, ']') + "}"}, true},
        {"50 MiB version", {200, hugeVersion}, false},
        {"50 MiB version, length not announced", {200, hugeVersion, false, true}, false},
        {"1 MiB and a byte, length not announced", {200, paddedTo(packageAnswer("0.0.1"), kMiB + 1), false, true}, false},
        {"exactly 1 MiB", {200, paddedTo(packageAnswer("0.0.1"), kMiB)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        registry.received.clear();
        registry.on(kPackageQuery, c.package);
        registry.on(record(), {200, "{}"});
        EXPECT_EQ(run(settings()), QString());
        // No installer query for any of them.
        EXPECT_EQ(registry.received, c.usageRecord ? QStringList({kPackageQuery, record()}) : QStringList({kPackageQuery}));
    }
}

// "9.0.0-" plus 58 letters is 64 characters, one under the 65-character case rejected above;
// installerFile is replaced so the installer path is simply x.dmg.
TEST_F(ReleaseCheckTest, VersionOfSixtyFourCharactersIsOffered) {
    const QString version = QStringLiteral("9.0.0-") + QString(58, u'a');
    registry.on(kPackageQuery, {200, packageAnswer(version)});
    registry.on("GET /api/installers/mirvo_pelk_counter/versions/" + version + "/x.dmg", {200, "{}"});
    auto s = settings();
    s.installerFile = [](const QVPubspec&) { return QStringLiteral("x.dmg"); };
    EXPECT_EQ(run(s), "Download " + version);
}

// Under semantic version precedence 1.0.0-beta.1 is lower than 1.0.0, so there is no installer
// query, yet the record is sent.
TEST_F(ReleaseCheckTest, PreReleaseOfTheRunningVersionIsNotNewer) {
    registry.on(kPackageQuery, {200, packageAnswer("1.0.0-beta.1")});
    EXPECT_EQ(run(settings("1.0.0")), QString());
    EXPECT_EQ(registry.received, QStringList({kPackageQuery, record("1.0.0")}));
}

// Unlike the answers without a newer version, no usage record is sent here.
TEST_F(ReleaseCheckTest, UnreadableManifestEndsTheCheck) {
    // Without a description no disk-image installer can be named.
    registry.on(kPackageQuery, {200, R"({"latest":{"pubspec":{"name":"p","version":"0.0.2"}}})"});
    EXPECT_EQ(run(settings()), QString());
    EXPECT_EQ(registry.received, QStringList({kPackageQuery}));
}

// Each value must reach the path as one percent-encoded segment: "/", "?", "#" and ".." are
// escaped, and the space in the package name becomes %20.
TEST_F(ReleaseCheckTest, NamesCannotChangeTheRequest) {
    auto s = settings();
    s.user = QStringLiteral("a/b?c#d");
    s.host = QStringLiteral("..");
    s.buildVersion.name = QStringLiteral("my pkg");
    run(s);
    // The registry has no answer for "my pkg", so the check stops after the package query.
    ASSERT_EQ(registry.received.size(), 1); // unknown package: 404
    EXPECT_EQ(registry.received[0], QStringLiteral("GET /api/packages/my%20pkg"));

    registry.received.clear();
    s.buildVersion.name = kPackage;
    registry.on(kPackageQuery, {200, packageAnswer("0.0.1")});
    run(s);
    // value(1) yields an empty string when the record is missing, so the failure is a mismatch
    // rather than an out-of-range access.
    EXPECT_EQ(registry.received.value(1), "PUT /api/record/" + kPackage + "/0.0.1/a%2Fb%3Fc%23d/%2E%2E/macos");

    registry.received.clear();
    // An unset user is sent as "--".
    s.user.reset();
    s.host = QStringLiteral("Anna's Mac");
    run(s);
    EXPECT_EQ(registry.received.value(1), "PUT /api/record/" + kPackage + "/0.0.1/--/Anna%27s%20Mac/macos");
}

// Empty, not a URL, a non-HTTP scheme, and HTTP without a host: none may lead to a request.
TEST_F(ReleaseCheckTest, NoRequestsWithoutUsableRegistryAddress) {
    for (const QString& base : {QString(), QStringLiteral("not an address"), QStringLiteral("ftp://127.0.0.1"),
                                QStringLiteral("http://")}) {
        SCOPED_TRACE(base.toStdString());
        auto s = settings();
        s.base = base;
        EXPECT_EQ(run(s), QString());
    }
    EXPECT_TRUE(registry.received.isEmpty());
}

TEST_F(ReleaseCheckTest, NoServerEndsSilently) {
    auto s = settings();
    // The connection is refused, so the check must finish without anything reaching the registry.
    registry.server.close(); // nobody listens on the port any more
    EXPECT_EQ(run(s), QString());
    EXPECT_TRUE(registry.received.isEmpty());
}

TEST_F(ReleaseCheckTest, ServerThatNeverAnswersIsGivenUp) {
    // The third field makes the registry never answer; the 300 ms timeout then ends the check.
    registry.on(kPackageQuery, {200, {}, true});
    auto s = settings();
    s.requestTimeout = std::chrono::milliseconds(300);
    EXPECT_EQ(run(s), QString());
    EXPECT_EQ(registry.received, QStringList({kPackageQuery}));

    // A hanging installer query still lets the usage record go.
    registry.received.clear();
    registry.on(kPackageQuery, {200, packageAnswer("0.0.2")});
    registry.on(kInstallerQuery, {200, {}, true});
    EXPECT_EQ(run(s), QString());
    EXPECT_EQ(registry.received, QStringList({kPackageQuery, kInstallerQuery, record()}));
}

TEST_F(ReleaseCheckTest, DestroyedCheckSendsNothingMore) {
    registry.on(kPackageQuery, {200, packageAnswer("0.0.1")});
    // Held by unique_ptr so the check can be destroyed while its request is still open.
    auto check = std::make_unique<QVReleaseCheck>(settings());
    bool finished = false;
    QObject::connect(check.get(), &QVReleaseCheck::finished, [&] { finished = true; });
    check->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !registry.received.isEmpty(); }, 5000));
    // Destroying the check must drop the pending answer: no finished signal and no usage record.
    check.reset(); // the answer is on its way
    QTest::qWait(100);
    EXPECT_FALSE(finished);
    EXPECT_EQ(registry.received, QStringList({kPackageQuery}));
}

} // namespace


// An installer answer beyond the limits ends only the installer query.
TEST_F(ReleaseCheckTest, InstallerAnswersBeyondTheLimitsShowNoLink) {
    // 300,000 nested arrays, far past the 64-level limit, inside an installer answer.
    const QByteArray deep = R"({"file":)" + QByteArray(300000, '[') + QByteArray(300000, ']') + "}";
    // The second body is one byte over 1 MiB; either way only the link is lost and the record
    // still goes.
    for (const QByteArray& body : {deep, paddedTo(R"({"file":"x"})", 1024 * 1024 + 1)}) {
        registry.received.clear();
        registry.on(kPackageQuery, {200, packageAnswer("0.0.2")});
        registry.on(kInstallerQuery, {200, body});
        registry.on(record(), {200, "{}"});
        EXPECT_EQ(run(settings()), QString());
        EXPECT_EQ(registry.received, QStringList({kPackageQuery, kInstallerQuery, record()}));
    }
}
