/*
 * Tests QVLocaleModel on an AppTree, with or without an application. Records collects every log
 * record for its lifetime and restores the previous root level afterwards. systemIs stands in for
 * the system-locale finder. The cases cover suffix stripping, coercion and notification counts of
 * the setter, dropping a pending notification after deletion, the start-up choice, its failure
 * paths and the list of supported locales.
 */
#include "locale_fixtures.h"

#include "pkg_core/src/utils/logger.h"
#include "pkg_locale/src/qv_locale_model.h"
#include "pkg_state_management/src/qv_microtask.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

struct Records {
    Records() {
        previous = Logger::rootLevel();
        // ALL makes sure the info-level "initlocale" record arrives whatever the level was before.
        Logger::setRootLevel(LogLevel::ALL);
        id = Logger::addListener([this](const LogRecord& r) { list.push_back(r); });
    }
    ~Records() {
        Logger::removeListener(id);
        Logger::setRootLevel(previous);
    }
    bool has(const LogLevel& level, const QString& message) const {
        for (const auto& r : list) {
            // Only records of the logger "QVLocaleModel" match.
            if (r.level == level && r.message == message && r.loggerName == QLatin1String("QVLocaleModel")) return true;
        }
        return false;
    }
    std::vector<LogRecord> list;
    int id;
    LogLevel previous = LogLevel::INFO;
};

// A system-locale finder that records the text as the library would.
QVLocaleModel::SystemLocaleFinder systemIs(const QString& raw) {
    return [raw] {
        // The canonical form becomes the system locale, so the fallback in locale() sees the same
        // text the finder returns.
        Intl::setSystemLocale(Intl::canonicalizedLocale(raw));
        return Intl::systemLocale();
    };
}

} // namespace

TEST(QVLocaleModel, NormalizationDropsEncodingAndModifierFirst) {
    // "sr_Latn_RS" is longer than five characters, so it becomes "sr_RS"; "C.UTF-8" is cut at "."
    // to "C".
    const std::pair<const char*, const char*> cases[] = {
        {"en_US", "en_US"},       {"en", "en"},           {"", ""},
        {"en_US.UTF-8", "en_US"}, {"nl_NL.UTF-8", "nl_NL"}, {"nl_NL@euro", "nl_NL"},
        {"de_DE.ISO-8859-15@euro", "de_DE"}, {"sr_Latn_RS", "sr_RS"}, {"C.UTF-8", "C"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(QVLocaleModel::normalizeLocale(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
    }
}

TEST(QVLocaleModel, SetterKeepsToTheTwoLocalesAndNotifiesOnlyOnChange) {
    AppTree tree(false);
    QVLocaleModel model;
    int notes = 0;
    model.addListener([&] { ++notes; });

    // First setting notifies although it equals the system locale: no default was set yet.
    EXPECT_EQ(model.locale(), QStringLiteral("en_US"));
    model.setLocale(QStringLiteral("en_US"));
    EXPECT_EQ(notes, 1);
    drainMicrotasks();
    EXPECT_EQ(notes, 2); // once more when the locale data is there

    // The default already equals "en_US", so setLocale returns early and nothing is notified, even
    // after draining.
    model.setLocale(QStringLiteral("en_US"));
    drainMicrotasks();
    EXPECT_EQ(notes, 2);

    for (const char* other : {"de_DE", ""}) {
        // Resetting to "en_US" each round makes the coerced "nl_NL" a real change.
        model.setLocale(QStringLiteral("en_US"));
        model.setLocale(QString::fromLatin1(other));
        EXPECT_EQ(model.locale(), QStringLiteral("nl_NL")) << other;
    }
    EXPECT_EQ(QLocale().name(), QStringLiteral("nl_NL")); // formatting follows
    EXPECT_EQ(model.language(), QStringLiteral("nl"));
    EXPECT_EQ(model.country(), QStringLiteral("NL"));
    EXPECT_EQ(model.localeObject(), QLocale(QStringLiteral("nl_NL")));
}

TEST(QVLocaleModel, PendingNotificationOfADisposedOrDeletedModelIsDropped) {
    AppTree tree(false);
    int notes = 0;
    {
        QVLocaleModel model;
        model.addListener([&] { ++notes; });
        // Notifies once synchronously; the model is destroyed at the block's end, before its
        // microtask runs, so the count stays 1.
        model.setLocale(QStringLiteral("nl_NL"));
    }
    drainMicrotasks();
    EXPECT_EQ(notes, 1);
}

TEST(QVLocaleModel, StartUpChoice) {
    struct Case {
        const char* stored; // nullptr: no application object
        const char* system;
        const char* expected;
    };
    // "de_DE" stored goes through setLocale and is coerced to Dutch. Without an application the
    // system "en_US" passes the check, so no default is set and initLocale sets Dutch.
    const Case cases[] = {
        {"en_US", "nl_NL", "en_US"},        // the stored choice wins
        {"nl_NL", "en_US", "nl_NL"},
        {"", "en_US", "en_US"},             // nothing stored: the system's
        {"", "fr_FR", "nl_NL"},
        {"", "en_US.UTF-8", "en_US"},       // encoding suffixes no longer force Dutch
        {"", "nl_NL.UTF-8", "nl_NL"},
        {"", "en_US@euro", "en_US"},
        {"", "en-us", "en_US"},
        {"de_DE", "en_US", "nl_NL"},        // a stored text that is no choice
        {nullptr, "en_US", "nl_NL"},        // no application: no default was set, so Dutch
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored ? c.stored : "(no app)") + " / " + c.system);
        AppTree tree(c.stored != nullptr);
        // An empty stored text leaves the cookie unset; the fake then returns "", which sends the
        // model to the system locale.
        if (c.stored && *c.stored) tree.app->cookies[QStringLiteral("userlocale")] = QString::fromLatin1(c.stored);
        QVLocaleModel model(systemIs(QString::fromLatin1(c.system)));
        int notes = 0;
        model.addListener([&] { ++notes; });
        Records records;
        model.initLocale();
        EXPECT_EQ(model.locale(), QString::fromLatin1(c.expected));
        // At least one notification, because setLocale paths add notifications beyond the one in
        // initLocale.
        EXPECT_GE(notes, 1);
        EXPECT_TRUE(records.has(LogLevel::INFO, QStringLiteral("initlocale")));
        // Skipped without an application: "Locale:  " is then logged with "en_US", before
        // initLocale sets Dutch.
        if (c.stored) { EXPECT_TRUE(records.has(LogLevel::INFO, QStringLiteral("Locale:  ") + QString::fromLatin1(c.expected))); }
        EXPECT_EQ(tree.app->writes, 0); // start-up reads, never writes
    }
}

TEST(QVLocaleModel, UnreadableCookieOrFailedDetectionEndsDutch) {
    {
        AppTree tree;
        // The read fails, so stored stays empty; the fallback system locale "en_GB" is not
        // allowed, and setLocale picks Dutch.
        tree.app->failReads = true;
        QVLocaleModel model(systemIs(QStringLiteral("en_GB")));
        Records records;
        model.initLocale();
        EXPECT_TRUE(records.has(LogLevel::SEVERE, QStringLiteral("NO COOKIE")));
        EXPECT_EQ(model.locale(), QStringLiteral("nl_NL"));
    }
    {
        AppTree tree;
        // The finder throws before ON_LocaleFound runs; its message is logged at info level, and
        // with no default set, initLocale sets Dutch.
        QVLocaleModel model([]() -> QString { throw std::runtime_error("no locale here"); });
        Records records;
        model.initLocale();
        EXPECT_TRUE(records.has(LogLevel::INFO, QStringLiteral("no locale here")));
        EXPECT_EQ(model.locale(), QStringLiteral("nl_NL"));
    }
}

TEST(QVLocaleModel, SupportedLocalesAreDutchThenEnglish) {
    const auto infos = QVLocaleModel::locales();
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos[0].locale(), QStringLiteral("nl_NL"));
    EXPECT_EQ(infos[1].locale(), QStringLiteral("en_US"));
    const auto supported = QVLocaleModel::supportedLocales();
    // toLocale of "nl_NL" must equal the locale built from the language and country enums.
    EXPECT_EQ(supported[0], QLocale(QLocale::Dutch, QLocale::Netherlands));
    EXPECT_EQ(supported[1], QLocale(QLocale::English, QLocale::UnitedStates));
}
