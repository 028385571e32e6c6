/*
 * Tests the scaffold, the app bar and the divider on a real themed window. Each test builds a
 * Page, whose constructor shows the window and runs pending events, so the provider has made the
 * model and the scaffold has built its frame. The checks read geometry back with mapTo, inspect
 * the theme each action sits in, sample painted pixels after a theme swap, and confirm that a
 * model change leaves the frame and the body's typed text in place.
 */
#include "pkg_application_scaffold/src/widgets/scaffold/qv_app_bar.h"
#include "pkg_application_scaffold/src/widgets/scaffold/qv_app_bar_actions_divider.h"
#include "pkg_application_scaffold/src/widgets/scaffold/qv_scaffold.h"
#include "pkg_state_management/src/qv_provider.h"
#include "pkg_themes/src/base/theme.h"
#include "pkg_themes/src/extensions/qv_theme_extensions.h"
#include "pkg_themes/src/themes/theme_orbelt.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <cmath>

namespace {

// A window with a theme, the scaffold model provided, and a page on it.
struct Page {
    QWidget window;
    // Set by the provider's factory when it creates the model; null until then.
    std::shared_ptr<QVScaffoldModel> model;
    QVScaffold* scaffold = nullptr;
    QVAppBar* bar = nullptr;
    QLineEdit* body = nullptr;
    std::vector<QWidget*> actions;

    explicit Page(int actionCount, std::shared_ptr<const ThemeData> theme = ThemeOrbelt::instance().light()) {
        Theme::apply(&window, theme);
        auto* title = new QWidget;
        auto* row = new QHBoxLayout(title);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(20);
        row->addWidget(new QLabel(QStringLiteral("\u25A3")));
        row->addWidget(new QLabel(QStringLiteral("MIRVO - PELK Dozivuvur Counter")));
        // Index 1 is a divider and every other index a button, so three actions give both kinds of
        // wrapper content.
        for (int i = 0; i < actionCount; ++i)
            actions.push_back(i == 1 ? static_cast<QWidget*>(new QVAppBarActionsDivider)
                                     : new QPushButton(QStringLiteral("Action %1").arg(i)));
        bar = new QVAppBar(title, actions);
        body = new QLineEdit;
        scaffold = new QVScaffold(bar, body, true, false);
        // The scaffold goes under the provider, which lets its consumer read the model when the
        // frame is built.
        auto* provider = new QVProvider<QVScaffoldModel>(
            [this](QWidget*) { return model = std::make_shared<QVScaffoldModel>(); }, true, scaffold);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(provider);
        window.resize(900, 300);
        window.show();
        // Lets the layouts, the show and the consumer's build run before any test reads geometry
        // or the frame.
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST(QVAppBar, PreferredSizeAndLayoutHeight) {
    EXPECT_TRUE(std::isinf(QVAppBar::preferredSize().width()));
    EXPECT_EQ(QVAppBar::preferredSize().height(), 56.0);
    Page page(3);
    EXPECT_EQ(page.bar->height(), 56);
    EXPECT_EQ(page.bar->width(), page.window.width());
    // The title sits at the start, the actions at the end.
    EXPECT_LT(page.bar->title()->mapTo(page.bar, QPoint()).x(), 20);
    // The stretch after the title pushes the last wrapper into the right half of the 900-wide bar.
    EXPECT_GT(page.bar->actionWrappers().back()->mapTo(page.bar, QPoint()).x(), page.bar->width() / 2);
}

TEST(QVAppBar, ActionsEachInTheirOwnTheme) {
    Page none(0);
    EXPECT_TRUE(none.bar->actionWrappers().empty());

    Page page(3);
    const ThemeData& base = *ThemeOrbelt::instance().light();
    ASSERT_EQ(page.bar->actionWrappers().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        QWidget* wrapper = page.bar->actionWrappers()[i];
        // Each action is moved into its own wrapper, in the order given.
        EXPECT_EQ(page.actions[i]->parentWidget(), wrapper);
        const ThemeData& t = Theme::of(page.actions[i]);
        EXPECT_EQ(t.iconTheme.color, base.appBarTheme.foregroundColor);
        EXPECT_FALSE(t.iconTheme.size);
        // actionTheme replaces the extensions with the single button record.
        ASSERT_EQ(t.extensions().size(), 1u);
        const auto* buttons = t.extension<QVButtonThemeExtension>();
        ASSERT_TRUE(buttons);
        EXPECT_EQ(*buttons, (QVButtonThemeExtension{.spareFlag = true, .showFilledButtonIcon = true,
                                                    .showIconButtonIcon = true}));
        // The rest of the theme is the page's.
        EXPECT_EQ(t.colorScheme, base.colorScheme);
        EXPECT_EQ(t.primaryTextTheme, base.primaryTextTheme);
    }
    // Outside the actions the page's own records stay in force.
    EXPECT_EQ(Theme::of(page.body).extensions().size(), base.extensions().size());
}

TEST(QVAppBar, FollowsAThemeChangeInPlace) {
    Page page(3);
    page.body->setText(QStringLiteral("typed"));
    QWidget* action = page.actions[0];
    QWidget* frame = page.scaffold->frame();
    const auto dark = ThemeOrbelt::instance().dark();
    // Applying to the window changes the theme property the bar's event filter watches, so the bar
    // follows without being rebuilt.
    Theme::apply(&page.window, dark);
    QCoreApplication::processEvents();
    EXPECT_EQ(Theme::of(action).colorScheme, dark->colorScheme);
    EXPECT_EQ(Theme::of(action).iconTheme.color, dark->appBarTheme.foregroundColor);
    // At mid width and 4 down only the bar's background shows, since the stretch sits there.
    EXPECT_EQ(page.bar->grab().toImage().pixelColor(page.bar->width() / 2, 4),
              dark->appBarTheme.backgroundColor.value_or(dark->colorScheme.surface));
    // Nothing was rebuilt.
    EXPECT_EQ(page.actions[0], action);
    EXPECT_EQ(page.scaffold->frame(), frame);
    EXPECT_EQ(page.body->text(), QStringLiteral("typed"));
}

TEST(QVAppBarActionsDivider, Colour) {
    struct Case {
        const char* name;
        bool light;
        OptColor divider;
        QColor expected;
    };
    const Case cases[] = {
        {"light, none set", true, std::nullopt, QColor::fromRgba(0x64BDBDBD)},
        {"light, set", true, QColor(0x80, 0x20, 0x20), QColor(0x80, 0x20, 0x20)},
        {"dark, none set", false, std::nullopt, QColor(Qt::black)},
        {"dark, dark colour set", false, QColor(0x20, 0x20, 0x20), QColor(Qt::white)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThemeData t = c.light ? ThemeData::light() : ThemeData::dark();
        t.dividerTheme.color = c.divider;
        // In the dark cases the fallback colour yields black and the near-black colour yields
        // white.
        EXPECT_EQ(QVAppBarActionsDivider::colorFor(t), c.expected);
    }
    QWidget host;
    ThemeData opaque = ThemeData::light();
    opaque.dividerTheme.color = QColor(0xC0, 0x10, 0x10);
    // An explicit opaque colour lets the painted pixel be compared exactly.
    Theme::apply(&host, std::make_shared<const ThemeData>(opaque));
    auto& divider = *new QVAppBarActionsDivider(&host);
    EXPECT_EQ(divider.sizeHint().width(), 20);
    // 20 wide puts the line at x = 10; 56 high makes it run from y = 10 to 45.
    divider.resize(20, 56);
    const QImage painted = divider.grab().toImage();
    EXPECT_EQ(painted.pixelColor(10, 28), QColor(0xC0, 0x10, 0x10));
    // x = 12 lies outside the one-pixel line.
    EXPECT_NE(painted.pixelColor(12, 28), QColor(0xC0, 0x10, 0x10)); // one thick
    // y = 5 falls inside the 10-pixel top indent.
    EXPECT_NE(painted.pixelColor(10, 5).rgba(), painted.pixelColor(10, 28).rgba()); // indent at the top
}

TEST(QVScaffold, FrameBuiltOnceUnderItsModel) {
    Page page(1);
    ASSERT_TRUE(page.model);
    QWidget* frame = page.scaffold->frame();
    ASSERT_TRUE(frame);
    // The frame takes the bar and body from the scaffold when it is built.
    EXPECT_TRUE(frame->isAncestorOf(page.bar));
    EXPECT_TRUE(frame->isAncestorOf(page.body));
    EXPECT_TRUE(page.body->isVisible());
    EXPECT_EQ(page.bar->mapTo(&page.window, QPoint()).y(), 0);
    // The body starts below the bar's 56 pixels.
    EXPECT_GE(page.body->mapTo(&page.window, QPoint()).y(), 56);
    for (int i = 0; i < QVScaffoldModel::kFlagCount; ++i) EXPECT_FALSE(page.model->flag(i));
    EXPECT_TRUE(page.scaffold->flag1());
    EXPECT_FALSE(page.scaffold->flag2());

    // The flags change nothing: the same frame, the same body.
    page.body->setText(QStringLiteral("kept"));
    // setFlag notifies the consumer, which returns its existing child, so the frame is kept.
    page.model->setFlag(2, true);
    QCoreApplication::processEvents();
    // A second pass lets any work posted by the first run before the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(page.scaffold->frame(), frame);
    EXPECT_EQ(page.body->text(), QStringLiteral("kept"));
    EXPECT_TRUE(page.body->isVisible());
}
