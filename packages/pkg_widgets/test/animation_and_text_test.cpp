/*
 * Checks the animated widgets and the package's texts. Animations are stepped through their
 * controllers with kit_test::step, not by wall-clock time, so colours, turns and swing counts can
 * be compared exactly at chosen times. A pause in the BlinkText is driven through ManualTimers.
 * The static bold-text switch is turned on and back off within one test. The text checks cover
 * English and Dutch lookup, both directly and through a widget's inherited locale.
 */
#include "kit_test_support.h"
#include "pkg_icons/src/widgets/qv_icon.h"
#include "pkg_state_management/src/one_shot_timer.h"
#include "pkg_widgets/src/animations/qv_processing_animation.h"
#include "pkg_widgets/src/animations/qv_spinner.h"
#include "pkg_widgets/src/animations/qv_tetris_animation.h"
#include "pkg_widgets/src/l10n/pkg_widgets_text.h"
#include "pkg_widgets/src/third_party/blinking_text/blink_text.h"

#include <QMovie>
#include <QPainter>
#include <QVariantAnimation>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Begin and end colours of the blink. Halfway through a swing the red channel is expected near
// (158 + 237) / 2 = 197.
const QColor kGrey(0x9E, 0x9E, 0x9E);
const QColor kRed(0xED, 0x2E, 0x1C);

// Builds BlinkText options with the given number of times. The default of 0 is used where the
// blink is expected to keep running.
BlinkText::Options blink(int times = 0) {
    BlinkText::Options o;
    o.text = "Download 2.0.0";
    o.beginColor = kGrey;
    o.endColor = kRed;
    o.times = times;
    return o;
}

} // namespace

TEST(QVSpinner, TurnsAQuarterIn900msOfA3600msTurn) {
    QVSpinner s(QVIcon::toQIcon(QVIcons::gear, Qt::black), 3600ms, 100, Qt::blue);
    auto clock = [&s](int ms) { kit_test::step(s.controller(), ms); };
    // A 3600 ms turn goes a quarter in 900 ms. Adding 3150 ms gives 4050 ms in all, which is 450
    // ms into the second turn, and 450 / 3600 = 0.125.
    clock(900);
    EXPECT_NEAR(s.turns(), 0.25, 0.002);
    clock(2700 + 450);
    EXPECT_NEAR(s.turns(), 0.125, 0.002) << "it starts over after a whole turn";
    EXPECT_EQ(s.size(), QSize(100, 100));
}

TEST(BlinkText, SwingsToTheEndColourAndBackEverySecond) {
    BlinkText t(blink());
    auto clock = [&t](int ms) { kit_test::step(t.controller(), ms); };
    EXPECT_EQ(t.currentColor(), kGrey);
    // One swing takes 500 ms: mid colour at 250, red at 500 (swing 1), grey at 1000 and red again
    // at 1500 (swing 2).
    clock(250);
    const QColor mid = t.currentColor();
    EXPECT_NEAR(mid.red(), (kGrey.red() + kRed.red()) / 2, 2);
    clock(250);
    EXPECT_EQ(t.currentColor(), kRed);
    EXPECT_EQ(t.completedSwings(), 1);
    clock(500);
    EXPECT_EQ(t.currentColor(), kGrey);
    clock(500);
    EXPECT_EQ(t.currentColor(), kRed);
    EXPECT_EQ(t.completedSwings(), 2);
    EXPECT_TRUE(t.isRunning());
}

TEST(BlinkText, StopsAfterTimesSwingsOnceBackAtTheBeginColour) {
    ManualTimers timers;
    BlinkText t(blink(1));
    auto clock = [&t](int ms) { kit_test::step(t.controller(), ms); };
    // The timer factory is set before any stepping, so the timer the blink starts after its last
    // swing comes from ManualTimers.
    t.setTimerFactory(timers.factory());
    clock(500);
    EXPECT_EQ(t.completedSwings(), 1);
    clock(500);
    // After the one allowed swing and the 500 ms back to grey, firing the manual timer lets it
    // end. A further 700 ms then leaves it stopped at grey, with the swing count still 1.
    timers.advance(500ms);
    EXPECT_EQ(t.currentColor(), kGrey);
    clock(700);
    EXPECT_FALSE(t.isRunning());
    EXPECT_EQ(t.currentColor(), kGrey);
    EXPECT_EQ(t.completedSwings(), 1);
}

TEST(BlinkText, BoldWhenThePlatformAsksForBoldText) {
    BlinkText plain(blink());
    EXPECT_NE(plain.effectiveFont().weight(), QFont::Bold);
    // The switch is static, so it is set only around building the bold instance and cleared after,
    // leaving later widgets at normal weight. The plain instance was built before it was set.
    BlinkText::setPlatformBoldText(true);
    BlinkText bold(blink());
    EXPECT_EQ(bold.effectiveFont().weight(), QFont::Bold);
    BlinkText::setPlatformBoldText(false);
}

TEST(QVTetrisAnimation, FramesAreCroppedBlackSilhouettesAt12Percent) {
    QVTetrisAnimation a;
    ASSERT_TRUE(a.movie()->isValid());
    EXPECT_GT(a.movie()->frameCount(), 10);
    const QImage frame = a.movie()->currentImage();
    const QImage img = a.currentImage();
    // Frames are cropped to 87 % of the width and 61 % of the height, rounded with qRound. For
    // example, a 200-pixel-wide frame would give qRound(174.0) = 174.
    EXPECT_EQ(img.width(), qRound(frame.width() * 0.87));
    EXPECT_EQ(img.height(), qRound(frame.height() * 0.61));
    // Opaque picture pixels become black at alpha 31 (12 %); the rest stays clear.
    bool sawBlock = false;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // Fully clear pixels are skipped; every other pixel is checked.
            if (c.alpha() == 0) continue;
            EXPECT_EQ(c.alpha(), 31);
            EXPECT_EQ(c.red() + c.green() + c.blue(), 0);
            sawBlock = true;
        }
    }
    // The first frame may be empty; some frame shows blocks.
    for (int i = 0; !sawBlock && i < a.movie()->frameCount(); ++i) {
        // The loop ends as soon as one frame shows a pixel at alpha 31.
        a.movie()->jumpToFrame(i);
        const QImage f = a.currentImage();
        for (int y = 0; !sawBlock && y < f.height(); ++y)
            for (int x = 0; !sawBlock && x < f.width(); ++x) sawBlock = f.pixelColor(x, y).alpha() == 31;
    }
    EXPECT_TRUE(sawBlock);
}

// On the splash's page, light or dark, the blocks stand out from the page.
TEST(QVTetrisAnimation, ShowsOnALightAndADarkPage) {
    for (const bool dark : {false, true}) {
        QWidget root;
        kit_test::applyLook(&root, dark);
        auto* a = new QVTetrisAnimation(&root);
        // Playback is paused so that jumpToFrame decides which frame each grab shows.
        a->movie()->setPaused(true);
        root.resize(a->sizeHint());
        a->resize(a->sizeHint());
        root.show();
        QCoreApplication::processEvents();
        // The lightness of the page comes from the palette's Window colour. Over every frame,
        // `strongest` keeps the largest lightness gap of any pixel from the page, and at least 25
        // is needed.
        const int page = root.palette().color(QPalette::Window).lightness();
        int strongest = 0;
        for (int i = 0; i < a->movie()->frameCount(); ++i) {
            a->movie()->jumpToFrame(i);
            const QImage shot = root.grab().toImage();
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    strongest = std::max(strongest, std::abs(shot.pixelColor(x, y).lightness() - page));
        }
        EXPECT_GE(strongest, 25) << (dark ? "dark" : "light");
    }
}

TEST(QVProcessingAnimation, TurnsTheGearIconInThePrimaryColour) {
    QWidget root;
    kit_test::applyLook(&root, false);
    auto* a = new QVProcessingAnimation(100, &root);
    root.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(a->spinner());
    EXPECT_EQ(a->spinner()->controller()->duration(), 3600);
    a->spinner()->controller()->pause();
    // Paused at time 0, the spinner shows the gear unturned, so it can be compared with a gear
    // painted directly.
    a->spinner()->controller()->setCurrentTime(0);

    // What it shows, unturned, is the gear of the icon set in the primary colour.
    const QColor primary = Theme::of(a).colorScheme.primary;
    QImage shown(100, 100, QImage::Format_ARGB32_Premultiplied);
    shown.fill(Qt::transparent);
    a->render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
    QImage gear(100, 100, QImage::Format_ARGB32_Premultiplied);
    gear.fill(Qt::transparent);
    {
        QPainter p(&gear);
        QVIcon::paint(&p, QRectF(0, 0, 100, 100), QVIcons::gear, primary);
    }
    int inked = 0, same = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            const QColor want = gear.pixelColor(x, y), got = shown.pixelColor(x, y);
            // Pixels clear in both images are skipped. `inked` counts pixels with alpha 128 or
            // more in either image, and `same` counts those where both agree. Fully opaque shown
            // pixels must also be exactly the primary colour.
            if (want.alpha() < 128 && got.alpha() < 128) continue;
            ++inked;
            if ((want.alpha() >= 128) == (got.alpha() >= 128)) ++same;
            if (got.alpha() == 255) { EXPECT_EQ(got.rgb(), primary.rgb()) << x << "," << y; }
        }
    }
    ASSERT_GT(inked, 500);
    // More than 97 % must agree. For example, with 1000 inked pixels, `same` must be above 1000 *
    // 97 / 100 = 970.
    EXPECT_GT(same, inked * 97 / 100) << same << " of " << inked << " pixels as the gear icon";
}

TEST(PkgWidgetsText, AboutInBothLanguages) {
    EXPECT_EQ(lookupPkgWidgetsText(QLocale("en_US")).about("MIRVO"), "About MIRVO");
    EXPECT_EQ(lookupPkgWidgetsText(QLocale("nl_NL")).about("MIRVO"), "Over MIRVO");
    // Looked up from the widget's context: the locale Qt passes down.
    QWidget root;
    auto* child = new QWidget(&root);
    // The child sets no locale, so it takes its parent's, and the lookup follows each change on
    // root.
    root.setLocale(QLocale("nl_NL"));
    EXPECT_EQ(PkgWidgetsText::of(child).about("X"), "Over X");
    root.setLocale(QLocale("en_US"));
    EXPECT_EQ(PkgWidgetsText::of(child).about("X"), "About X");
}

TEST(PkgWidgetsText, DelegateSupportsEnglishAndDutchOnly) {
    PkgWidgetsTextDelegate d;
    // Support goes by language, not country: nl_BE and en_GB pass, de_DE does not. The delegate
    // does not ask to reload when compared with itself.
    EXPECT_FALSE(d.isSupported(QLocale("de_DE")));
    EXPECT_TRUE(d.isSupported(QLocale("nl_NL")));
    EXPECT_TRUE(d.isSupported(QLocale("nl_BE")));
    EXPECT_TRUE(d.isSupported(QLocale("en_GB")));
    EXPECT_FALSE(d.shouldReload(d));
    // Older language codes are mapped to their current ones before lookup.
    EXPECT_EQ(canonicalLanguageCode("iw"), "he");
    EXPECT_EQ(canonicalLanguageCode("mo"), "ro");
    EXPECT_THROW(lookupPkgWidgetsText(QLocale("fr_FR")), std::invalid_argument);
    // The lookup is repeated to check that the message names the locale. If it had not thrown,
    // EXPECT_THROW above would already have failed.
    try {
        lookupPkgWidgetsText(QLocale("fr_FR"));
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("fr_FR"), std::string::npos);
    }
}
