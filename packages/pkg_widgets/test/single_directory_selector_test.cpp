/*
 * Tests QVSingleDirectorySelector by replacing its directory dialog with a scripted one and giving
 * it a FakeApplication to store cookies in. The fixture wraps the selector in a QVProvider whose
 * factory hands out the fixture's own app. It then hooks QVDirectoryPicker so that each press
 * records the dialog's starting folder. Each test sets answer, answerAtOnce or dialogThrows before
 * press(), then checks the shown text, frame label, tooltips, stored cookie and reported folders.
 */
#include "pkg_widgets/src/input/qv_single_directory_selector.h"

#include "pkg_core_ui/src/interfaces/i_application.h"
#include "pkg_core_ui/src/utils/qv_directory_picker.h"
#include "pkg_widgets/src/common/kit_theme.h"
#include "pkg_state_management/src/qv_provider.h"
#include "pkg_state_management/src/uncaught_error.h"

#include "pkg_widgets/src/buttons/qv_filled_button.h"
#include "pkg_widgets/src/common/qv_disabled.h"
#include "pkg_widgets/src/common/qv_text.h"
#include "pkg_widgets/src/common/qv_tooltip.h"
#include "pkg_widgets/src/decorations/qv_border_container.h"

#include <QAbstractButton>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

// getCookie returns an empty QString for an absent key; writes counts every setCookie, so a test
// can show that a cancel or a failed dialog stored nothing.
struct FakeApplication : IApplication {
    std::map<QString, QString> cookies;
    int writes = 0;
    QString getCookie(const QString& key) override { return cookies.count(key) ? cookies[key] : QString(); }
    void setCookie(const QString& key, const QString& value) override {
        cookies[key] = value;
        ++writes;
    }
};

// Key the selector is given; tests seed and read app->cookies under it.
const QString kKey = QStringLiteral("input.project.root");

// Reads the hint only while it is shown, then hides the tooltip again.
QString hintOf(QVTooltip* tooltip) {
    tooltip->showHint();
    const QString text = tooltip->hintText();
    tooltip->hideHint();
    return text;
}

class SelectorTest : public ::testing::Test {
protected:
    SelectorTest() {
        app = std::make_shared<FakeApplication>();
        // The callback appends every folder the selector reports to selected.
        selector = new QVSingleDirectorySelector(false, QStringLiteral("Production folder"),
                                                 QStringLiteral("Select the production folder"), kKey,
                                                 [this](const QString& folder) { selected.push_back(folder); });
        // The factory returns the fixture's app each time, so the selector reads and writes the
        // same FakeApplication the tests inspect.
        provider = std::make_unique<QVProvider<IApplication>>(
            [this](QWidget*) { return std::shared_ptr<IApplication>(app); }, false, selector);
        provider->ensurePolished();
        QVDirectoryPicker::setDialog([this](QWidget*, const QString& initial, QVDirectoryPicker::Answer reply) {
            dialogStarts.push_back(initial);
            // Checked inside the dialog because by the time press() returns the selector is
            // expected to have left the selecting state.
            seenSelecting = selector->selecting() && frame()->disabled();
            press(); // a second press while the dialog is open does nothing
            // The throw comes before the reply is kept, so pending stays empty and nothing can
            // answer later.
            if (dialogThrows) throw std::runtime_error("dialog failed");
            // Kept until answerDialog runs; with answerAtOnce false, the test decides when the
            // dialog closes.
            pending = std::move(reply);
            if (answerAtOnce) answerDialog();
        });
    }
    // The hook's lambda captures this, so it is cleared before the fixture goes away.
    ~SelectorTest() override { QVDirectoryPicker::setDialog({}); }

    QVBorderContainer* frame() const { return selector->frame(); }
    QVText* text() const { return selector->folderText(); }
    void press() const { selector->button()->button()->click(); }

    std::shared_ptr<FakeApplication> app;
    QVSingleDirectorySelector* selector;
    std::unique_ptr<QVProvider<IApplication>> provider;
    std::vector<QString> selected;
    std::vector<QString> dialogStarts;
    // std::exchange empties pending before the call, so the reply runs at most once and a second
    // answerDialog does nothing.
    void answerDialog() {
        if (auto reply = std::exchange(pending, nullptr)) reply(answer);
    }

    // std::nullopt answers as a cancel.
    std::optional<QString> answer;
    QVDirectoryPicker::Answer pending;
    bool answerAtOnce = true;
    bool dialogThrows = false;
    bool seenSelecting = false;
};

TEST_F(SelectorTest, NothingStoredOpensAtTheWorkingFolder) {
    EXPECT_EQ(frame()->label(), QStringLiteral("Select the production folder"));
    EXPECT_EQ(text()->text(), QStringLiteral("Production folder"));
    // The pale grey of an unchosen folder, in a shade legible on the page.
    EXPECT_EQ(text()->style().color, KitTheme::legibleOnPage(selector, QColor(0xDC, 0xDC, 0xDC)));
    EXPECT_FALSE(selector->frameTooltip()->hasHint());
    EXPECT_EQ(hintOf(selector->button()->tooltip()), QStringLiteral("Select the production folder"));

    press(); // cancelled
    // With no cookie stored, the dialog starts at the working folder in canonical form.
    EXPECT_EQ(dialogStarts, std::vector<QString>({QDir::current().canonicalPath()}));
    EXPECT_TRUE(seenSelecting);
    EXPECT_FALSE(selector->selecting());
    EXPECT_FALSE(frame()->disabled());
    // Cancelling changes nothing and calls nothing.
    EXPECT_EQ(app->writes, 0);
    EXPECT_TRUE(selected.empty());
    EXPECT_EQ(text()->text(), QStringLiteral("Production folder"));
}

TEST_F(SelectorTest, ChoosingShowsStoresAndReports) {
    QTemporaryDir root;
    const QString w12 = root.path() + QStringLiteral("/jobs/w12");
    ASSERT_TRUE(QDir().mkpath(w12));
    answer = w12;
    press();
    EXPECT_EQ(dialogStarts.size(), 1u);
    EXPECT_EQ(text()->text(), QStringLiteral("w12"));
    EXPECT_EQ(frame()->label(), QStringLiteral("Production folder"));
    EXPECT_EQ(hintOf(selector->frameTooltip()), QDir(w12).canonicalPath());
    EXPECT_EQ(text()->style().color, std::nullopt); // the surrounding text colour
    EXPECT_EQ(app->cookies[kKey], w12);
    EXPECT_EQ(selected, std::vector<QString>({w12}));

    // The next dialog opens there; a later cancel keeps what is shown.
    answer.reset();
    press();
    // The cookie holds w12 as given, but the dialog starts at its canonical path.
    EXPECT_EQ(dialogStarts.back(), QDir(w12).canonicalPath());
    EXPECT_EQ(text()->text(), QStringLiteral("w12"));
    EXPECT_EQ(selected.size(), 1u);
}

TEST_F(SelectorTest, NewTextsKeepTheChosenFolder) {
    QTemporaryDir root;
    answer = root.path();
    press();
    const QString chosen = text()->text();
    selector->setTexts(QStringLiteral("Productie map"), QStringLiteral("Selecteer de productie map"));
    EXPECT_EQ(text()->text(), chosen);
    EXPECT_EQ(frame()->label(), QStringLiteral("Productie map"));
    EXPECT_EQ(hintOf(selector->button()->tooltip()), QStringLiteral("Selecteer de productie map"));
}

TEST_F(SelectorTest, RememberedFolderThatIsGoneOpensAtItsNearestParent) {
    QTemporaryDir root;
    ASSERT_TRUE(QDir().mkpath(root.path() + QStringLiteral("/jobs/2024")));
    app->cookies[kKey] = root.path() + QStringLiteral("/jobs/2024/w12/deeper");
    press();
    // Neither deeper nor w12 exists, so the start climbs to jobs/2024, the nearest parent that
    // does, in canonical form.
    EXPECT_EQ(dialogStarts, std::vector<QString>({QDir(root.path() + QStringLiteral("/jobs/2024")).canonicalPath()}));
    // Shown empty after a restart, though the dialog starts at the stored folder.
    EXPECT_EQ(text()->text(), QStringLiteral("Production folder"));

    dialogStarts.clear();
    app->cookies[kKey] = QStringLiteral("/no-such-root-folder/x");
    press();
    // Nothing below the root of this path exists, so the start falls back to "/".
    EXPECT_EQ(dialogStarts, std::vector<QString>({QStringLiteral("/")}));
}

TEST_F(SelectorTest, DisabledSelectorIsDimmedAndInert) {
    selector->setDisabled(true);
    EXPECT_TRUE(selector->disabledLayer()->dims());
    // Dimmed once: the frame inside is not dimmed a second time.
    EXPECT_DOUBLE_EQ(frame()->disabledLayer()->effectiveOpacity(), 0.5);
    press();
    EXPECT_TRUE(dialogStarts.empty());

    selector->setDisabled(false);
    EXPECT_FALSE(selector->disabledLayer()->dims());
    press();
    EXPECT_EQ(dialogStarts.size(), 1u);
}

TEST_F(SelectorTest, FailedDialogDoesNotLeaveTheSelectorSelecting) {
    std::vector<QString> errors;
    // The dialog's exception goes to this handler rather than out of press(); the previous handler
    // is put back right after.
    const auto previous = setUncaughtErrorHandler([&](std::exception_ptr e) { errors.push_back(errorText(e)); });
    dialogThrows = true;
    press();
    setUncaughtErrorHandler(previous);
    EXPECT_EQ(errors, std::vector<QString>({QStringLiteral("dialog failed")}));
    EXPECT_FALSE(selector->selecting());
    EXPECT_FALSE(frame()->disabled());
    EXPECT_EQ(app->writes, 0);
}

TEST_F(SelectorTest, ChoiceIsStoredEvenWhenTheSelectorWentDuringTheDialog) {
    QTemporaryDir root;
    answerAtOnce = false;
    answer = root.path();
    press();
    EXPECT_TRUE(selector->selecting());
    provider.reset(); // the selector leaves the tree while the dialog is open
    // The kept reply still runs after the provider is gone; the cookie lands in app because the
    // fixture's shared_ptr keeps it alive.
    answerDialog();
    EXPECT_EQ(app->cookies[kKey], root.path());
    EXPECT_EQ(selected, std::vector<QString>({root.path()}));
}

} // namespace
