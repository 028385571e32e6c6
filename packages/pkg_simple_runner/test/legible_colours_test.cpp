// Text the user reads in the runner, measured on the window's pixels in the
// program's theme, light and dark: the step trail on its bar, and the time
// and the text of each kind of log line on the log, at 4.5:1 at least.

#include "pkg_dark_mode/src/qv_dark_mode_model.h"
#include "pkg_simple_runner/src/widgets/bread_crumb_trail.h"
#include "pkg_simple_runner/src/widgets/worker_runner_model.h"
#include "pkg_widgets/src/common/kit_theme.h"
#include "pkg_widgets/src/common/qv_log_viewer.h"
#include "shell_fixture.h"
#include "text_contrast.h"

#include <QImage>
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
