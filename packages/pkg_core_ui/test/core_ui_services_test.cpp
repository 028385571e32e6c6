/*
 * Tests the core UI services. It covers log records and their QVariant round trip, and preferences
 * stored under fixed names. It covers the user-name lookup order and per-thread caching, and the
 * directory picker with both a fake and the real dialog. It also checks that the navigator key
 * reaches providers. The preferences fixture points user-scope settings into a temporary folder in
 * SetUp. The picker fixture collects log records through a listener and restores the native dialog
 * in TearDown.
 */
#include "pkg_core/src/utils/logger.h"
#include "pkg_core_ui/src/navigation/navigator_key.h"
#include "pkg_core_ui/src/preferences/qv_preferences.h"
#include "pkg_core_ui/src/utils/platform_util.h"
#include "pkg_core_ui/src/utils/qv_directory_picker.h"
#include "pkg_core_ui/src/vo/qv_log_info.h"

#include "pkg_state_management/src/qv_provider.h"
#include "pkg_state_management/src/read_context.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QFileDialog>
#include <QVBoxLayout>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <thread>

TEST(QVLogInfo, DefaultsAndTextForm) {
    const QVLogInfo a(QStringLiteral("hello"));
    const QVLogInfo b(QString(), true, ErrorSeverity::error);
    EXPECT_EQ(a.severity(), ErrorSeverity::ok);
    EXPECT_FALSE(a.bold());
    EXPECT_NE(a.id(), b.id());
    // 36 characters is the length of a hyphenated UUID text, and 23 matches the timestamp format
    // in the comment.
    EXPECT_EQ(a.id().size(), 36);
    EXPECT_EQ(a.time().size(), 23); // yyyy-MM-dd HH:mm:ss.zzz
    EXPECT_EQ(a.toString(), a.time() + QStringLiteral("  hello"));
    // An empty text still produces the two separating blanks.
    EXPECT_EQ(b.toString(), b.time() + QStringLiteral("  "));
    EXPECT_TRUE(b.bold());
}

TEST(QVLogInfo, TravelsInAQVariantUnchanged) {
    const QVLogInfo record(QStringLiteral("Pages: 3"), true, ErrorSeverity::warning);
    const QVariant carried = QVariant::fromValue(record);
    ASSERT_TRUE(carried.canConvert<QVLogInfo>());
    const auto back = carried.value<QVLogInfo>();
    EXPECT_EQ(back.id(), record.id());
    EXPECT_EQ(back.time(), record.time());
    EXPECT_EQ(back.text(), record.text());
    EXPECT_EQ(back.severity(), ErrorSeverity::warning);
    EXPECT_TRUE(back.bold());

    // An invalid QVariant yields a default-constructed record, which the default constructor makes
    // possible.
    const auto none = QVariant().value<QVLogInfo>();
    EXPECT_TRUE(none.text().isEmpty());
    EXPECT_EQ(none.severity(), ErrorSeverity::ok);
}

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // QSettings::setPath redirects native user-scope files into the temporary folder, so the
        // store's writes land there.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    }
    QTemporaryDir dir;
};

TEST_F(PreferencesTest, ValuesPersistWhateverTheApplicationIsCalled) {
    // The name is saved here and restored before the assertion, so later tests see the original
    // application name.
    const QString name = QCoreApplication::applicationName();
    EXPECT_EQ(QVPreferences::getString(QStringLiteral("never.set")), std::nullopt);
    QVPreferences::set(QStringLiteral("theme.mode"), QStringLiteral("dark"));

    // A renamed executable or a display name reads the same store back.
    QCoreApplication::setApplicationName(QStringLiteral("renamed-binary"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("MIRVO - PELK Counter"));
    const auto afterRename = QVPreferences::getString(QStringLiteral("theme.mode"));
    QCoreApplication::setApplicationName(name);
    EXPECT_EQ(afterRename, QStringLiteral("dark"));
    // Written to disk under the fixed names, as a restart finds it.
    QSettings reread(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("torvak"),
                     QStringLiteral("mirvo_pelk_counter"));
    EXPECT_EQ(reread.value(QStringLiteral("theme.mode")).toString(), QStringLiteral("dark"));
    // The file sits at organisation/application.conf under the redirected path.
    EXPECT_TRUE(QFile::exists(dir.path() + QStringLiteral("/torvak/mirvo_pelk_counter.conf")));
}

TEST(Preferences, TestsNeverTouchTheUsersRealSettings) {
    QSettings probe(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("torvak"),
                    QStringLiteral("mirvo_pelk_counter"));
    const QString home = QDir::homePath();
    // Probes where a fixed-name store would be written and expects it outside the home directory's
    // .config folder. The failure message prints the actual file name.
    EXPECT_FALSE(probe.fileName().startsWith(home + QStringLiteral("/.config"))) << probe.fileName().toStdString();
}

TEST(PlatformUtil, UserThenUsernameThenPercentName) {
    using Env = std::map<std::string, QString>;
    // Each map is captured by value, so the lookup answers only for the names the map holds.
    const auto from = [](Env env) {
        return PlatformUtil::usernameFrom([env](const char* var) -> std::optional<QString> {
            const auto it = env.find(var);
            return it == env.end() ? std::nullopt : std::optional(it->second);
        });
    };
    // USER wins even when USERNAME is also set, and an empty environment gives nothing.
    EXPECT_EQ(from({{"USER", "ann"}, {"USERNAME", "bob"}}), QStringLiteral("ann"));
    EXPECT_EQ(from({{"USERNAME", "bob"}}), QStringLiteral("bob"));
    EXPECT_EQ(from({{"%username%", "cat"}}), QStringLiteral("cat"));
    EXPECT_EQ(from({}), std::nullopt);
}

TEST(PlatformUtil, UsernameReadsTheProcessEnvironmentOncePerThread) {
    const QByteArray saved = qgetenv("USER");
    // A fresh thread guarantees that no earlier call has cached a name for it.
    const auto onNewThread = [] {
        std::optional<QString> first, second;
        std::thread t([&] {
            first = PlatformUtil::username();
            qputenv("USER", "changed-later");
            // USER changed after the first call on the same thread must not change the answer.
            second = PlatformUtil::username();
        });
        t.join();
        return std::pair(first, second);
    };
    qputenv("USER", "press-operator");
    const auto [first, second] = onNewThread();
    // isNull tells an absent USER from an empty one, so the variable is put back exactly as it
    // was.
    if (saved.isNull()) qunsetenv("USER");
    else qputenv("USER", saved);
    EXPECT_EQ(first, QStringLiteral("press-operator"));
    EXPECT_EQ(second, QStringLiteral("press-operator"));
}

class DirectoryPickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The listener's id is kept so TearDown can remove it. records[0] is always the info line
        // that pick writes first.
        id = Logger::addListener([this](const LogRecord& r) { records.push_back(r); });
    }
    void TearDown() override {
        Logger::removeListener(id);
        // Restoring the native dialog stops one test's fake from reaching the next.
        QVDirectoryPicker::setDialog({});
    }
    std::vector<LogRecord> records;
    int id = 0;
};

TEST_F(DirectoryPickerTest, AnswersLaterWithTheFolderOrNothing) {
    QString seenInitial;
    QVDirectoryPicker::Answer pending;
    // The fake keeps the answer instead of calling it, like a user who has not answered yet.
    QVDirectoryPicker::setDialog([&](QWidget*, const QString& initial, QVDirectoryPicker::Answer answer) {
        seenInitial = initial;
        pending = std::move(answer);
    });
    QObject caller;
    std::vector<QVDirectoryPickerResult> results;
    const auto collect = [&](const QVDirectoryPickerResult& r) { results.push_back(r); };

    QVDirectoryPicker::pick(QStringLiteral("/jobs"), &caller, collect);
    EXPECT_EQ(seenInitial, QStringLiteral("/jobs"));
    EXPECT_TRUE(results.empty()) << "returns before the user answers";
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front().message, QStringLiteral("QVDirectoryPicker.pick()"));
    // Calling the stored answer plays the user's choice, and the result arrives only now.
    pending(QStringLiteral("/jobs/2026-50"));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].directory(), QStringLiteral("/jobs/2026-50"));

    // The second pick replaces the stored answer with a new one, which is then cancelled.
    QVDirectoryPicker::pick(QStringLiteral("/jobs"), &caller, collect);
    pending(std::nullopt);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[1].isEmpty());
    EXPECT_FALSE(results[1].isNotEmpty());
    EXPECT_THROW(results[1].directory(), std::logic_error);
    // A present but empty path counts as empty.
    EXPECT_TRUE(QVDirectoryPickerResult(QString()).isEmpty());
}

TEST_F(DirectoryPickerTest, ACallerGoneBeforeTheAnswerIsNeverResumed) {
    QVDirectoryPicker::Answer pending;
    QVDirectoryPicker::setDialog([&](QWidget*, const QString&, QVDirectoryPicker::Answer a) { pending = std::move(a); });
    int resumed = 0;
    auto* selector = new QObject;
    QVDirectoryPicker::pick(QStringLiteral("/"), selector, [&](const QVDirectoryPickerResult&) { ++resumed; });
    // Deleting the caller clears the picker's QPointer guard, so the later answer is dropped.
    delete selector;
    pending(QStringLiteral("/tmp"));
    EXPECT_EQ(resumed, 0);
}

TEST_F(DirectoryPickerTest, TheRealDialogOpensWithoutBlockingAndAnswersOnAccept) {
    QTemporaryDir folder;
    QWidget window;
    window.show();
    std::vector<QVDirectoryPickerResult> results;
    QVDirectoryPicker::pick(folder.path(), &window, [&](const QVDirectoryPickerResult& r) { results.push_back(r); },
                            &window);
    // The dialog is found as a child because nativeDialog reparents it onto the window.
    auto* dialog = window.findChild<QFileDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(results.empty());
    dialog->selectFile(folder.path());
    // Accepting emits finished, so the result is already there when the call returns.
    QMetaObject::invokeMethod(dialog, "accept");
    ASSERT_EQ(results.size(), 1u);
    // Canonical paths are compared because the dialog may spell the same folder differently.
    EXPECT_EQ(QDir(results[0].directory()).canonicalPath(), QDir(folder.path()).canonicalPath());
}

// The window's look reaches the dialog, a window of its own, and follows a
// change of theme while it is open.
TEST_F(DirectoryPickerTest, TheRealDialogWearsTheWindowsPalette) {
    const auto look = [](const char* window, const char* base, const char* text) {
        QPalette p;
        p.setColor(QPalette::Window, QColor(window));
        p.setColor(QPalette::Base, QColor(base));
        p.setColor(QPalette::Text, QColor(text));
        p.setColor(QPalette::WindowText, QColor(text));
        return p;
    };
    const QPalette dark = look("#141218", "#211F26", "#E6E0E9");
    const QPalette light = look("#FEF7FF", "#FFFBFE", "#1D1B20");
    QTemporaryDir folder;
    // Runs twice, starting dark and then light, and switches to the other palette while the dialog
    // is open.
    for (const QPalette& first : {dark, light}) {
        // Comparing addresses picks whichever palette is not the first one.
        const QPalette& second = &first == &dark ? light : dark;
        QWidget window;
        window.setPalette(first);
        window.show();
        QVDirectoryPicker::pick(folder.path(), &window, [](const QVDirectoryPickerResult&) {}, &window);
        auto* dialog = window.findChild<QFileDialog*>();
        ASSERT_NE(dialog, nullptr);
        auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
        ASSERT_NE(list, nullptr);
        for (const QPalette& now : {first, second}) {
            window.setPalette(now);
            // processEvents lets the palette change reach the open dialog.
            QCoreApplication::processEvents();
            const QColor background = now.color(QPalette::Window);
            EXPECT_EQ(dialog->palette().color(QPalette::Window), background);
            EXPECT_EQ(list->palette().color(QPalette::Base), now.color(QPalette::Base));
            // Grabbing a pixel checks the painted colour as well as the palette property.
            EXPECT_EQ(dialog->grab().toImage().pixelColor(1, 1), background) << background.name().toStdString();
        }
        // Rejecting closes the dialog, and WA_DeleteOnClose deletes it.
        dialog->reject();
    }
}

TEST_F(DirectoryPickerTest, DialogFailureIsLoggedAndPassedOn) {
    // A std::runtime_error takes the std::exception branch of pick, which gets its stack trace
    // from currentStackTrace.
    QVDirectoryPicker::setDialog([](QWidget*, const QString&, QVDirectoryPicker::Answer) {
        throw std::runtime_error("no portal");
    });
    QObject caller;
    EXPECT_THROW(QVDirectoryPicker::pick(QStringLiteral("/"), &caller, [](const QVDirectoryPickerResult&) {}),
                 std::runtime_error);
    // Two records: pick's info line, then the SEVERE line with the error text appended.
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
    // Attaching after the tree is built makes the navigator both the key's context and the
    // provider root.
    navigatorKey().attach(navigator);

    EXPECT_EQ(ReadContext::read<Shared>(navigatorKey().currentContext())->value, 7);
    QDialog dialog(&window); // parented above the providers, as message dialogs are
    // The dialog is parented to the window, above the provider, so it can only find the provider
    // through the root set by attach.
    EXPECT_EQ(ReadContext::read<Shared>(&dialog), shared);

    // The QPointer clears when the navigator is deleted. The provider still lives in the window,
    // but with the root gone the dialog no longer reaches it.
    delete navigator;
    EXPECT_EQ(navigatorKey().currentContext(), nullptr);
    EXPECT_EQ(QVProvider<Shared>::maybeOf(&dialog), nullptr);
}
