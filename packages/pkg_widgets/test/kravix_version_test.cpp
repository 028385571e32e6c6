/*
 * Checks QVKravixVersion, which waits kDelay on hand-driven timers and then runs a QVReleaseCheck
 * against a registry. When a newer version exists, it shows a blinking "Download" link that opens
 * the registry's package page. The fixture injects the environment: its timer factory and a
 * function that builds the check settings from the build record, pointing at the fake registry
 * unless base is set. A successful run makes three requests, ending with a PUT of the version
 * record. The environment and the URL opener are global and must be cleared after each test.
 */
#include "pkg_widgets/src/common/qv_kravix_version.h"

#include "fake_registry.h"
#include "pkg_pubspec/src/enums/installer_type.h"
#include "pkg_pubspec/src/qv_pubspec.h"
#include "pkg_state_management/src/qv_provider.h"
#include "pkg_state_management/test/captured_errors.h"
#include "pkg_widgets/src/common/qv_kravix_page.h"
#include "pkg_widgets/src/common/qv_tap_area.h"
#include "pkg_widgets/src/common/qv_tooltip.h"
#include "pkg_widgets/src/common/qv_text.h"
#include "pkg_widgets/src/third_party/blinking_text/blink_text.h"
#include "pkg_widgets/src/common/qv_url_launcher.h"
#include "testing/broken_links.h"
#include "testing/own_process.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

class KravixVersionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Keeps a proxy named in the environment from sitting between the check and the local fake
        // registry.
        qunsetenv("http_proxy");
        // The settings function runs when a check starts and reads base then, so a test can set
        // base before advancing the timers.
        QVKravixVersion::setEnvironment({timers.factory(), [this](const QVBuildVersion& record) {
                                             QVReleaseCheck::Settings s;
                                             s.base = base.isEmpty() ? registry.base() : base;
                                             s.buildVersion = record;
                                             s.user = QStringLiteral("anna");
                                             s.host = QStringLiteral("mac");
                                             s.operatingSystem = QStringLiteral("macos");
                                             s.installerFile = [](const QVPubspec&) { return QStringLiteral("x.dmg"); };
                                             return s;
                                         }});
        // The package lookup names 0.0.2 as latest and its installer exists, which is what makes
        // the link read "Download 0.0.2".
        registry.on(QStringLiteral("GET /api/packages/p"),
                    {200, R"({"latest":{"pubspec":{"name":"p","version":"0.0.2","description":"P"}}})"});
        registry.on(QStringLiteral("GET /api/installers/p/versions/0.0.2/x.dmg"), {200, "{}"});
    }
    // Clears the environment, whose timer factory belongs to this fixture and must not be used
    // once it is gone.
    void TearDown() override { QVKravixVersion::setEnvironment({}); }

    // Puts the element under a provider that supplies a build record of package "p" at version
    // 0.0.1. ensurePolished() lets the element find the record before the timers are advanced.
    std::unique_ptr<QVProvider<QVBuildVersion>> placed(QVKravixVersion* element) {
        auto provider = std::make_unique<QVProvider<QVBuildVersion>>(
            [](QWidget*) {
                auto r = std::make_shared<QVBuildVersion>();
                r->name = QStringLiteral("p");
                r->versionText = QStringLiteral("Version 0.0.1");
                return r;
            },
            false, element);
        provider->ensurePolished();
        return provider;
    }

    // The registry's address as the deployment gives it; empty: the fake's own.
    QString base;
    ManualTimers timers;
    FakeRegistry registry;
};

// At 4999 ms nothing has been asked and no link exists; one more millisecond reaches the delay.
// The short qWait gives sockets time to deliver a request if one had been sent. The click must
// open the package page on the registry base.
TEST_F(KravixVersionTest, ShowsTheDownloadLinkFiveSecondsAfterPlacing) {
    auto* element = new QVKravixVersion;
    auto provider = placed(element);
    timers.advance(4999ms);
    QTest::qWait(20);
    EXPECT_TRUE(registry.received.isEmpty());
    EXPECT_EQ(element->findChild<BlinkText*>(), nullptr);

    timers.advance(1ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return registry.received.size() == 3; }, 5000));
    EXPECT_EQ(registry.received.last(), QStringLiteral("PUT /api/record/p/0.0.1/anna/mac/macos"));
    auto* blink = element->findChild<BlinkText*>();
    ASSERT_NE(blink, nullptr);
    EXPECT_EQ(element->downloadText(), QStringLiteral("Download 0.0.2"));
    EXPECT_EQ(element->findChild<QVText*>(QStringLiteral("bullet"))->text(), QStringLiteral(" \u2022 "));
    auto* link = element->findChild<QVTapArea*>(QStringLiteral("downloadLink"));

    std::vector<QUrl> opened;
    QVUrlLauncher::setOpener([&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    QTest::mouseClick(link, Qt::LeftButton);
    // Reset before the expectations, because the opener captures a local vector.
    QVUrlLauncher::setOpener({});
    EXPECT_EQ(opened, std::vector<QUrl>({QUrl(registry.base() + "/packages/p")}));
}

// A deployment may give its registry with a user name and password: they
// serve the requests, but never reach the browser.
TEST_F(KravixVersionTest, TheDownloadLinkOpensWithoutUserNameOrPassword) {
    // Puts a user name and password into the registry base. The page opened on click must be the
    // plain base without them.
    base = registry.base().replace(QStringLiteral("://"), QStringLiteral("://deploy:S3cretPw@"));
    auto* element = new QVKravixVersion;
    auto provider = placed(element);
    timers.advance(5s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return registry.received.size() == 3; }, 5000));
    auto* link = element->findChild<QVTapArea*>(QStringLiteral("downloadLink"));
    ASSERT_NE(link, nullptr);

    QStringList opened;
    QVUrlLauncher::setOpener([&](const QUrl& url) {
        opened << url.toString();
        return true;
    });
    QTest::mouseClick(link, Qt::LeftButton);
    QVUrlLauncher::setOpener({});
    EXPECT_EQ(opened, QStringList{registry.base() + QStringLiteral("/packages/p")});
}

// Deleting the element within the delay must stop the check: no request even ten seconds later.
TEST_F(KravixVersionTest, RemovedWithinFiveSecondsSendsNothing) {
    auto* element = new QVKravixVersion;
    auto provider = placed(element);
    timers.advance(3s);
    delete element;
    timers.advance(10s);
    QTest::qWait(50);
    EXPECT_TRUE(registry.received.isEmpty());
}

// The package lookup never answers, so the check is still in progress when the element is deleted.
// Only that first request may arrive; the installer lookup and the PUT must never follow.
TEST_F(KravixVersionTest, RemovedDuringTheCheckDropsIt) {
    auto* element = new QVKravixVersion;
    auto provider = placed(element);
    registry.on(QStringLiteral("GET /api/packages/p"), {200, {}, true}); // the answer never comes
    timers.advance(5s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !registry.received.isEmpty(); }, 5000));
    delete element;
    QTest::qWait(100);
    EXPECT_EQ(registry.received, QStringList({QStringLiteral("GET /api/packages/p")}));
}

// The settings file went bad, or became a link that leads nowhere, before
// the registry's address was first read: the release check, and the registry
// icon's hint and click, fail quietly as when the registry does not answer.
// No registry is asked, not the one a file further up names; no page opens;
// nothing reaches the error hook.
TEST(RegistryWithABadSettingsFile, CheckAndIconFailQuietly) {
    // The address is kept once read on a thread.
    if (!inProcessOfItsOwn()) return;
    // A settings file one folder above the working folder names the fake registry as PUBLISH_TO.
    // The registry's empty request list shows that file is not used as a fallback.
    FakeRegistry registry;
    QTemporaryDir top;
    {
        QFile above(top.filePath(QStringLiteral("torvak_qv.env")));
        ASSERT_TRUE(above.open(QIODevice::WriteOnly));
        above.write("PUBLISH_TO=" + registry.base().toUtf8() + "\n");
    }
    ASSERT_TRUE(QDir(top.path()).mkdir(QStringLiteral("work")));
    const QString work = top.filePath(QStringLiteral("work"));
    // encodeName gives the local 8-bit form of the path that the BrokenLinks helpers take.
    const QByteArray file = QFile::encodeName(work + QStringLiteral("/torvak_qv.env"));
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work));
    ManualTimers timers;
    // No settings function, so the check reads the program's own settings from the working folder.
    QVKravixVersion::setEnvironment({timers.factory(), {}}); // the program's own settings
    QStringList opened;
    QVUrlLauncher::setOpener([&](const QUrl& url) {
        opened << url.toString();
        return true;
    });
    // A null shared_ptr with a deleter acts as a scope guard. It runs on every exit, including the
    // return of a failed ASSERT, and restores the environment, the opener and the current folder.
    const std::shared_ptr<void> back(nullptr, [&](void*) {
        QVKravixVersion::setEnvironment({});
        QVUrlLauncher::setOpener({});
        QDir::setCurrent(previous);
    });
    // Collects whatever reaches the error hook across all cases; it must stay empty.
    CapturedErrors errors;

    const struct {
        const char* name;
        std::function<bool()> make;
    } cases[] = {
        {"NUL byte",
         [&] {
             // QByteArrayLiteral keeps the whole literal, so the written file holds a NUL byte
             // with more text after it.
             QFile f(QFile::decodeName(file));
             return f.open(QIODevice::WriteOnly) &&
                    f.write(QByteArrayLiteral("PUBLISH_TO=https://registry.example\0S3cret\n")) > 0;
         }},
        {"link to a share that is not mounted", [&] { return BrokenLinks::toUnmountedShare(file); }},
        {"loop of links", [&] { return BrokenLinks::loop(file); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.make());
        // A fresh row per case: the registry icon beside the version element, under a provider
        // with an empty build record.
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        auto* icon = new QVKravixPage;
        auto* version = new QVKravixVersion;
        layout->addWidget(icon);
        layout->addWidget(version);
        // The icon's hint timer runs on the same hand-driven clock, so advancing kDelay also moves
        // the hover delay.
        icon->tooltip()->setTimerFactory(timers.factory());
        auto provider = std::make_unique<QVProvider<QVBuildVersion>>(
            [](QWidget*) { return std::make_shared<QVBuildVersion>(); }, false, row);
        provider->show();
        // A synthetic Enter event starts the hint as a hover would.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(icon->tooltip(), &enter);
        timers.advance(QVKravixVersion::kDelay);
        // Confirms that a check did start, so an empty result below cannot come from nothing
        // having run.
        ASSERT_NE(version->findChild<QVReleaseCheck*>(), nullptr) << "no check ran";
        // A click on the icon's tap area, which would open the registry page if an address had
        // been read.
        QTest::mouseClick(icon->findChild<QVTapArea*>(), Qt::LeftButton);
        // The check is gone once it has ended, with or without asking.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !version->findChild<QVReleaseCheck*>(); }, 10000));

        // No request, no hint text, no opened page and no download address is the quiet failure
        // expected for every case.
        EXPECT_EQ(registry.received, QStringList());
        EXPECT_EQ(icon->tooltip()->hintText(), QString());
        EXPECT_EQ(opened, QStringList());
        EXPECT_EQ(version->downloadUrl(), std::nullopt);
        // Removes the broken file and clears the records, so the next case starts clean.
        BrokenLinks::remove(file);
        registry.received.clear();
        opened.clear();
    }
    EXPECT_EQ(errors.texts, QStringList());
}

} // namespace
