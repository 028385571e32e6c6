// Grabs the about box, the footer with its download link and the failure
// window to PNGs under screenshots/ in the working folder, to be looked at.
#include "fake_registry.h"
#include "pkg_state_management/src/qv_provider.h"
#include "pkg_themes/src/base/theme.h"
#include "pkg_themes/src/themes/theme_mirvo.h"
#include "pkg_widgets/src/application/qv_failed_application.h"
#include "pkg_widgets/src/common/qv_about.h"
#include "pkg_widgets/src/third_party/blinking_text/blink_text.h"
#include "pkg_widgets/src/common/qv_build_version_text.h"
#include "pkg_widgets/src/common/qv_kravix_page.h"
#include "pkg_widgets/src/common/qv_kravix_version.h"
#include "pkg_widgets/src/common/qv_licenses.h"
#include "pkg_widgets/src/input/qv_single_directory_selector.h"
#include "pkg_core_ui/src/interfaces/i_application.h"

#include <QDir>
#include <QHBoxLayout>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Makes the screenshot folder if needed, then waits 30 ms so queued layout work runs before
// adjustSize fits the widget to its size hint. Without that wait the grab could keep a stale size.
// ".png" is appended to the name, and a failed write is reported through EXPECT_TRUE without
// stopping the test.
void save(QWidget* w, const QString& name) {
    QDir().mkpath(QStringLiteral(MIRVO_SCREENSHOT_DIR));
    QTest::qWait(30); // pending layout requests
    w->adjustSize();
    EXPECT_TRUE(w->grab().save(QStringLiteral(MIRVO_SCREENSHOT_DIR "/") + name + QStringLiteral(".png")));
}

// An IApplication whose cookie store keeps nothing: getCookie returns a default QString and
// setCookie drops its value, so widgets under the provider read no saved state.
struct NoCookies : IApplication {
    QString getCookie(const QString&) override { return {}; }
    void setCookie(const QString&, const QString&) override {}
};

TEST(AboutScreenshots, FooterAboutBoxAndFailureWindow) {
    FakeRegistry registry;
    registry.on(QStringLiteral("GET /api/packages/mirvo_pelk_counter"),
                {200, R"({"latest":{"pubspec":{"name":"mirvo_pelk_counter","version":"0.0.2","description":"M"}}})"});
    // The installer route combines the package name, the version 0.0.2 and the file name that
    // installerFile below always returns.
    registry.on(QStringLiteral("GET /api/installers/mirvo_pelk_counter/versions/0.0.2/x.dmg"), {200, "{}"});
    // These timers are moved forward by the test itself through advance, not by wall-clock time.
    // Their factory goes to QVKravixVersion, so the check's waiting is driven by
    // timers.advance(5s) further down.
    ManualTimers timers;
    // The environment pairs the timer factory with a function that turns the provided build record
    // into release-check settings. The settings point at the fake registry and fix the host and
    // operating system, so the outcome does not depend on the machine running the test.
    QVKravixVersion::setEnvironment({timers.factory(), [&](const QVBuildVersion& record) {
                                         QVReleaseCheck::Settings s;
                                         s.base = registry.base();
                                         s.buildVersion = record;
                                         s.host = QStringLiteral("mac");
                                         s.operatingSystem = QStringLiteral("macos");
                                         // The pubspec is ignored and the name always matches the
                                         // route stubbed above.
                                         s.installerFile = [](const QVPubspec&) { return QStringLiteral("x.dmg"); };
                                         return s;
                                     }});
    // The global licence list is emptied first, so entries left by other tests do not appear in
    // the pictures. It is emptied again after the loops.
    QVLicenses::reset();
    QVLicenses::addLicense({{QStringLiteral("MIRVO - PELK Dozivuvur Counter")},
                            QStringLiteral("Copyright \u00A9 2026 Torvak B.V. All rights reserved.")});

    // Four passes: light and dark, each in English and Dutch. For example, dark with nl_NL gives
    // the suffix "_dark_nl_NL" and the file footer_dark_nl_NL.png.
    for (const bool dark : {false, true}) {
        for (const char* locale : {"en_US", "nl_NL"}) {
            const QString suffix = QString::fromLatin1(dark ? "_dark_" : "_light_") + QLatin1String(locale);
            auto* root = new QWidget;
            auto* row = new QHBoxLayout(root);
            row->addWidget(new QVAbout(QStringLiteral("MIRVO - PELK Dozivuvur Counter")));
            row->addWidget(new QVKravixPage);
            auto* line = new QVBuildVersionText;
            row->addWidget(line);
            row->addStretch(1);
            // The directory selector sits above the footer row inside the same column, so it shows
            // up in the footer shot.
            auto* selector = new QVSingleDirectorySelector(false, QStringLiteral("Production folder"),
                                                           QStringLiteral("Select the production folder"),
                                                           QStringLiteral("k"), {});
            auto* column = new QWidget;
            auto* columnLayout = new QVBoxLayout(column);
            columnLayout->addWidget(selector);
            columnLayout->addWidget(root);
            // Two nested providers: the outer one supplies the cookie-less application and the
            // inner one a fixed build record. The column is handed to the inner provider, so the
            // widgets in it have both above them.
            QVProvider<IApplication> app([](QWidget*) { return std::make_shared<NoCookies>(); }, false,
                                         new QVProvider<QVBuildVersion>(
                                             [](QWidget*) {
                                                 auto r = std::make_shared<QVBuildVersion>();
                                                 r->name = QStringLiteral("mirvo_pelk_counter");
                                                 r->buildText = QStringLiteral("Build 2026-03-26 - 11:13:04");
                                                 r->revisionText = QStringLiteral("Revision 42618");
                                                 r->versionText = QStringLiteral("Version 0.0.1");
                                                 return r;
                                             },
                                             false, column));
            // Locale and theme are set on the outer provider after the tree is built. Children
            // that set no locale of their own take it from their parent, so every text inside
            // follows it.
            app.setLocale(QLocale(QLatin1String(locale)));
            const auto& theme = ThemeMIRVO::instance();
            Theme::apply(&app, dark ? theme.dark() : theme.light());
            app.resize(900, 120);
            app.show();
            // Advancing 5 s fires whatever the release check scheduled on the manual timers. The
            // reply still arrives through the event loop, so qWaitFor polls for up to 5000 ms. The
            // ASSERT stops the pass if the blinking link never shows.
            timers.advance(5s);
            ASSERT_TRUE(QTest::qWaitFor([&] { return line->findChild<BlinkText*>() != nullptr; }, 5000));
            save(&app, QStringLiteral("footer") + suffix);

            // ON_Tap opens the about dialog of the QVAbout added to the row and returns it.
            QDialog* box = root->findChild<QVAbout*>()->ON_Tap();
            save(box, QStringLiteral("about") + suffix);
            // The cast relies on the dialog returned by ON_Tap being a QVAboutDialog.
            QDialog* licenses = static_cast<QVAboutDialog*>(box)->showLicenses();
            save(licenses, QStringLiteral("licenses") + suffix);
            // The licence page is closed before the about box it came from.
            licenses->close();
            box->close();
            // Recorded requests are dropped, so each pass starts with an empty log.
            registry.received.clear();
        }
    }
    // Clears the release-check environment and the licences, so later tests in the same process
    // see neither.
    QVKravixVersion::setEnvironment({});
    QVLicenses::reset();

    // The message carries a bold tag around the words "not bold", so the picture shows whether the
    // message is taken as rich text.
    QVFailedApplication failed(
        QStringLiteral("MIRVO - PELK Dozivuvur Counter"),
        QStringLiteral("pdfinfo is not installed. Install Poppler from https://poppler.freedesktop.org.\n\n"
                       "soffice is not installed. Download LibreOffice at www.libreoffice.org/download or ask "
                       "help@torvak.example. <b>not bold</b>"));
    failed.resize(1000, 400);
    failed.show();
    QTest::qWait(30);
    // The grab happens here rather than through save, so no adjustSize runs and the picture keeps
    // the 1000 x 400 size set above. The folder already exists from the earlier save calls.
    EXPECT_TRUE(failed.grab().save(QStringLiteral(MIRVO_SCREENSHOT_DIR "/failed_application.png")));
}

} // namespace
