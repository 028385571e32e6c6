#include "pkg_core/src/utils/logger.h"
#include "pkg_core_ui/src/navigation/navigator_key.h"
#include "pkg_core_ui/src/preferences/qv_preferences.h"
#include "pkg_core_ui/src/utils/platform_util.h"
#include "pkg_core_ui/src/utils/qv_directory_picker.h"
#include "pkg_core_ui/src/vo/qv_log_info.h"

#include "pkg_state_management/src/qv_provider.h"
#include "pkg_state_management/src/read_context.h"

#include <QCoreApplication>
#include <QDialog>
#include <QVBoxLayout>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>

TEST(QVLogInfo, DefaultsAndTextForm) {
    const QVLogInfo a(QStringLiteral("hello"));
    const QVLogInfo b(QString(), true, ErrorSeverity::error);
    EXPECT_EQ(a.severity(), ErrorSeverity::ok);
    EXPECT_FALSE(a.bold());
    EXPECT_NE(a.id(), b.id());
    EXPECT_EQ(a.id().size(), 36);
    EXPECT_EQ(a.time().size(), 23); // yyyy-MM-dd HH:mm:ss.zzz
    EXPECT_EQ(a.toString(), a.time() + QStringLiteral("  hello"));
    EXPECT_EQ(b.toString(), b.time() + QStringLiteral("  "));
    EXPECT_TRUE(b.bold());
}

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    }
    QTemporaryDir dir;
};

TEST_F(PreferencesTest, UnsetKeyGivesNothingAndValuesPersist) {
    EXPECT_EQ(QVPreferences::getString(QStringLiteral("never.set")), std::nullopt);
    QVPreferences::set(QStringLiteral("theme.mode"), QStringLiteral("dark"));
    EXPECT_EQ(QVPreferences::getString(QStringLiteral("theme.mode")), QStringLiteral("dark"));
    // A fresh store object reads the same value back from disk, as after a restart.
    QSettings reread(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("torvak"),
                     QCoreApplication::applicationName().isEmpty() ? QStringLiteral("mirvo_pelk_counter")
                                                                   : QCoreApplication::applicationName());
    EXPECT_EQ(reread.value(QStringLiteral("theme.mode")).toString(), QStringLiteral("dark"));
}

TEST(PlatformUtil, UserThenUsernameThenPercentName) {
    using Env = std::map<std::string, QString>;
    const auto from = [](Env env) {
        return PlatformUtil::usernameFrom([env](const char* var) -> std::optional<QString> {
            const auto it = env.find(var);
            return it == env.end() ? std::nullopt : std::optional(it->second);
        });
    };
    EXPECT_EQ(from({{"USER", "ann"}, {"USERNAME", "bob"}}), QStringLiteral("ann"));
    EXPECT_EQ(from({{"USERNAME", "bob"}}), QStringLiteral("bob"));
    EXPECT_EQ(from({{"%username%", "cat"}}), QStringLiteral("cat"));
    EXPECT_EQ(from({}), std::nullopt);
    EXPECT_EQ(&PlatformUtil::username(), &PlatformUtil::username());
}

class DirectoryPickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        id = Logger::addListener([this](const LogRecord& r) { records.push_back(r); });
    }
    void TearDown() override {
        Logger::removeListener(id);
        QVDirectoryPicker::setDialog({});
    }
    std::vector<LogRecord> records;
    int id = 0;
};

TEST_F(DirectoryPickerTest, ChosenCancelledAndEmpty) {
    QString seenInitial;
    QVDirectoryPicker::setDialog([&](QWidget*, const QString& initial) -> std::optional<QString> {
        seenInitial = initial;
        return QStringLiteral("/jobs/2026-50");
    });
    const auto chosen = QVDirectoryPicker::pick(QStringLiteral("/jobs"));
    EXPECT_EQ(seenInitial, QStringLiteral("/jobs"));
    EXPECT_TRUE(chosen.isNotEmpty());
    EXPECT_EQ(chosen.directory(), QStringLiteral("/jobs/2026-50"));
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front().message, QStringLiteral("QVDirectoryPicker.pick()"));

    QVDirectoryPicker::setDialog([](QWidget*, const QString&) { return std::optional<QString>(); });
    const auto cancelled = QVDirectoryPicker::pick(QStringLiteral("/jobs"));
    EXPECT_TRUE(cancelled.isEmpty());
    EXPECT_FALSE(cancelled.isNotEmpty());
    EXPECT_THROW(cancelled.directory(), std::logic_error);
    EXPECT_TRUE(QVDirectoryPickerResult(QString()).isEmpty());
}

TEST_F(DirectoryPickerTest, DialogFailureIsLoggedAndPassedOn) {
    QVDirectoryPicker::setDialog([](QWidget*, const QString&) -> std::optional<QString> {
        throw std::runtime_error("no portal");
    });
    EXPECT_THROW(QVDirectoryPicker::pick(QStringLiteral("/")), std::runtime_error);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].level, LogLevel::SEVERE);
    EXPECT_EQ(records[1].message, QStringLiteral("QVDirectoryPicker.pick() error: no portal"));
    EXPECT_TRUE(records[1].stackTrace.has_value());
}

TEST(NavigatorKey, ReachesTheProvidersFromItsContextAndFromDialogsOnTheWindow) {
    struct Shared {
        int value = 7;
    };
    auto shared = std::make_shared<Shared>();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* navigator = new QWidget;
    layout->addWidget(new QVProvider<Shared>([&](QWidget*) { return shared; }, false, navigator));
    window.show();
    navigatorKey().attach(navigator);

    EXPECT_EQ(ReadContext::read<Shared>(navigatorKey().currentContext())->value, 7);
    QDialog dialog(&window); // parented above the providers, as message dialogs are
    EXPECT_EQ(ReadContext::read<Shared>(&dialog), shared);

    delete navigator;
    EXPECT_EQ(navigatorKey().currentContext(), nullptr);
    EXPECT_EQ(QVProvider<Shared>::maybeOf(&dialog), nullptr);
}
