/*
 * Tests QVDarkModeModel and QVDarkModeToggleButton against preferences redirected into a temporary
 * folder. The fixture points QSettings' user-scope native path at that folder and counts the
 * model's notifications in notes. showButton hands the fixture's own model to the switch through a
 * QVProvider without giving up ownership. The cases cover load for each stored state, an unknown
 * stored name, two toggles, the icon after a tap, and a store that cannot be written at all.
 */
#include "pkg_core/src/exceptions/qv_exception.h"
#include "pkg_core_ui/src/preferences/qv_preferences.h"
#include "pkg_dark_mode/src/qv_dark_mode_model.h"
#include "pkg_dark_mode/src/qv_dark_mode_toggle_button.h"
#include "pkg_icons/src/widgets/qv_icon.h"
#include "pkg_state_management/src/qv_microtask.h"
#include "pkg_state_management/src/qv_provider.h"
#include "pkg_state_management/test/captured_errors.h"

#include <QAbstractButton>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class DarkModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Redirects user-scope native settings into dir, so reads and writes under "theme.mode"
        // start empty for each test.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        model.addListener([this] { ++notes; });
    }
    static std::optional<QString> stored() { return QVPreferences::getString(QStringLiteral("theme.mode")); }
    static void store(const QString& value) { QVPreferences::set(QStringLiteral("theme.mode"), value); }

    // The switch over the fixture's model, shown in window.
    QVDarkModeToggleButton* showButton(QWidget& window) {
        // The deleter does nothing because model is a fixture member that the fixture itself
        // destroys.
        auto shared = std::shared_ptr<QVDarkModeModel>(&model, [](QVDarkModeModel*) {});
        auto* provider =
            new QVProvider<QVDarkModeModel>([shared](QWidget*) { return shared; }, false, nullptr, {}, &window);
        auto* button = new QVDarkModeToggleButton;
        provider->setChild(button);
        window.show();
        return button;
    }

    QTemporaryDir dir;
    QVDarkModeModel model;
    int notes = 0;
};

} // namespace

TEST_F(DarkModeTest, LoadAppliesWhatIsStored) {
    struct Case {
        std::optional<QString> stored;
        ThemeMode mode;
        std::optional<QString> storedAfter;
        int notes;
    };
    const Case cases[] = {
        {std::nullopt, ThemeMode::light, std::nullopt, 0},                  // nothing stored, nothing written
        {QStringLiteral("dark"), ThemeMode::dark, QStringLiteral("dark"), 1},
        {QStringLiteral("light"), ThemeMode::light, QStringLiteral("light"), 0},
        {QStringLiteral("system"), ThemeMode::dark, QStringLiteral("dark"), 1}, // differs from light: toggles
    };
    // Each case gets a fresh folder and a fresh model, so no case sees a name stored by an earlier
    // one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or(QStringLiteral("(none)")).toStdString());
        QTemporaryDir fresh;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, fresh.path());
        if (c.stored) store(*c.stored);
        QVDarkModeModel m;
        int n = 0;
        m.addListener([&] { ++n; });
        m.load();
        EXPECT_EQ(m.mode(), c.mode);
        EXPECT_EQ(stored(), c.storedAfter);
        EXPECT_EQ(n, c.notes);
    }
}

// A name matching no mode throws before any toggle: the mode stays light, "sepia" stays stored and
// no listener is told.
TEST_F(DarkModeTest, UnknownStoredNameFailsAndChangesNothing) {
    store(QStringLiteral("sepia"));
    EXPECT_THROW(model.load(), QVException);
    EXPECT_EQ(model.mode(), ThemeMode::light);
    EXPECT_EQ(stored(), QStringLiteral("sepia"));
    EXPECT_EQ(notes, 0);
}

TEST_F(DarkModeTest, TwoTogglesComeBackAndLeaveTheNameStored) {
    model.toggleMode();
    EXPECT_EQ(model.mode(), ThemeMode::dark);
    EXPECT_EQ(stored(), QStringLiteral("dark"));
    model.toggleMode();
    EXPECT_EQ(model.mode(), ThemeMode::light);
    EXPECT_EQ(stored(), QStringLiteral("light"));
    EXPECT_EQ(notes, 2);
}

TEST_F(DarkModeTest, ButtonShowsTheModeATapSwitchesTo) {
    QWidget window;
    QVDarkModeToggleButton* button = showButton(window);
    const auto icon = [&] { return button->findChild<QVIcon*>()->icon(); };
    EXPECT_EQ(icon(), QVIcons::darkMode);
    // 24 for the area plus 12 of right padding gives the width; the height is the fixed 24.
    EXPECT_EQ(button->sizeHint(), QSize(24 + 12, 24));

    QTest::mouseClick(button->findChild<QAbstractButton*>(), Qt::LeftButton);
    EXPECT_EQ(model.mode(), ThemeMode::dark);
    // Pending microtasks and deferred deletes are flushed before the icon is read. The test then
    // expects exactly one QVIcon to remain.
    drainMicrotasks();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(icon(), QVIcons::lightMode);
    EXPECT_EQ(button->findChildren<QVIcon*>().size(), 1);
    EXPECT_EQ(stored(), QStringLiteral("dark"));
}

// A file where the store's folder should be: no write can succeed, whoever runs.
TEST_F(DarkModeTest, AChoiceThatCannotBeStoredStillShowsAndIsReportedOnce) {
    // An ordinary file placed where the settings folder should be, so no write beneath it can
    // succeed.
    QFile blocker(dir.filePath(QStringLiteral("home")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, blocker.fileName());

    QWidget window;
    QVDarkModeToggleButton* button = showButton(window);
    const auto icon = [&] { return button->findChild<QVIcon*>()->icon(); };

    CapturedErrors errors;
    // Tapping from light gives dark with the sun shown, and tapping again gives light with the
    // moon. Each tap must produce exactly one error text, so the texts are cleared before each
    // tap.
    for (const auto& [mode, shown] : {std::pair{ThemeMode::dark, QVIcons::lightMode}, {ThemeMode::light, QVIcons::darkMode}}) {
        errors.texts.clear();
        QTest::mouseClick(button->findChild<QAbstractButton*>(), Qt::LeftButton);
        drainMicrotasks();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(model.mode(), mode);
        EXPECT_EQ(icon(), shown);
        EXPECT_EQ(errors.texts, QStringList{QStringLiteral("Cannot store the preference theme.mode")});
    }
    // Both taps notified even though neither write succeeded, and nothing was stored.
    EXPECT_EQ(notes, 2);
    EXPECT_EQ(stored(), std::nullopt);
}
