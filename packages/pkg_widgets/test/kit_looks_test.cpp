// The tooltip's hint and text on the dark theme.
#include "kit_test_support.h"
#include "pkg_widgets/src/common/qv_text.h"
#include "pkg_widgets/src/common/qv_tooltip.h"

#include <QLabel>
#include <QVBoxLayout>
#include <gtest/gtest.h>

// Runs for the light and the dark theme. showHint() must make the tooltip's hint visible with the
// text from its function. The hint is found as a child widget that is its own top-level window;
// the loop keeps the last such child.
TEST(KitLooks, TooltipHint) {
    for (bool dark : {false, true}) {
        QWidget root;
        kit_test::applyLook(&root, dark);
        auto* l = new QVBoxLayout(&root);
        auto* t = new QVTooltip([] { return QString("Starts the job"); }, new QLabel("hover me"));
        l->addWidget(t);
        root.show();
        t->showHint();
        QCoreApplication::processEvents();
        ASSERT_TRUE(t->isHintVisible());
        EXPECT_EQ(t->hintText(), QStringLiteral("Starts the job"));
        QWidget* shown = nullptr;
        for (QWidget* c : t->findChildren<QWidget*>()) if (c->isWindow()) shown = c;
        ASSERT_TRUE(shown);
        EXPECT_TRUE(shown->isVisible());
    }
}

// On the dark theme the window colour must be dark (lightness below 60) and the text colour light
// (above 150). A failure prints the text's effective colour and its palette's WindowText colour.
TEST(KitLooks, TextIsReadableOnTheDarkTheme) {
    QWidget root;
    kit_test::applyLook(&root, true);
    auto* l = new QVBoxLayout(&root);
    auto* t = new QVText("x");
    l->addWidget(t);
    root.show();
    QCoreApplication::processEvents();
    const QColor window = root.palette().color(QPalette::Window);
    EXPECT_LT(window.lightness(), 60);
    EXPECT_GT(t->effectiveColor().lightness(), 150) << t->effectiveColor().name().toStdString() << " "
                                                    << t->palette().color(QPalette::WindowText).name().toStdString();
}
