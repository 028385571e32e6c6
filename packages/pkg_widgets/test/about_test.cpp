/*
 * Checks the about button and its dialog, the licence page, the link to the package page and the
 * build-version line. provide() mounts a widget under a provider of one fixed build record.
 * Without such a provider, the widgets fall back to defaults: a 1970 build with revision 0, and
 * the package name "unknown". Inner widgets are found by object name. The global licence list and
 * URL opener are set inside a test and reset before it ends.
 */
#include "pkg_widgets/src/common/qv_about.h"

#include "pkg_core/src/utils/environment.h"
#include "pkg_state_management/src/qv_provider.h"
#include "pkg_widgets/src/common/qv_build_version_text.h"
#include "pkg_widgets/src/common/qv_kravix_page.h"
#include "pkg_widgets/src/common/qv_licenses.h"
#include "pkg_widgets/src/common/qv_url_launcher.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

// The fixed build record that every provided widget reads.
QVBuildVersion record() {
    QVBuildVersion r;
    r.name = QStringLiteral("mirvo_pelk_counter");
    r.buildText = QStringLiteral("Build 2026-03-26 - 11:13:04");
    r.revisionText = QStringLiteral("Revision 42618");
    r.versionText = QStringLiteral("Version 0.0.1");
    return r;
}

// child under a provider of record, mounted.
std::unique_ptr<QVProvider<QVBuildVersion>> provide(QWidget* child) {
    auto provider = std::make_unique<QVProvider<QVBuildVersion>>(
        [](QWidget*) { return std::make_shared<QVBuildVersion>(record()); }, false, child);
    // Polishes the provider without showing it. The caller must keep the returned provider alive
    // while using the child; each test holds it in a local until the test ends.
    provider->ensurePolished();
    return provider;
}

// Requires a QLabel with that object name under `in`; the result of findChild is used directly.
QString labelText(QWidget* in, const char* name) { return in->findChild<QLabel*>(QLatin1String(name))->text(); }

TEST(About, HoverHintFollowsTheLanguage) {
    QVAbout about(QStringLiteral("MIRVO - PELK Dozivuvur Counter"));
    // The hover hint is read again after each locale change, so switching from en_US to nl_NL
    // turns "About" into "Over".
    about.setLocale(QLocale(QStringLiteral("en_US")));
    EXPECT_EQ(about.toolTip(), QStringLiteral("About MIRVO - PELK Dozivuvur Counter"));
    about.setLocale(QLocale(QStringLiteral("nl_NL")));
    EXPECT_EQ(about.toolTip(), QStringLiteral("Over MIRVO - PELK Dozivuvur Counter"));
}

TEST(About, AboutBoxShowsTheBuildRecord) {
    for (const char* locale : {"en_US", "nl_NL"}) {
        // SCOPED_TRACE adds the locale to any failure message inside this pass.
        SCOPED_TRACE(locale);
        auto* about = new QVAbout(QStringLiteral("MIRVO"));
        auto provider = provide(about);
        about->setLocale(QLocale(QLatin1String(locale)));
        QDialog* box = about->ON_Tap();
        EXPECT_EQ(labelText(box, "name"), QStringLiteral("MIRVO"));
        // The version label joins the build text and the revision text with ", ".
        EXPECT_EQ(labelText(box, "version"), QStringLiteral("Build 2026-03-26 - 11:13:04, Revision 42618"));
        // The legal text carries the year taken from the build text, 2026 here.
        EXPECT_TRUE(labelText(box, "legalese").contains(QStringLiteral("2026")));
        EXPECT_EQ(box->findChild<QLabel*>(QStringLiteral("logo"))->pixmap().width(), 95);
        EXPECT_EQ(box->findChild<QPushButton*>(QStringLiteral("close"))->text(),
                  QLatin1String(locale) == QLatin1String("nl_NL") ? QStringLiteral("Sluiten") : QStringLiteral("Close"));
        box->close();
    }
}

TEST(About, WithoutBuildRecordTheDefaultsAreShown) {
    QVAbout about(QStringLiteral("MIRVO"));
    QDialog* box = about.ON_Tap();
    // With no provider above the widget, the dialog uses a 1970-01-01 build and revision 0, so the
    // legal text shows 1970. buildYear takes the year out of a build text, for example "2026".
    EXPECT_EQ(labelText(box, "version"), QStringLiteral("Build 1970-01-01 - 00:00:00, Revision 0"));
    EXPECT_TRUE(labelText(box, "legalese").contains(QStringLiteral("1970")));
    EXPECT_EQ(QVAbout::buildYear(QStringLiteral("Build 2026-03-26 - 11:13:04")), QStringLiteral("2026"));
}

TEST(About, LicencePageListsTheRegisteredEntries) {
    // Emptied first so only the two entries below are listed.
    QVLicenses::reset();
    QVLicenses::addLicense({{QStringLiteral("MIRVO")}, QStringLiteral("Copyright 2026 Torvak B.V.")});
    // Besides a direct entry, entries can come from a registered function that returns a list.
    QVLicenses::addLicenseSource(
        [] { return std::vector<QVLicenseEntry>{{{QStringLiteral("lucide-static")}, QStringLiteral("ISC License")}}; });
    QVAbout about(QStringLiteral("MIRVO"));
    auto* box = static_cast<QVAboutDialog*>(about.ON_Tap());
    // Clicking this button is what creates the QVLicensePage inside the box.
    box->findChild<QPushButton*>(QStringLiteral("viewLicenses"))->click();
    auto* page = box->findChild<QVLicensePage*>();
    ASSERT_NE(page, nullptr);
    auto* list = page->findChild<QListWidget*>(QStringLiteral("packages"));
    QStringList names;
    for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
    EXPECT_EQ(names.value(0), QStringLiteral("MIRVO")); // the program's own entry first
    EXPECT_TRUE(names.contains(QStringLiteral("lucide-static")));
    // The first row starts selected and its licence text is shown. Selecting another row swaps the
    // text.
    EXPECT_EQ(page->findChild<QTextBrowser*>()->toPlainText(), QStringLiteral("Copyright 2026 Torvak B.V."));
    list->setCurrentRow(int(names.indexOf(QStringLiteral("lucide-static"))));
    EXPECT_EQ(page->findChild<QTextBrowser*>()->toPlainText(), QStringLiteral("ISC License"));
    QVLicenses::reset();
}

TEST(About, RegistryPageOpensThePackagePage) {
    std::vector<QUrl> opened;
    // Opened URLs are recorded instead of launched, and true is returned as the outcome. The
    // opener is put back with {} before the checks, so a failing check cannot leave it in place.
    QVUrlLauncher::setOpener([&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    // Without a provider the link goes to the "unknown" package; under the provider it goes to the
    // record's package name. The hover hint is just the host of the hosted address.
    QVKravixPage lonely;
    lonely.ON_Click();
    auto* page = new QVKravixPage;
    auto provider = provide(page);
    page->ON_Click();
    QVUrlLauncher::setOpener({});
    EXPECT_EQ(opened, std::vector<QUrl>({QUrl(kKravixHostedUrl() + "/packages/unknown"),
                                         QUrl(kKravixHostedUrl() + "/packages/mirvo_pelk_counter")}));
    EXPECT_EQ(lonely.toolTip(), QUrl(kKravixHostedUrl()).host());
}

TEST(About, BuildVersionLine) {
    auto* text = new QVBuildVersionText;
    auto provider = provide(text);
    // The line joins build, revision and version text with a bullet (U+2022).
    EXPECT_EQ(labelText(text, "buildVersion"),
              QStringLiteral("Build 2026-03-26 - 11:13:04 \u2022 Revision 42618 \u2022 Version 0.0.1"));
}

} // namespace
