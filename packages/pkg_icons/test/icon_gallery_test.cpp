/*
 * Renders every icon under the light and the dark theme, with no colour of its own. Each icon must
 * draw more than eight opaque pixels (alpha at least 128), and all of them must match the theme's
 * icon colour. A pixel is off tint when any channel differs from the tint by more than 3.
 */
#include "pkg_icons/src/enums/qv_icons.h"
#include "pkg_icons/src/widgets/qv_icon.h"
#include "pkg_themes/src/base/theme.h"
#include "pkg_themes/src/models/qv_theme_model.h"

#include <QImage>
#include <gtest/gtest.h>

// Every icon, as the light and the dark theme show it: something is drawn (a
// missing drawing or glyph draws nothing) and only in the theme's icon colour.
TEST(QVIconGallery, EveryIconDrawsInTheThemesIconColour) {
    QVThemeModel themes;
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QWidget window;
        Theme::apply(&window, dark ? themes.dark() : themes.light());
        for (const QVIcons value : allQVIcons()) {
            // Parented to the themed window so its colour comes from the theme; deleted at the end
            // of each pass rather than left under the window.
            auto* icon = new QVIcon(value, std::nullopt, 32.0, &window);
            const QColor tint = icon->effectiveColor();
            icon->resize(icon->sizeHint());
            QImage image(icon->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            icon->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            int drawn = 0, offTint = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    // Unpremultiplied first, because premultiplied channels shrink with alpha and
                    // an anti-aliased edge would otherwise read as off tint.
                    const QColor px = QColor::fromRgba(qUnpremultiply(image.pixel(x, y)));
                    if (px.alpha() < 128) continue;
                    ++drawn;
                    if (std::abs(px.red() - tint.red()) > 3 || std::abs(px.green() - tint.green()) > 3 ||
                        std::abs(px.blue() - tint.blue()) > 3) {
                        ++offTint;
                    }
                }
            }
            EXPECT_GT(drawn, 8) << qvIconName(value).toStdString();
            EXPECT_EQ(offTint, 0) << qvIconName(value).toStdString();
            delete icon;
        }
    }
}
