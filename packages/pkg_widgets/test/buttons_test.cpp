/*
 * Checks the disabling wrapper, the hover hint, the filled and icon buttons and the border
 * decorations. Pointer input goes through a real shown window with kit_test helpers, so blocking
 * is tested the way a mouse meets it. Clicks are counted in a dynamic property on the button. Hint
 * delays run on ManualTimers. Colour checks grab what the window shows and compare it, within a
 * tolerance, to blends worked out by over(). Themes are applied to a parent, and the widgets are
 * expected to follow changes to it.
 */
#include "kit_test_support.h"
#include "pkg_icons/src/widgets/qv_icon.h"
#include "pkg_state_management/src/one_shot_timer.h"
#include "pkg_themes/src/themes/theme_orbelt.h"
#include "pkg_widgets/src/buttons/qv_filled_button.h"
#include "pkg_widgets/src/buttons/qv_icon_button.h"
#include "pkg_widgets/src/common/qv_disabled.h"
#include "pkg_widgets/src/common/qv_label.h"
#include "pkg_widgets/src/common/qv_text.h"
#include "pkg_widgets/src/common/qv_tooltip.h"
#include "pkg_widgets/src/decorations/qv_border_container.h"
#include "pkg_widgets/src/decorations/qv_border_decoration.h"
#include "pkg_widgets/src/decorations/qv_rounded_border_input_decoration.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <cmath>

using namespace std::chrono_literals;

namespace {

// A shown window holding one widget, for input through the window.
struct Window {
    // show() adds the widget, sizes the window to 300 x 200, shows it and processes events. Layout
    // and exposure are done before any input is sent.
    QWidget root;
    QVBoxLayout* layout = new QVBoxLayout(&root);
    void show(QWidget* w) {
        layout->addWidget(w);
        root.resize(300, 200);
        root.show();
        QCoreApplication::processEvents();
    }
};

// The count lives in the button's "clicks" property. The connection uses the button as its
// context, so it ends when the button is deleted.
int clicksOf(QPushButton* b) { return b->property("clicks").toInt(); }
QPushButton* countingButton() {
    auto* b = new QPushButton("press");
    b->setProperty("clicks", 0);
    QObject::connect(b, &QPushButton::clicked, b, [b] { b->setProperty("clicks", clicksOf(b) + 1); });
    return b;
}

} // namespace

TEST(QVDisabled, BlocksPointerInputOnlyWhileDisabled) {
    Window w;
    QPushButton* b = countingButton();
    auto* d = new QVDisabled(b, true);
    w.show(d);
    // While disabled, the click never reaches the button, and the button is drawn through a
    // QGraphicsOpacityEffect at 0.5. Enabling removes the effect and lets the click through.
    kit_test::clickThroughWindow(b);
    EXPECT_EQ(clicksOf(b), 0);
    EXPECT_DOUBLE_EQ(d->effectiveOpacity(), 0.5);
    ASSERT_TRUE(qobject_cast<QGraphicsOpacityEffect*>(b->graphicsEffect()));
    d->setDisabled(false);
    kit_test::clickThroughWindow(b);
    EXPECT_EQ(clicksOf(b), 1);
    EXPECT_FALSE(b->graphicsEffect());
}

TEST(QVDisabled, NestedDisabledPartsAreDimmedOnceAndStillBlock) {
    Window w;
    QPushButton* b = countingButton();
    auto* inner = new QVDisabled(b, true);
    auto* middle = new QVDisabled(inner, false);
    auto* outer = new QVDisabled(middle, true);
    w.show(outer);
    // Only the outermost disabled layer dims, so the button ends up at 0.5 rather than 0.5 * 0.5 =
    // 0.25. The inner layer still reports 0.5 as the opacity in effect.
    EXPECT_TRUE(outer->dims());
    EXPECT_FALSE(middle->dims());
    EXPECT_FALSE(inner->dims());
    EXPECT_DOUBLE_EQ(inner->effectiveOpacity(), 0.5);
    outer->setDisabled(false);
    kit_test::clickThroughWindow(b);
    EXPECT_EQ(clicksOf(b), 0) << "the inner one still blocks";
    // Once the outer layer is gone, the inner one dims by itself.
    EXPECT_TRUE(inner->dims());
    EXPECT_DOUBLE_EQ(inner->effectiveOpacity(), 0.5);
    // Disabling the outer layer again takes the dimming back from the inner one.
    outer->setDisabled(true);
    EXPECT_FALSE(inner->dims());
}

TEST(QVDisabled, EnabledInsideADimmedSubtreeAddsNothing) {
    Window w;
    QPushButton* b = countingButton();
    auto* inner = new QVDisabled(b, false);
    auto* outer = new QVDisabled(inner, true);
    w.show(outer);
    EXPECT_FALSE(inner->dims());
    // An enabled layer does not make its child ignore the mouse. The opacity it reports is the 0.5
    // of the dimmed layer above it.
    EXPECT_FALSE(b->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_DOUBLE_EQ(inner->effectiveOpacity(), 0.5);
}

// Paints itself blue; not an opaque widget, so what lies behind is drawn first.
class BlueBlock : public QWidget {
public:
    // A fixed 40 x 40 size makes (20, 20) its centre, the point sampled below.
    BlueBlock() { setFixedSize(40, 40); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::blue); }
};

TEST(QVDisabled, DimmingFollowsAPartMovedUnderOrOutOfADimmedOne) {
    // A blue block in a disabled layer, inside a container that moves between
    // a plain holder and a dimmed one; on the window it must always show
    // at half strength: never a quarter (dimmed twice), never full (left undimmed).
    QWidget root;
    // A filled background makes pixel (1, 1) the window colour that the expected blend starts
    // from.
    root.setAutoFillBackground(true);
    auto* row = new QHBoxLayout(&root);
    auto* plainHolder = new QWidget;
    new QVBoxLayout(plainHolder);
    auto* dimmedHolder = new QWidget;
    new QVBoxLayout(dimmedHolder);
    row->addWidget(plainHolder);
    row->addWidget(new QVDisabled(dimmedHolder, true));
    auto* block = new BlueBlock;
    auto* container = new QWidget;
    dimmedHolder->layout()->addWidget(container);
    (new QVBoxLayout(container))->addWidget(new QVDisabled(block, true));
    root.resize(300, 100);
    root.show();
    QCoreApplication::processEvents();
    // What the window shows, through its backing store.
    auto screen = [&] {
        // Several rounds of events let the reparenting and relayout settle before the forced
        // repaint and the screen grab.
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        root.repaint();
        return root.screen()->grabWindow(root.winId()).toImage();
    };
    auto expectHalf = [&](const char* where) {
        const QImage shown = screen();
        const QColor c = shown.pixelColor(block->mapTo(&root, QPoint(20, 20)));
        const QColor bg = shown.pixelColor(1, 1);
        // Blue at half strength over the background: red is halved, since blue has none, and blue
        // moves halfway to 255. On white, that gives red 127 and blue 255; a quarter would show
        // red near 191, and full strength red 0.
        const QColor half(bg.red() / 2, bg.green() / 2, (bg.blue() + 255) / 2);
        EXPECT_NEAR(c.red(), half.red(), 2) << where << " " << c.name().toStdString();
        EXPECT_NEAR(c.blue(), half.blue(), 2) << where << " " << c.name().toStdString();
    };
    expectHalf("inside the dimmed part");
    // Adding the container to another layout reparents it, which moves it out of the dimmed
    // holder.
    plainHolder->layout()->addWidget(container);
    expectHalf("moved out");
    dimmedHolder->layout()->addWidget(container);
    expectHalf("moved back in");
}

TEST(QVTooltip, EmptyMessageGivesNoHintAndNoHelpPointer) {
    ManualTimers timers;
    Window w;
    auto* t = new QVTooltip([] { return QString(); }, new QVText("child"));
    t->setTimerFactory(timers.factory());
    w.show(t);
    QEvent enter(QEvent::Enter);
    // The Enter event is sent directly rather than produced by a real mouse move.
    QCoreApplication::sendEvent(t, &enter);
    timers.advance(1000ms);
    EXPECT_FALSE(t->isHintVisible());
    // With an empty message, no hint appears even after 1000 ms, and the tooltip sets no cursor of
    // its own.
    EXPECT_FALSE(t->testAttribute(Qt::WA_SetCursor));
}

TEST(QVTooltip, HintShowsAfterTheWaitAndHidesOnLeave) {
    ManualTimers timers;
    Window w;
    int calls = 0;
    auto* t = new QVTooltip([&calls] { ++calls; return QString("hint"); }, new QVText("child"));
    t->setTimerFactory(timers.factory());
    w.show(t);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(t, &enter);
    EXPECT_EQ(t->cursor().shape(), Qt::WhatsThisCursor);
    // The hint waits exactly 500 ms: it is still hidden at 499 ms and shown at 500 ms.
    timers.advance(499ms);
    EXPECT_FALSE(t->isHintVisible());
    timers.advance(1ms);
    EXPECT_TRUE(t->isHintVisible());
    EXPECT_EQ(t->hintText(), "hint");
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(t, &leave);
    EXPECT_FALSE(t->isHintVisible());
    // The message function is called again rather than cached, so a changing text is picked up.
    EXPECT_GT(calls, 1) << "the message is asked anew";
}

TEST(QVFilledButton, TooltipOnlyWhenItDiffersFromTheLabel) {
    // Designated initializers must follow the field order of the button's options struct, so any
    // new fields here have to keep that order.
    QVFilledButton same({.label = [] { return QString("Start"); }, .tooltip = [] { return QString("Start"); }});
    EXPECT_FALSE(same.tooltip()->hasHint());
    QVFilledButton iconOnly({.icon = QVIcon::toQIcon(QVIcons::gear, Qt::black), .tooltip = [] { return QString("Choose"); }});
    EXPECT_TRUE(iconOnly.tooltip()->hasHint());
    EXPECT_TRUE(iconOnly.iconShown());
    // A hint appears only when its text differs from the label. With both empty there is none.
    EXPECT_FALSE(QVFilledButton::showTooltip("", ""));
}

TEST(QVFilledButton, LabelInCapitalsInTheContrastColour) {
    QVFilledButton b({.label = [] { return QString("Start"); }, .color = QColor(0xFF198754)});
    ASSERT_TRUE(b.label());
    ASSERT_TRUE(b.label()->textView());
    EXPECT_EQ(b.label()->textView()->text(), "START");
    // The label is shown in capitals, and the foreground is chosen against the fill: white on the
    // dark green, black on the amber.
    EXPECT_EQ(b.foreground(), QColor(Qt::white));
    EXPECT_EQ(b.label()->textView()->effectiveColor(), QColor(Qt::white));
    QVFilledButton light({.label = [] { return QString("x"); }, .color = QColor(0xFFFFC107)});
    EXPECT_EQ(light.foreground(), QColor(Qt::black));
}

TEST(QVFilledButton, DisabledDoesNotPressIsDimmedAndStillHints) {
    ManualTimers timers;
    Window w;
    int pressed = 0;
    auto* b = new QVFilledButton({.onPressed = [&pressed] { ++pressed; },
                                  .label = [] { return QString("Start"); },
                                  .tooltip = [] { return QString("Starts the job"); },
                                  .disabled = true});
    b->tooltip()->setTimerFactory(timers.factory());
    w.show(b);
    // Hover over the (blocked) button reaches the tooltip outside the layer.
    // From elsewhere first: a move to where an earlier test left the pointer is no move.
    QTest::mouseMove(kit_test::windowOf(b), QPoint(1, 1));
    QTest::mouseMove(kit_test::windowOf(b), kit_test::inWindow(b->button()));
    QCoreApplication::processEvents();
    // The hover reaches the tooltip outside the disabled layer, so after the 500 ms wait the hint
    // shows even though the button is blocked.
    timers.advance(500ms);
    EXPECT_TRUE(b->tooltip()->isHintVisible());
    kit_test::clickThroughWindow(b->button());
    EXPECT_EQ(pressed, 0);
    EXPECT_DOUBLE_EQ(b->disabledLayer()->effectiveOpacity(), 0.5);
    // While disabled the button shows the arrow cursor; once enabled, the pointing hand.
    EXPECT_EQ(b->button()->cursor().shape(), Qt::ArrowCursor);

    b->setDisabled(false);
    kit_test::clickThroughWindow(b->button());
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(b->button()->cursor().shape(), Qt::PointingHandCursor);
}

TEST(QVFilledButton, IconRuleAndSpacingFromTheButtonSettings) {
    KitTheme::ButtonSettings noIcon;
    noIcon.showFilledButtonIcon = false;
    // The icon is hidden only when there is a label and the settings turn it off. With no settings
    // it shows. The gap is 15 without settings and follows settings.spacing when given.
    EXPECT_FALSE(QVFilledButton::showIcon("Start", noIcon));
    EXPECT_TRUE(QVFilledButton::showIcon("", noIcon));
    EXPECT_TRUE(QVFilledButton::showIcon("Start", std::nullopt));
    EXPECT_DOUBLE_EQ(QVFilledButton::spacing(std::nullopt), 15);
    KitTheme::ButtonSettings wide;
    wide.spacing = 4;
    EXPECT_DOUBLE_EQ(QVFilledButton::spacing(wide), 4);
    // Without settings: no minimum width, the gap of 15.
    QVFilledButton b({.icon = QVIcon::toQIcon(QVIcons::gear, Qt::black), .label = [] { return QString("Go"); }});
    EXPECT_EQ(b.button()->minimumWidth(), 0);
    EXPECT_EQ(b.button()->layout()->spacing(), 15);
    EXPECT_TRUE(b.iconShown());
}

namespace {

// A pixel of the button inside its circle but outside the icon, as the window shows it.
QColor ringPixel(QVIconButton* b) {
    QWidget* top = b->window();
    // The whole top window is grabbed, so the pixel includes what the parents paint behind the
    // button.
    return top->grab().toImage().pixelColor(b->mapTo(top, QPoint(4, b->height() / 2)));
}

QColor over(const QColor& bg, const QColor& fg, double alpha) {
    // Linear blend rounded to the nearest integer. For example, bg 255, fg 0 and alpha 0.08 give
    // 255 - 20.4 = 234.6, which rounds to 235.
    auto mix = [alpha](int b, int f) { return int(std::lround(b + (f - b) * alpha)); };
    return QColor(mix(bg.red(), fg.red()), mix(bg.green(), fg.green()), mix(bg.blue(), fg.blue()));
}

void expectNear(const QColor& got, const QColor& want) {
    // Each channel may be off by 1, and the failure message shows both colours by name.
    EXPECT_NEAR(got.red(), want.red(), 1) << got.name().toStdString() << " vs " << want.name().toStdString();
    EXPECT_NEAR(got.green(), want.green(), 1) << got.name().toStdString() << " vs " << want.name().toStdString();
    EXPECT_NEAR(got.blue(), want.blue(), 1) << got.name().toStdString() << " vs " << want.name().toStdString();
}

} // namespace

TEST(QVIconButton, HoverAndPressTintTheIconThemeColourWhenGivenNone) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        Window w;
        kit_test::applyLook(&w.root, dark);
        int taps = 0;
        auto* themed = new QVIconButton(QVIcon::toQIcon(QVIcons::gear, Qt::black), [&taps] { ++taps; });
        auto* red = new QVIconButton(QVIcon::toQIcon(QVIcons::gear, Qt::black), {}, QColor(Qt::red));
        w.layout->addWidget(red);
        w.show(themed);
        const QColor bg = ringPixel(themed);
        const QColor base = *Theme::of(themed).iconTheme.color;
        // The background must differ from the icon colour, or the tints below could not be seen.
        ASSERT_NE(bg.rgb(), base.rgb());
        EXPECT_EQ(themed->cursor().shape(), Qt::PointingHandCursor);

        QWindow* win = kit_test::windowOf(themed);
        QTest::mouseMove(win, QPoint(1, 1));
        QTest::mouseMove(win, kit_test::inWindow(themed));
        QCoreApplication::processEvents();
        // Hovering tints the ring with the theme's icon colour at 8 %, and pressing at 1 %. The
        // tap counts on release.
        expectNear(ringPixel(themed), over(bg, base, 0.08));
        QTest::mousePress(win, Qt::LeftButton, {}, kit_test::inWindow(themed));
        QCoreApplication::processEvents();
        expectNear(ringPixel(themed), over(bg, base, 0.01));
        QTest::mouseRelease(win, Qt::LeftButton, {}, kit_test::inWindow(themed));
        QCoreApplication::processEvents();
        EXPECT_EQ(taps, 1);

        // A colour given is the base instead.
        QTest::mouseMove(win, kit_test::inWindow(red));
        QCoreApplication::processEvents();
        expectNear(ringPixel(red), over(bg, Qt::red, 0.08));
        // Once the pointer is over the red button, it tints with red, and the themed one goes back
        // to the bare background.
        expectNear(ringPixel(themed), bg);
    }
}

TEST(QVBorderDecoration, AllAndAllRound) {
    const QVBoxDecoration square = QVBorderDecoration::all(Qt::white, Qt::black, 0,
        {.bottomLeft = true, .bottomRight = true, .topLeft = true, .topRight = true});
    // Radius 0 leaves every chosen corner square, and with no shadow flag there are no shadows.
    for (double r : {square.topLeft, square.topRight, square.bottomLeft, square.bottomRight}) EXPECT_EQ(r, 0);
    EXPECT_FALSE(square.shadows.has_value());

    // Only the corners flagged get the radius. With the shadow flag there is one grey shadow with
    // blur 13 and spread 5 at about 0.8 alpha. Its offset is (0, 0) with the top corners only and
    // (0, 3) with all four.
    const QVBoxDecoration top = QVBorderDecoration::all(Qt::white, Qt::black, 8, {.shadow = true, .topLeft = true, .topRight = true});
    EXPECT_EQ(top.topLeft, 8);
    EXPECT_EQ(top.bottomLeft, 0);
    ASSERT_TRUE(top.shadows.has_value());
    ASSERT_EQ(top.shadows->size(), 1u);
    const QVBoxShadow& s = top.shadows->front();
    EXPECT_EQ(s.offset, QPointF(0, 0));
    EXPECT_EQ(s.blurRadius, 13);
    EXPECT_EQ(s.spreadRadius, 5);
    EXPECT_EQ(s.color.rgb(), QColor(0x9E, 0x9E, 0x9E).rgb());
    EXPECT_NEAR(s.color.alphaF(), 0.8, 0.01);
    const QVBoxDecoration round4 = QVBorderDecoration::all(Qt::white, Qt::black, 8,
        {.bottomLeft = true, .bottomRight = true, .shadow = true, .topLeft = true, .topRight = true});
    EXPECT_EQ(round4.shadows->front().offset, QPointF(0, 3));

    // allRound uses a fully clear fill, a 1-wide border and radius 10 on all corners.
    const QVBoxDecoration r = QVBorderDecoration::allRound(Qt::blue);
    EXPECT_EQ(r.color.alpha(), 0);
    EXPECT_EQ(r.borderWidth, 1);
    for (double c : {r.topLeft, r.topRight, r.bottomLeft, r.bottomRight}) EXPECT_EQ(c, 10);
}

TEST(QVRoundedBorderInputDecoration, FollowsTheThemeBrightness) {
    QWidget light, dark;
    kit_test::applyLook(&light, false);
    kit_test::applyLook(&dark, true);
    const QColor c(0x1E, 0x88, 0xE5);
    // On a light theme, the label and the border take the given colour, with radius 5 and label
    // size 14. On a dark theme, the label and focused border use fixed light greys, and only the
    // enabled border keeps the given colour.
    const QVInputDecoration l = QVRoundedBorderInputDecoration(c, &light, "Folder");
    EXPECT_EQ(l.labelColor, c);
    EXPECT_EQ(l.border.color, c);
    EXPECT_EQ(l.enabledBorder.radius, 5);
    EXPECT_EQ(l.labelFontSize, 14);
    const QVInputDecoration d = QVRoundedBorderInputDecoration(c, &dark, "Folder");
    EXPECT_EQ(d.labelColor, QColor(0xDC, 0xDC, 0xDC));
    EXPECT_EQ(d.border.color, QColor(0xFA, 0xFA, 0xFA));
    EXPECT_EQ(d.enabledBorder.color, c);
}

TEST(QVBorderContainer, DisabledBlocksItsChild) {
    Window w;
    QPushButton* b = countingButton();
    // The disabled flag given when the container is built blocks clicks on its child until
    // setDisabled(false).
    auto* c = new QVBorderContainer("Folder", b, true);
    w.show(c);
    kit_test::clickThroughWindow(b);
    EXPECT_EQ(clicksOf(b), 0);
    c->setDisabled(false);
    kit_test::clickThroughWindow(b);
    EXPECT_EQ(clicksOf(b), 1);
}

TEST(QVFilledButton, ReadsTheThemeAndFollowsItsChange) {
    QWidget root;
    kit_test::applyLook(&root, false); // the program's theme: no icon beside a label, gap 5, 50 x 37.5 at least
    auto* withLabel = new QVFilledButton({.icon = QVIcon::toQIcon(QVIcons::gear, Qt::black), .label = [] { return QString("Go"); }}, &root);
    auto* iconOnly = new QVFilledButton({.icon = QVIcon::toQIcon(QVIcons::gear, Qt::black)}, &root);
    EXPECT_FALSE(withLabel->iconShown());
    EXPECT_TRUE(iconOnly->iconShown());
    EXPECT_EQ(withLabel->button()->layout()->spacing(), 5);
    EXPECT_EQ(withLabel->button()->minimumWidth(), 50);
    const QColor lightPrimary = withLabel->background();
    // The fill follows the theme's primary colour and changes when a dark look is applied. The
    // label colour stays equal to the computed foreground.
    EXPECT_EQ(lightPrimary, KitTheme::primary(&root));
    kit_test::applyLook(&root, true);
    EXPECT_EQ(withLabel->background(), KitTheme::primary(&root));
    EXPECT_NE(withLabel->background(), lightPrimary);
    EXPECT_EQ(withLabel->label()->textView()->effectiveColor(), withLabel->foreground());

    // A theme with other button settings: the icon shows beside the label, 50 high.
    Theme::apply(&root, ThemeOrbelt::instance().light());
    EXPECT_TRUE(withLabel->iconShown());
    EXPECT_EQ(withLabel->button()->minimumHeight(), 50);
    EXPECT_EQ(withLabel->background(), QColor(0xFF005CB2));
    kit_test::applyLook(&root, false);
    EXPECT_FALSE(withLabel->iconShown());
    EXPECT_EQ(withLabel->button()->minimumHeight(), 40);
}
