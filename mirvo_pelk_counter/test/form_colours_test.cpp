// The program's form in the program's window, light and dark: the frame's
// floating label and the text of a folder not yet chosen read at 4.5:1 at
// least on the page, measured on the window's pixels; and that text, the
// field's hint, is told from a chosen folder's name.

#include "mirvo_pelk_counter/src/widgets/mirvo_pelk_counter_form.h"
#include "pkg_dark_mode/src/qv_dark_mode_model.h"
#include "pkg_locale/src/qv_locale_model.h"
#include "pkg_core_ui/src/utils/qv_directory_picker.h"
#include "pkg_widgets/src/buttons/qv_filled_button.h"
#include "pkg_widgets/src/common/kit_theme.h"
#include "pkg_widgets/src/common/qv_text.h"
#include "pkg_widgets/src/decorations/qv_border_container.h"
#include "pkg_simple_runner/test/text_contrast.h"
#include "program_fixture.h"

#include <QAbstractButton>
#include <QImage>
#include <QTemporaryDir>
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

// An empty field shows its hint, dimmer than a chosen folder's name, so it is
// never taken for one: on the window's pixels, in both themes the hint reads
// on the page and stands 3:1 from the name (what must be told apart), and in
// the dark it is as faint against its page as in the light. Nearer the light
// theme's distance from the name it cannot come: the dark theme's text stands
// less far from its page, and the hint must still read at 4.5:1.
TEST(FormColours, TheHintOfAnEmptyFieldStandsApartFromAChosenFolder) {
    ToolFolder tools({QStringLiteral("pdfinfo"), QStringLiteral("soffice")});
    QTemporaryDir jobs;
    const QString week = jobs.path() + QStringLiteral("/Week 12");
    ASSERT_TRUE(QDir().mkpath(week));
    QVDirectoryPicker::setDialog([&](QWidget*, const QString&, QVDirectoryPicker::Answer answer) { answer(week); });
    Program program;
    program.timers.advance(std::chrono::milliseconds(1000));
    settle();
    auto* form = program.window.findChild<MirvoPelkCounterForm*>();
    ASSERT_NE(form, nullptr);
    QVSingleDirectorySelector* selector = form->selector();
    ASSERT_NE(selector, nullptr);
    const auto darkMode = program.read<QVDarkModeModel>();
    program.read<QVLocaleModel>()->setLocale(QStringLiteral("nl_NL"));
    const auto shownIn = [&](bool dark) {
        if ((darkMode->mode() == ThemeMode::dark) != dark) darkMode->toggleMode();
        settle();
        EXPECT_EQ(KitTheme::isDark(selector), dark);
        return textContrastIn(program.window.grab().toImage(), areaIn(selector->folderText(), &program.window));
    };

    // Light, then switched to dark in place; a folder chosen while dark, then light again.
    const TextContrast hintLight = shownIn(false);
    const TextContrast hintDark = shownIn(true);
    ASSERT_EQ(selector->folderText()->text(), QStringLiteral("Productie map"));
    selector->button()->button()->click();
    settle();
    QVDirectoryPicker::setDialog({});
    ASSERT_EQ(selector->folderText()->text(), QStringLiteral("Week 12"));
    const TextContrast valueDark = shownIn(true);
    const TextContrast valueLight = shownIn(false);

    const struct {
        const char* name;
        TextContrast hint, value;
    } themes[] = {{"light", hintLight, valueLight}, {"dark", hintDark, valueDark}};
    for (const auto& t : themes) {
        SCOPED_TRACE(t.name);
        const std::string shown = "hint " + t.hint.describe() + ", name " + t.value.describe();
        EXPECT_EQ(t.hint.background.rgb(), t.value.background.rgb()) << "both on the page";
        EXPECT_GE(t.hint.ratio(), 4.5) << shown;
        EXPECT_LT(t.hint.ratio(), t.value.ratio()) << "the hint is dimmer: " << shown;
        const double apart = ColorExtension::contrastRatio(t.hint.ink, t.value.ink);
        EXPECT_GE(apart, 3.0) << shown << "; hint and name " << apart << " apart";
    }
    EXPECT_NEAR(hintDark.ratio(), hintLight.ratio(), 0.2) << "as faint on the page: dark " << hintDark.describe()
                                                           << ", light " << hintLight.describe();
}
