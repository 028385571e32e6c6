// Text the user reads in the runner, measured on the window's pixels in the
// program's theme, light and dark: the step trail on its bar, and the time
// and the text of each kind of log line on the log, at 4.5:1 at least. In the
// dark theme also what must be told from what lies behind it: the progress
// bar's empty track, the footer's icons and the open language list, its edge
// on the page included.

#include "pkg_dark_mode/src/qv_dark_mode_model.h"
#include "pkg_icons/src/widgets/qv_icon.h"
#include "pkg_locale/src/qv_locale_model.h"
#include "pkg_locale/src/qv_locale_picker.h"
#include "pkg_simple_runner/src/events/busy_event.h"
#include "pkg_simple_runner/src/events/event_bus.h"
#include "pkg_simple_runner/src/events/progress_event.h"
#include "pkg_simple_runner/src/pages/worker_progress.h"
#include "pkg_simple_runner/src/widgets/bread_crumb_trail.h"
#include "pkg_simple_runner/src/widgets/feedback_button.h"
#include "pkg_simple_runner/src/widgets/worker_runner_model.h"
#include "pkg_themes/src/base/theme.h"
#include "pkg_widgets/src/buttons/qv_icon_button.h"
#include "pkg_widgets/src/common/kit_theme.h"
#include "pkg_widgets/src/common/qv_kravix_page.h"
#include "pkg_widgets/src/common/qv_log_viewer.h"
#include "shell_fixture.h"
#include "text_contrast.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QProgressBar>
#include <gtest/gtest.h>

using namespace ShellFixture;

TEST(LegibleColours, TrailAndLogLinesReadAtLeast4p5To1InBothVariants) {
    Shell shell;
    ASSERT_NE(shell.runner(), nullptr);
    WorkerRunnerView* view = shell.runner()->view();
    WorkerRunnerModel* model = shell.runner()->controller().model().get();
    const auto darkMode = shell.read<QVDarkModeModel>();
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        if ((darkMode->mode() == ThemeMode::dark) != dark) darkMode->toggleMode();
        settle();
        ASSERT_EQ(KitTheme::isDark(view), dark);

        model->clear();
        model->addCrumb(StepLabel{QStringLiteral("TEHEE")});
        model->addCrumb(StepLabel{QStringLiteral("HELLE")});
        settle();
        QImage shown = shell.root->grab().toImage();
        const TextContrast trail = textContrastIn(shown, areaIn(view->trail(), shell.root.get()));
        EXPECT_GE(trail.ratio(), 4.5) << "trail: " << trail.describe();
        // The bar as painted under the trail.
        EXPECT_EQ(trail.background.rgb(), WorkerRunnerView::barColour(view).rgb());

        for (const ErrorSeverity severity :
             {ErrorSeverity::error, ErrorSeverity::warning, ErrorSeverity::info, ErrorSeverity::ok}) {
            SCOPED_TRACE(int(severity));
            // A line without text shows only its time; the text stands right of the time cell.
            model->clear();
            model->addLogInfo(QVLogInfo(QString(), false, severity));
            settle();
            const QRect log = areaIn(view->log()->viewport(), shell.root.get());
            const TextContrast time = textContrastIn(shell.root->grab().toImage(), log);
            model->clear();
            model->addLogInfo(QVLogInfo(QStringLiteral("EEEE HHHH TTTT LLLL"), true, severity));
            settle();
            const int textLeft = log.left() + 10 + QVLogViewer::timeCellWidth + 2;
            const TextContrast text =
                textContrastIn(shell.root->grab().toImage(), QRect(QPoint(textLeft, log.top()), log.bottomRight()));
            EXPECT_GE(time.ratio(), 4.5) << "time: " << time.describe();
            EXPECT_NE(time.ink.rgb(), time.background.rgb()) << "the time is shown";
            EXPECT_GE(text.ratio(), 4.5) << "text: " << text.describe();
            EXPECT_EQ(text.background.rgb(), KitTheme::logBackground(view).rgb());
            EXPECT_NE(text.ink.rgb(), text.background.rgb()) << "the line is shown";
        }
    }
    darkMode->toggleMode(); // back to light for whoever comes next
}

namespace {

void setDark(Shell& shell, bool dark) {
    const auto darkMode = shell.read<QVDarkModeModel>();
    if ((darkMode->mode() == ThemeMode::dark) != dark) darkMode->toggleMode();
    settle();
}

} // namespace

TEST(LegibleColours, ProgressTrackAndFooterIconsStandOutInTheDarkTheme) {
    Shell shell;
    ASSERT_NE(shell.view, nullptr);
    setDark(shell, false);
    const auto bus = shell.read<EventBus>();
    bus->fire(BusyEvent{});
    settle();
    bus->fire(ProgressEvent{2, 4, false});
    settle();
    WorkerProgress* progress = shell.view->progress();
    ASSERT_TRUE(progress->isVisible());
    QProgressBar* bar = progress->bar();
    ASSERT_EQ(bar->value() * 2, bar->maximum()); // half full

    // Switched while the job runs: the same box and footer follow.
    setDark(shell, true);
    ASSERT_TRUE(KitTheme::isDark(shell.view));
    ASSERT_EQ(shell.view->progress(), progress);
    const QImage shown = shell.root->grab().toImage();

    // The bar at 2 of 4: its right half is the empty track, on the box around the bars.
    const QColor box = textContrastIn(shown, areaIn(progress, shell.root.get())).background;
    const QPoint emptyPart = bar->mapTo(shell.root.get(), QPoint(bar->width() * 3 / 4, bar->height() / 2));
    const QColor track = shown.pixelColor(emptyPart);
    EXPECT_GE(ColorExtension::contrastRatio(track, box), 1.5) << (track.name() + " on " + box.name()).toStdString();

    // The globe and the bug on the footer.
    auto* globe = shell.view->footerLeft()->findChild<QVKravixPage*>()->findChild<QVIcon*>();
    auto* bug = shell.view->footerLeft()->findChild<FeedbackButton*>()->findChild<QVIconButton*>();
    for (QWidget* icon : {static_cast<QWidget*>(globe), static_cast<QWidget*>(bug)}) {
        ASSERT_NE(icon, nullptr);
        SCOPED_TRACE(icon->metaObject()->className());
        const TextContrast measured = textContrastIn(shown, areaIn(icon, shell.root.get()));
        EXPECT_EQ(measured.background.rgb(), KitTheme::pageBackground(shell.view).rgb()) << "on the footer";
        EXPECT_GE(measured.ratio(), 3.0) << measured.describe();
    }
    setDark(shell, false); // back to light for whoever comes next
}

TEST(LegibleColours, TheOpenLanguageListTakesTheDarkTheme) {
    Shell shell;
    ASSERT_NE(shell.view, nullptr);
    setDark(shell, false);
    // The open list's row that is not the current one, right of its flag: the
    // name of the other language on the list's background; and the list's
    // edge, at the middle of each side, where it meets the page.
    struct OpenList {
        QImage name;
        std::vector<QColor> edge;
    };
    const auto openList = [&]() -> OpenList {
        auto* combo = shell.view->localePicker()->findChild<QComboBox*>();
        combo->showPopup();
        settle();
        QAbstractItemView* list = combo->view();
        EXPECT_TRUE(list->isVisible());
        const QRect row = list->visualRect(list->model()->index(1 - combo->currentIndex(), 0));
        OpenList open{list->viewport()->grab(row.adjusted(combo->iconSize().width() + 10, 0, 0, 0)).toImage(), {}};
        const QImage whole = list->window()->grab().toImage();
        const QRect r = whole.rect();
        for (const QPoint& at : {QPoint(r.left(), r.center().y()), QPoint(r.right(), r.center().y()),
                                 QPoint(r.center().x(), r.top()), QPoint(r.center().x(), r.bottom())})
            open.edge.push_back(whole.pixelColor(at));
        combo->hidePopup();
        settle();
        return open;
    };
    const auto backgroundOf = [](const QImage& name) { return textContrastIn(name, name.rect()).background.rgb(); };
    // How far the list's edge stands from the page: the least of its sides.
    const auto edgeOnPage = [&](const OpenList& open) {
        const QColor page = KitTheme::pageBackground(shell.view);
        double least = 21;
        for (const QColor& edge : open.edge) least = std::min(least, ColorExtension::contrastRatio(edge, page));
        return least;
    };
    const OpenList light = openList();
    const double lightEdge = edgeOnPage(light);

    // Switched to dark, then a new language (a new drop-down) while dark.
    setDark(shell, true);
    for (const QString& locale : {QStringLiteral("en_US"), QStringLiteral("nl_NL")}) {
        SCOPED_TRACE(locale.toStdString());
        shell.read<QVLocaleModel>()->setLocale(locale);
        settle();
        auto* combo = shell.view->localePicker()->findChild<QComboBox*>();
        const QPalette theme = Theme::paletteOf(Theme::of(combo));
        ASSERT_LT(ColorExtension::relativeLuminance(theme.color(QPalette::Base)), 0.2) << "the theme is dark";
        const OpenList open = openList();
        for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Text, QPalette::Highlight})
            EXPECT_EQ(combo->view()->palette().color(role), theme.color(role)) << int(role);
        const TextContrast text = textContrastIn(open.name, open.name.rect());
        EXPECT_EQ(text.background.rgb(), theme.color(QPalette::Base).rgb());
        EXPECT_GE(text.ratio(), 4.5) << text.describe();
        // The edge stands out from the black page as the light theme's grey one does from the white.
        EXPECT_GE(edgeOnPage(open), 3.0) << open.edge.front().name().toStdString();
        EXPECT_GE(edgeOnPage(open), lightEdge) << open.edge.front().name().toStdString();
    }

    // Light again, the same drop-down: the list as it opened before.
    setDark(shell, false);
    const OpenList lightAgain = openList();
    EXPECT_EQ(backgroundOf(lightAgain.name), backgroundOf(light.name));
    EXPECT_EQ(lightAgain.edge, light.edge);
}
