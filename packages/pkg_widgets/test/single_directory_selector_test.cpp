#include "pkg_widgets/src/input/qv_single_directory_selector.h"

#include "pkg_core_ui/src/interfaces/i_application.h"
#include "pkg_core_ui/src/utils/qv_directory_picker.h"
#include "pkg_state_management/src/qv_provider.h"
#include "pkg_state_management/src/uncaught_error.h"

#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

struct FakeApplication : IApplication {
    std::map<QString, QString> cookies;
    int writes = 0;
    QString getCookie(const QString& key) override { return cookies.count(key) ? cookies[key] : QString(); }
    void setCookie(const QString& key, const QString& value) override {
        cookies[key] = value;
        ++writes;
    }
};

const QString kKey = QStringLiteral("input.project.root");

class SelectorTest : public ::testing::Test {
protected:
    SelectorTest() {
        app = std::make_shared<FakeApplication>();
        selector = new QVSingleDirectorySelector(false, QStringLiteral("Production folder"),
                                                 QStringLiteral("Select the production folder"), kKey,
                                                 [this](const QString& folder) { selected.push_back(folder); });
        provider = std::make_unique<QVProvider<IApplication>>(
            [this](QWidget*) { return std::shared_ptr<IApplication>(app); }, false, selector);
        provider->ensurePolished();
        QVDirectoryPicker::setDialog([this](QWidget*, const QString& initial) -> std::optional<QString> {
            dialogStarts.push_back(initial);
            seenSelecting = selector->selecting() && !frame()->isEnabled();
            button()->click(); // a second press while the dialog is open does nothing
            if (dialogThrows) throw std::runtime_error("dialog failed");
            return answer;
        });
    }
    ~SelectorTest() override { QVDirectoryPicker::setDialog({}); }

    QGroupBox* frame() const { return selector->findChild<QGroupBox*>(QStringLiteral("frame")); }
    QLabel* text() const { return selector->findChild<QLabel*>(QStringLiteral("folder")); }
    QPushButton* button() const { return selector->findChild<QPushButton*>(QStringLiteral("selectButton")); }

    std::shared_ptr<FakeApplication> app;
    QVSingleDirectorySelector* selector;
    std::unique_ptr<QVProvider<IApplication>> provider;
    std::vector<QString> selected;
    std::vector<QString> dialogStarts;
    std::optional<QString> answer;
    bool dialogThrows = false;
    bool seenSelecting = false;
};

TEST_F(SelectorTest, NothingStoredOpensAtTheWorkingFolder) {
    EXPECT_EQ(frame()->title(), QStringLiteral("Select the production folder"));
    EXPECT_EQ(text()->text(), QStringLiteral("Production folder"));
    EXPECT_EQ(text()->palette().color(QPalette::WindowText), QColor(0xDC, 0xDC, 0xDC));
    EXPECT_EQ(frame()->toolTip(), QString());
    EXPECT_EQ(button()->toolTip(), QStringLiteral("Select the production folder"));

    button()->click(); // cancelled
    EXPECT_EQ(dialogStarts, std::vector<QString>({QDir::current().canonicalPath()}));
    EXPECT_TRUE(seenSelecting);
    EXPECT_FALSE(selector->selecting());
    EXPECT_TRUE(frame()->isEnabled());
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
    button()->click();
    EXPECT_EQ(dialogStarts.size(), 1u);
    EXPECT_EQ(text()->text(), QStringLiteral("w12"));
    EXPECT_EQ(frame()->title(), QStringLiteral("Production folder"));
    EXPECT_EQ(frame()->toolTip(), QDir(w12).canonicalPath());
    EXPECT_EQ(app->cookies[kKey], w12);
    EXPECT_EQ(selected, std::vector<QString>({w12}));

    // The next dialog opens there; a later cancel keeps what is shown.
    answer.reset();
    button()->click();
    EXPECT_EQ(dialogStarts.back(), QDir(w12).canonicalPath());
    EXPECT_EQ(text()->text(), QStringLiteral("w12"));
    EXPECT_EQ(selected.size(), 1u);
}

TEST_F(SelectorTest, RememberedFolderThatIsGoneOpensAtItsNearestParent) {
    QTemporaryDir root;
    ASSERT_TRUE(QDir().mkpath(root.path() + QStringLiteral("/jobs/2024")));
    app->cookies[kKey] = root.path() + QStringLiteral("/jobs/2024/w12/deeper");
    button()->click();
    EXPECT_EQ(dialogStarts, std::vector<QString>({QDir(root.path() + QStringLiteral("/jobs/2024")).canonicalPath()}));
    // Shown empty after a restart, though the dialog starts at the stored folder.
    EXPECT_EQ(text()->text(), QStringLiteral("Production folder"));

    dialogStarts.clear();
    app->cookies[kKey] = QStringLiteral("/no-such-root-folder/x");
    button()->click();
    EXPECT_EQ(dialogStarts, std::vector<QString>({QStringLiteral("/")}));
}

TEST_F(SelectorTest, DisabledSelectorIsDimmedAndInert) {
    selector->setDisabled(true);
    const auto* dim = qobject_cast<QGraphicsOpacityEffect*>(selector->child()->graphicsEffect());
    ASSERT_NE(dim, nullptr);
    EXPECT_DOUBLE_EQ(dim->opacity(), 0.5);
    EXPECT_TRUE(selector->child()->testAttribute(Qt::WA_TransparentForMouseEvents));
    button()->click();
    EXPECT_TRUE(dialogStarts.empty());

    selector->setDisabled(false);
    EXPECT_FALSE(dim->isEnabled());
    button()->click();
    EXPECT_EQ(dialogStarts.size(), 1u);
}

TEST_F(SelectorTest, FailedDialogDoesNotLeaveTheSelectorSelecting) {
    std::vector<QString> errors;
    const auto previous = setUncaughtErrorHandler([&](std::exception_ptr e) { errors.push_back(errorText(e)); });
    dialogThrows = true;
    button()->click();
    setUncaughtErrorHandler(previous);
    EXPECT_EQ(errors, std::vector<QString>({QStringLiteral("dialog failed")}));
    EXPECT_FALSE(selector->selecting());
    EXPECT_TRUE(frame()->isEnabled());
    EXPECT_EQ(app->writes, 0);
}

} // namespace
