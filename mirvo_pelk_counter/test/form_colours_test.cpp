// The program's form in the program's window, light and dark: the frame's
// floating label and the text of a folder not yet chosen read at 4.5:1 at
// least on the page, measured on the window's pixels.

#include "mirvo_pelk_counter/src/widgets/mirvo_pelk_counter_form.h"
#include "pkg_dark_mode/src/qv_dark_mode_model.h"
#include "pkg_locale/src/qv_locale_model.h"
#include "pkg_widgets/src/common/kit_theme.h"
#include "pkg_widgets/src/common/qv_text.h"
#include "pkg_widgets/src/decorations/qv_border_container.h"
#include "pkg_simple_runner/test/text_contrast.h"
#include "program_fixture.h"

#include <QImage>
#include <gtest/gtest.h>

TEST(FormColours, LabelAndUnchosenFolderReadAtLeast4p5To1InBothVariants) {
    ToolFolder tools({QStringLiteral("pdfinfo"), QStringLiteral("soffice")});
    Program program;
    program.timers.advance(std::chrono::milliseconds(1000));
    settle();
    auto* form = program.window.findChild<MirvoPelkCounterForm*>();
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->selector(), nullptr);
    QVSingleDirectorySelector* selector = form->selector();
    ASSERT_TRUE(selector->folderName().isEmpty());
    const auto darkMode = program.read<QVDarkModeModel>();
    program.read<QVLocaleModel>()->setLocale(QStringLiteral("en_US"));
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        if ((darkMode->mode() == ThemeMode::dark) != dark) darkMode->toggleMode();
        settle();
        ASSERT_EQ(KitTheme::isDark(selector), dark);
        const QImage shown = program.window.grab().toImage();
        const QColor page = KitTheme::pageBackground(selector);

        const QRect text = areaIn(selector->folderText(), &program.window);
        const TextContrast unchosen = textContrastIn(shown, text);
        EXPECT_EQ(unchosen.background.rgb(), page.rgb());
        EXPECT_NE(unchosen.ink.rgb(), page.rgb()) << "the text is shown";
        EXPECT_GE(unchosen.ratio(), 4.5) << "unchosen folder: " << unchosen.describe();

        // The label floats on the frame's top edge, at the start.
        const QRect frame = areaIn(selector->frame(), &program.window);
        const TextContrast label =
            textContrastIn(shown, QRect(frame.topLeft(), QSize(frame.width() / 2, selector->fontMetrics().height())));
        EXPECT_EQ(label.background.rgb(), page.rgb());
        EXPECT_GE(label.ratio(), 4.5) << "frame label: " << label.describe();
    }
    darkMode->toggleMode(); // back to light for whoever comes next
}
