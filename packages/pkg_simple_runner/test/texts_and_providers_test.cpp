// The shell's text sets, its small shared flags, the queue and the form-state file.
#include "pkg_core/src/exceptions/qv_exception.h"
#include "pkg_core_ui/src/utils/platform_util.h"
#include "pkg_simple_runner/src/l10n/simple_runner_text.h"
#include "pkg_simple_runner/src/providers/busy_provider.h"
#include "pkg_simple_runner/src/providers/form_parameters_provider.h"
#include "pkg_simple_runner/src/providers/my_form_is_valid_provider.h"
#include "pkg_simple_runner/src/providers/queue_provider.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The extra pairs are written after the base map. Validation always passes, so the tests exercise
// only the map and the file writing.
class TestForm : public FormParametersProvider {
public:
    std::vector<std::pair<std::string, QString>> extra;
    nlohmann::ordered_json toJson() const override {
        auto map = FormParametersProvider::toJson();
        // ordered_json keeps insertion order, so "file" from the base map comes before the extras
        // in the written text.
        for (const auto& [key, value] : extra) map[key] = value.toStdString();
        return map;
    }
    bool doValidate(QWidget*) override { return true; }
};

// The listener is attached only while action runs and is removed after it, so the count covers
// only what action triggered.
int countNotifications(ChangeNotifier& n, const std::function<void()>& action) {
    int count = 0;
    const auto id = n.addListener([&] { ++count; });
    action();
    n.removeListener(id);
    return count;
}

QString readAll(const QString& path) {
    QFile f(path);
    // An unreadable file gives an empty string, so an equality check fails instead of stopping the
    // test.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

} // namespace

TEST(SimpleRunnerText, OnlyTheLanguageCounts) {
    struct Case {
        const char* locale;
        bool dutch;
    };
    // Both Dutch regions give the Dutch set and both English regions give the English one; every
    // one of them counts as supported.
    for (const Case c : {Case{"nl_NL", true}, Case{"nl_BE", true}, Case{"en_US", false}, Case{"en_GB", false}}) {
        const auto text = lookupSimpleRunnerText(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(text->isDutch(), c.dutch) << c.locale;
        EXPECT_TRUE(SimpleRunnerText::isSupported(QLocale(QString::fromLatin1(c.locale))));
    }
    EXPECT_EQ(lookupSimpleRunnerText(QLocale(QStringLiteral("nl_BE")))->ready(), QStringLiteral("Klaar"));
    EXPECT_EQ(lookupSimpleRunnerText(QLocale(QStringLiteral("en_US")))->error(), QStringLiteral("Error"));
    const auto nl = lookupSimpleRunnerText(QLocale(QStringLiteral("nl_NL")));
    EXPECT_TRUE(nl->sqlConnectorFailed().startsWith(QStringLiteral("Error: ")));
    EXPECT_TRUE(nl->brewOutdated().contains(QStringLiteral("`brew upgrade`")));
}

TEST(SimpleRunnerText, AnUnsupportedLanguageFailsWithTheLocaleInTheMessage) {
    try {
        lookupSimpleRunnerText(QLocale(QStringLiteral("fr_FR")));
        // This line runs only if the lookup did not throw.
        FAIL() << "no error";
    } catch (const QVException& e) {
        EXPECT_TRUE(e.message().startsWith(
            QStringLiteral("SimpleRunnerText.delegate failed to load unsupported locale \"fr_FR\".")))
            << e.message().toStdString();
    }
    // isSupported answers false without throwing, unlike the lookup.
    EXPECT_FALSE(SimpleRunnerText::isSupported(QLocale(QStringLiteral("de_DE"))));
}

TEST(ShellFlags, SettersNotifyOnlyOnAChange) {
    BusyProvider busy;
    // The provider starts not busy, so setting false is no change and sends nothing. Two trues
    // send one notification, for the first.
    EXPECT_EQ(countNotifications(busy, [&] { busy.setBusy(false); }), 0);
    EXPECT_EQ(countNotifications(busy, [&] {
                  busy.setBusy(true);
                  busy.setBusy(true);
              }),
              1);
    EXPECT_TRUE(busy.isBusy());
    EXPECT_FALSE(busy.isNotBusy());
    MyFormIsValidProvider valid;
    EXPECT_EQ(countNotifications(valid, [&] { valid.setValid(false); }), 0);
    EXPECT_EQ(countNotifications(valid, [&] { valid.setValid(true); }), 1);
}

TEST(QueueProvider, ClearAndRecordsGoOnlyWhereTheyBelong) {
    QueueProvider queue;
    // Clearing an empty queue is no change and sends nothing.
    EXPECT_EQ(countNotifications(queue, [&] { queue.clear(); }), 0);

    auto mine = std::make_shared<TestForm>();
    auto other = std::make_shared<TestForm>();
    EXPECT_NE(mine->id(), other->id());
    // Ids differ between forms and are 36 characters long.
    EXPECT_EQ(mine->id().size(), 36);
    auto item = std::make_shared<QueueItemProvider>(mine);
    queue.add(item);
    const std::vector<QVLogInfo> errors{QVLogInfo(QStringLiteral("e"), true, ErrorSeverity::error)};
    // Errors for a form that has no item in the queue reach no item.
    EXPECT_EQ(countNotifications(*item, [&] { queue.setErrors(*other, errors); }), 0);
    EXPECT_TRUE(item->errors().empty());
    EXPECT_EQ(countNotifications(*item, [&] { queue.setErrors(*mine, errors); }), 1);
    ASSERT_EQ(item->errors().size(), 1u);
    // Same contents again still notifies.
    EXPECT_EQ(countNotifications(*item, [&] { item->setErrors(errors); }), 1);
    EXPECT_EQ(countNotifications(queue, [&] { queue.clear(); }), 1);
    EXPECT_TRUE(queue.isEmpty());
}

TEST(FormParametersProvider, TheBaseMapAloneIsNeverWritten) {
    QTemporaryDir dir;
    TestForm form;
    // Before setFile the base map holds only a null "file".
    EXPECT_EQ(QString::fromStdString(form.toJson().dump()), QStringLiteral("{\"file\":null}"));
    form.setFile(dir.filePath(QStringLiteral("sub/report.md")));
    // With nothing beyond the base map, no file is written and the "sub" folder is not made.
    form.doWriteToGuiJson();
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("sub"))).exists());
}

TEST(FormParametersProvider, WritesTheMapBesideTheReportCreatingItsFolder) {
    QTemporaryDir dir;
    TestForm form;
    form.extra = {{"project", QStringLiteral("/tmp/p")}};
    const QString report = dir.filePath(QStringLiteral("a/b/report.md"));
    form.setFile(report);
    form.doWriteToGuiJson();
    // report.md gives report.gui in the same folder, and the missing a/b folders are created.
    const QString text = readAll(dir.filePath(QStringLiteral("a/b/report.gui")));
    // The text uses two-space indentation, with "file" first and then the extras in order.
    EXPECT_EQ(text, QStringLiteral("{\n  \"file\": \"%1\",\n  \"project\": \"/tmp/p\"\n}").arg(report));
}

TEST(FormParametersProvider, TheUserNameIsHiddenOnlyAsAWholePathComponent) {
    nlohmann::ordered_json map;
    map["file"] = "/Users/kim/jobs/r.md";
    map["a"] = "/Users/kimberly/x";
    map["b"] = "/data/kim/kim/y";
    // "kim" is replaced in "/Users/kim/" but not inside "kimberly".
    const QString text = FormParametersProvider::guiJsonText(map, QStringLiteral("kim"));
    EXPECT_TRUE(text.contains(QStringLiteral("\"/Users/<username>/jobs/r.md\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("\"/Users/kimberly/x\"")));
    // Non-overlapping occurrences, as a plain replace finds them.
    EXPECT_TRUE(text.contains(QStringLiteral("\"/data/<username>/kim/y\""))) << text.toStdString();
    // With no user name the text is the map's plain two-space dump.
    EXPECT_EQ(FormParametersProvider::guiJsonText(map, std::nullopt), QString::fromStdString(map.dump(2)));
}

TEST(FormParametersProvider, AFailedWriteIsAnErrorNotASilentLoss) {
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TestForm form;
    form.extra = {{"x", QStringLiteral("y")}};
    // The report's folder path passes through a regular file, so the folder cannot be made and the
    // write throws.
    form.setFile(dir.filePath(QStringLiteral("blocker/report.md"))); // its folder is a file
    EXPECT_THROW(form.doWriteToGuiJson(), QVException);
}
