#include "pkg_icons/src/enums/qv_icons.h"
#include "pkg_icons/src/widgets/qv_icon.h"
#include "pkg_themes/src/base/theme.h"
#include "pkg_themes/src/models/qv_theme_model.h"

#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <gtest/gtest.h>

// Every icon in a grid, light and dark, grabbed for a look by eye.
TEST(QVIconGallery, Screenshots) {
    const QString out = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(out);
    QVThemeModel themes;
    for (const bool dark : {false, true}) {
        QWidget window;
        auto* grid = new QGridLayout(&window);
        int i = 0;
        for (QVIcons icon : allQVIcons()) {
            auto* w = new QVIcon(icon);
            w->setToolTip(qvIconName(icon));
            grid->addWidget(w, i / 24, i % 24);
            ++i;
        }
        Theme::apply(&window, dark ? themes.dark() : themes.light());
        window.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(window.grab().save(out + (dark ? QStringLiteral("/icons_dark.png") : QStringLiteral("/icons_light.png"))));
    }
}
