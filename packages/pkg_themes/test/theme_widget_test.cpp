/*
 * Checks Theme on real widgets. Theme::apply attaches a shared ThemeData to a widget subtree,
 * Theme::of, maybeOf and themedAncestor find the nearest applied theme, and applying a theme sets
 * widget palettes, the tooltip palette and an application ThemeStyle, so standard widgets paint in
 * the theme's colours. Screen builds a small form under one root, Probe records what a kit widget
 * sees on each palette change, and fillOf samples a pixel of the grabbed widget, which near() then
 * compares within 3 per channel. Themes come from a QVThemeModel, either its light and dark themes
 * or its first listed pair.
 */
#include "pkg_themes/src/base/theme.h"
#include "pkg_themes/src/base/theme_style.h"
#include "pkg_themes/src/models/qv_theme_model.h"
#include "theme_test_util.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolTip>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Stands for a kit widget: repaints from its context's theme on a palette change.
class Probe : public QWidget {
public:
    using QWidget::QWidget;
    // The primary read during the latest palette change, so the test sees what a widget would
    // repaint with at that moment.
    QColor seenPrimary;
    int paletteChanges = 0;

protected:
    void changeEvent(QEvent* e) override {
        if (e->type() == QEvent::PaletteChange) {
            ++paletteChanges;
            // The theme is looked up at the moment of the event, so a widget reading it here
            // already gets the newly applied theme.
            seenPrimary = Theme::of(this).colorScheme.primary;
        }
        QWidget::changeEvent(e);
    }
};

// root is declared first, so it exists before the member initialisers create children parented to
// it; those children are then deleted along with root.
struct Screen {
    QWidget root;
    QWidget* inner = new QWidget(&root);
    QPushButton* button = new QPushButton(QStringLiteral("Start"), inner);
    QPushButton* disabled = new QPushButton(QStringLiteral("Abort"), inner);
    QLabel* label = new QLabel(QStringLiteral("Production folder"), inner);
    QLineEdit* edit = new QLineEdit(QStringLiteral("/data/campaign 42"), inner);
    Probe* probe = new Probe(inner);

    Screen() {
        auto* layout = new QVBoxLayout(&root);
        layout->addWidget(inner);
        auto* col = new QVBoxLayout(inner);
        for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(edit),
                           static_cast<QWidget*>(button), static_cast<QWidget*>(disabled)})
            col->addWidget(w);
        disabled->setEnabled(false);
        // A fixed size keeps the sampled pixel in fillOf inside each button and edit.
        root.resize(320, 220);
    }
};

// Lets the layouts take the new sizes before anything is grabbed.
void settle() { QApplication::processEvents(); }

// The colour in the middle of the widget's left padding.
QColor fillOf(QWidget* w) {
    const QImage image = w->grab().toImage();
    return image.pixelColor(6, image.height() / 2);
}

// Alpha is ignored, and the tolerance of 3 allows for rounding in the style's painting.
bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 &&
           std::abs(a.blue() - b.blue()) <= 3;
}

TEST(Theme, WithoutAnAppliedThemeWidgetsReadTheDefaultLightTheme) {
    Screen s;
    EXPECT_EQ(Theme::maybeOf(s.label), nullptr);
    EXPECT_EQ(Theme::themedAncestor(s.label), nullptr);
    EXPECT_TRUE(isLight(Theme::of(s.label)));
    EXPECT_EQ(Theme::of(s.label).colorScheme, ThemeData::light().colorScheme);
    // of(nullptr) also falls back to the default light theme, so of() always returns a theme.
    EXPECT_TRUE(isLight(Theme::of(nullptr)));
    Theme::apply(&s.root, nullptr); // ignored
    // Applying to a null widget is ignored as well, so label still finds no theme.
    Theme::apply(nullptr, std::make_shared<const ThemeData>(ThemeData::dark()));
    EXPECT_EQ(Theme::maybeOf(s.label), nullptr);
}

TEST(Theme, StandardWidgetsAndKitWidgetsFollowTheAppliedTheme) {
    QVThemeModel model;
    Screen s;
    s.root.show();
    Theme::apply(&s.root, model.light());
    settle();
    // Applying a theme installs ThemeStyle as the application style, which is what paints the
    // standard widgets in theme colours.
    EXPECT_TRUE(qobject_cast<ThemeStyle*>(QApplication::style()));
    EXPECT_EQ(Theme::maybeOf(s.edit), model.light());
    EXPECT_EQ(Theme::themedAncestor(s.edit), &s.root);
    EXPECT_EQ(hex(Theme::of(s.probe).colorScheme.primary), "#FF005CB2");
    // At least one change is required, since applying may send more than one palette event.
    EXPECT_GE(s.probe->paletteChanges, 1);
    EXPECT_EQ(hex(s.probe->seenPrimary), "#FF005CB2");
    EXPECT_EQ(hex(s.edit->palette().color(QPalette::Base)), "#FFFFFFFF");
    EXPECT_EQ(hex(s.label->palette().color(QPalette::WindowText)), hex(model.light()->colorScheme.onSurface));
    EXPECT_EQ(hex(s.edit->palette().color(QPalette::Highlight)), "#FF005CB2");
    // The tooltip palette comes from the tooltip decoration: fill #FF009688 with white text.
    EXPECT_EQ(hex(QToolTip::palette().color(QPalette::ToolTipBase)), "#FF009688");
    EXPECT_EQ(hex(QToolTip::palette().color(QPalette::ToolTipText)), "#FFFFFFFF");
    EXPECT_TRUE(near(fillOf(s.button), QColor(0x00, 0x5C, 0xB2))) << hex(fillOf(s.button)).toStdString();

    // Switching to dark updates everything in place.
    const int before = s.probe->paletteChanges;
    Theme::apply(&s.root, model.dark());
    settle();
    EXPECT_GT(s.probe->paletteChanges, before);
    EXPECT_EQ(hex(s.probe->seenPrimary), "#FF4A4A4A");
    EXPECT_EQ(hex(s.edit->palette().color(QPalette::Base)), "#FF000000");
    EXPECT_EQ(hex(s.root.palette().color(QPalette::Window)), "#FF000000");
    EXPECT_TRUE(near(fillOf(s.button), QColor(0x4A, 0x4A, 0x4A))) << hex(fillOf(s.button)).toStdString();
    // A disabled button is drawn at half strength against the window.
    EXPECT_TRUE(near(fillOf(s.disabled), QColor(0x25, 0x25, 0x25))) << hex(fillOf(s.disabled)).toStdString();
    EXPECT_TRUE(near(fillOf(s.edit), Qt::black)) << hex(fillOf(s.edit)).toStdString();

    // A widget added later (a rebuilt subtree) picks the theme up as well.
    auto* late = new QLabel(QStringLiteral("late"), s.inner);
    late->show();
    settle();
    // The late label was created after apply() and still gets the dark onSurface, so the theme
    // reaches widgets added later.
    EXPECT_EQ(hex(late->palette().color(QPalette::WindowText)), hex(model.dark()->colorScheme.onSurface));
}

TEST(Theme, TheDefaultThemeDrawsButtonsInItsGeneratedPrimary) {
    QVThemeModel model;
    // The model's first pair holds the default theme, whose primary is generated rather than
    // written as a literal.
    const QVThemePair& pair = model.themes().front().second;
    for (const auto& [name, theme] : {std::pair{"light", pair.light}, std::pair{"dark", pair.dark}}) {
        Screen s;
        s.root.show();
        Theme::apply(&s.root, theme);
        settle();
        // The expectation uses the theme's own primary, so it holds whatever colour is generated.
        EXPECT_TRUE(near(fillOf(s.button), theme->colorScheme.primary)) << name;
    }
}

TEST(Theme, TheNearestAppliedThemeWins) {
    QVThemeModel model;
    Screen s;
    Theme::apply(&s.root, model.light());
    const auto defaultDark = model.themes().front().second.dark;
    // The theme applied to inner overrides the root's for inner's descendants, while root keeps
    // its own.
    Theme::apply(s.inner, defaultDark);
    EXPECT_EQ(Theme::maybeOf(s.label), defaultDark);
    EXPECT_EQ(Theme::maybeOf(&s.root), model.light());
    EXPECT_EQ(Theme::themedAncestor(s.label), s.inner);
    // The reference from of() stays valid while that theme is applied.
    const ThemeData& seen = Theme::of(s.label);
    // of() returns a reference into the applied shared ThemeData itself, not a copy.
    EXPECT_EQ(&seen, defaultDark.get());
    EXPECT_FALSE(isLight(seen));
}

} // namespace
