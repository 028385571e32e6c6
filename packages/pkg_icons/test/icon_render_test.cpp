/*
 * Checks how QVIcon draws its icons. Outline icons must match QVSvgIcon pixel for pixel, and glyph
 * icons must match their own font's outline. It also checks drawing at pixel ratio 2, size and
 * colour taken from the icon theme, conversion to QIcon, and that only viewTable mirrors in
 * right-to-left layout. The helpers render a widget into a transparent premultiplied image, count
 * opaque pixels against a tint, and compare shapes inside their bounding boxes.
 */
#include "pkg_icons/src/assets/qv_icon_data.h"
#include "pkg_icons/src/assets/qv_icon_fonts.h"
#include "pkg_icons/src/assets/qv_lucide_icons_svg.h"
#include "pkg_icons/src/widgets/qv_icon.h"
#include "pkg_icons/src/widgets/qv_icon_theme.h"
#include "pkg_icons/src/widgets/qv_svg_icon.h"
#include "pkg_themes/src/base/theme.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <gtest/gtest.h>

namespace {

// A distinct green, unlike black or the themes' colours, so any pixel drawn in another colour
// counts as off tint.
const QColor kTint(0x12, 0x9a, 0x3c);

// The icon as drawn by the widget, on a transparent background.
QImage renderIcon(QVIcon& icon, qreal dpr = 1.0) {
    // Sized before the image is made so the two agree. The image has size times dpr device pixels
    // and carries dpr, so the widget still paints in logical units: 24 at dpr 2 gives 48 by 48.
    icon.resize(icon.sizeHint());
    QImage image(icon.size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    icon.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Pixels drawn at all, and whether every one of them has the tint's hue.
struct Coverage {
    int drawn = 0;
    int offTint = 0;
    QRect box;
};

Coverage coverage(const QImage& image, const QColor& tint) {
    Coverage c;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Premultiplied channels scale with alpha, so they are unpremultiplied before
            // comparing: green 0x9a at alpha 128 would otherwise read about 0x4d.
            const QColor px = QColor::fromRgba(qUnpremultiply(image.pixel(x, y)));
            if (px.alpha() < 128) continue;
            ++c.drawn;
            // The union with each opaque pixel leaves the bounding rectangle of all of them; it
            // stays empty when nothing is drawn.
            c.box |= QRect(x, y, 1, 1);
            if (std::abs(px.red() - tint.red()) > 3 || std::abs(px.green() - tint.green()) > 3 ||
                std::abs(px.blue() - tint.blue()) > 3) {
                ++c.offTint;
            }
        }
    }
    return c;
}

// The glyph's own outline from its font file, filled into an image of the
// same size: what the icon must look like, up to where it sits.
QImage referenceGlyph(const QVIconData& glyph, int px) {
    QFile file(iconFontResource(glyph.font));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QRawFont raw(file.readAll(), px);
    const auto indexes = raw.glyphIndexesForString(glyph.text());
    QPainterPath path = raw.pathForGlyph(indexes.value(0));
    QImage image(px * 2, px * 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Glyph paths sit on a baseline origin and rise into negative y. The origin is therefore
    // placed a quarter across and three quarters down the 2px square: for px 48, at (24, 72) in a
    // 96 by 96 image.
    p.translate(QPointF(px / 2.0, px * 1.5) - QPointF(0, 0));
    p.fillPath(path, Qt::black);
    return image;
}

// Shapes compared inside their bounding boxes: same size, mostly same pixels.
double agreement(const QImage& a, const QRect& boxA, const QImage& b, const QRect& boxB) {
    // Boxes whose width or height differ by more than 2 count as different shapes and score 0.
    if (std::abs(boxA.width() - boxB.width()) > 2 || std::abs(boxA.height() - boxB.height()) > 2) return 0;
    int same = 0, total = 0;
    const int w = std::min(boxA.width(), boxB.width()), h = std::min(boxA.height(), boxB.height());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool inA = qAlpha(a.pixel(boxA.x() + x, boxA.y() + y)) >= 128;
            const bool inB = qAlpha(b.pixel(boxB.x() + x, boxB.y() + y)) >= 128;
            // Counts pixels opaque in either image (union) and in both (intersection), with the
            // boxes aligned at their top-left corners. The score is intersection over union: 90
            // shared of 100 gives 0.9.
            if (inA || inB) ++total;
            if (inA && inB) ++same;
        }
    }
    return total ? double(same) / total : 0;
}

} // namespace

TEST(QVIcon, OutlineIconIsItsThinnedDrawingInTheTint) {
    QVIcon icon(QVIcons::application, kTint, 48);
    const QImage drawn = renderIcon(icon);
    const Coverage c = coverage(drawn, kTint);
    EXPECT_GT(c.drawn, 100);
    EXPECT_EQ(c.offTint, 0);

    // The same as QVSvgIcon of the outline "settings" draws it.
    QVSvgIcon svg(*qvLucideOutline(QVIcons::application), kTint, 48);
    svg.resize(svg.sizeHint());
    QImage expected(svg.size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    svg.render(&expected, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(svg.svg().name, QStringLiteral("settings"));
}

TEST(QVIcon, GlyphIconsComeFromTheirOwnFont) {
    struct Case {
        QVIcons icon;
        QVIconFont font;
    };
    const Case cases[] = {
        {QVIcons::gear, QVIconFont::evilIcons},
        {QVIcons::anchorCenterCenter, QVIconFont::impositionIcons},
        {QVIcons::typeSingleSided, QVIconFont::impositionIcons},
        {QVIcons::circle, QVIconFont::materialIcons},
        {QVIcons::warning, QVIconFont::collectionMaterialIcons},
        {QVIcons::filePdf, QVIconFont::materialCommunityIcons},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(qvIconName(k.icon).toStdString());
        const QVIconData glyph = QVIcon::iconData(k.icon);
        ASSERT_EQ(glyph.font, k.font);
        QVIcon icon(k.icon, kTint, 48);
        const QImage drawn = renderIcon(icon);
        const Coverage c = coverage(drawn, kTint);
        EXPECT_GT(c.drawn, 40);
        // Allows one off-tint pixel per fifty drawn, plus one: with 200 drawn, fewer than 5.
        EXPECT_LT(c.offTint, c.drawn / 50 + 1);
        // A missing font, or a family that resolves to another font, draws
        // another shape (or a box for the missing glyph).
        const QImage reference = referenceGlyph(glyph, 48);
        const Coverage r = coverage(reference, Qt::black);
        EXPECT_GT(agreement(drawn, c.box, reference, r.box), 0.9);
    }
}

TEST(QVIcon, CrispAtDoublePixelRatio) {
    QVIcon icon(QVIcons::folder, kTint, 24);
    const QImage one = renderIcon(icon, 1.0);
    const QImage two = renderIcon(icon, 2.0);
    // 24 logical pixels at ratio 2 give a 48 by 48 image. The opaque count must lie strictly
    // between two and six times the count at ratio 1.
    EXPECT_EQ(two.size(), QSize(48, 48));
    // Drawn at device resolution, not scaled up: thin strokes, not blocks of four.
    EXPECT_GT(coverage(two, kTint).drawn, 2 * coverage(one, kTint).drawn);
    EXPECT_LT(coverage(two, kTint).drawn, 6 * coverage(one, kTint).drawn);
}

TEST(QVIcon, SizeComesFromTheIconThemeElse24) {
    QVIcon alone(QVIcons::gear);
    EXPECT_EQ(alone.sizeHint(), QSize(24, 24));

    QVIconTheme theme({18.0, QColor(Qt::red)});
    auto* inner = new QVIconTheme({std::nullopt, QColor(Qt::blue)});
    theme.setChild(inner);
    auto* themed = new QVIcon(QVIcons::gear);
    inner->setChild(themed);
    // The inner theme gives no size, so 18 comes from the outer one, while blue comes from the
    // inner, nearer theme. setIconSize then overrides the theme.
    EXPECT_EQ(themed->sizeHint(), QSize(18, 18));
    EXPECT_EQ(themed->effectiveColor(), QColor(Qt::blue)); // the nearest theme with a colour
    themed->setIconSize(30);
    EXPECT_EQ(themed->sizeHint(), QSize(30, 30));
}

TEST(QVIcon, WithoutColourTakesTheThemesIconColour) {
    QWidget window;
    auto theme = std::make_shared<ThemeData>(ThemeData::light());
    theme->iconTheme.color = kTint;
    theme->iconTheme.size = 20.0;
    Theme::apply(&window, theme);
    // Neither colour nor size is given, so both must come from the theme applied to the parent
    // window.
    auto* icon = new QVIcon(QVIcons::darkMode, std::nullopt, std::nullopt, &window);
    EXPECT_EQ(icon->effectiveColor(), kTint);
    EXPECT_EQ(icon->sizeHint(), QSize(20, 20));
    EXPECT_EQ(coverage(renderIcon(*icon), kTint).offTint, 0);
}

TEST(QVIcon, AsQIconDrawsAtTheAskedPixelRatio) {
    const QIcon qicon = QVIcon::toQIcon(QVIcons::gear, kTint);
    const QPixmap pixmap = qicon.pixmap(QSize(24, 24), 2.0);
    EXPECT_EQ(pixmap.size(), QSize(48, 48));
    EXPECT_GT(coverage(pixmap.toImage(), kTint).drawn, 40);
}

// Right-to-left text mirrors the one glyph that follows the text direction,
// and only that one.
TEST(QVIcon, ViewTableIsMirroredInRightToLeftText) {
    const auto drawn = [](QVIcons value, Qt::LayoutDirection direction) {
        QVIcon icon(value, kTint, 48);
        icon.setLayoutDirection(direction);
        // Converted to non-premultiplied ARGB32 so both renders have the same format for the pixel
        // comparison and the equality check.
        return renderIcon(icon).convertToFormat(QImage::Format_ARGB32);
    };
    // Pixels that differ by more than anti-aliasing would.
    const auto differing = [](const QImage& a, const QImage& b) {
        int count = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                // Only an alpha gap above 96 of 255 counts; smaller gaps come from anti-aliasing.
                if (std::abs(qAlpha(a.pixel(x, y)) - qAlpha(b.pixel(x, y))) > 96) ++count;
            }
        }
        return count;
    };
    const QImage leftToRight = drawn(QVIcons::viewTable, Qt::LeftToRight);
    const QImage rightToLeft = drawn(QVIcons::viewTable, Qt::RightToLeft);
    const QImage mirrored = leftToRight.mirrored(true, false);
    // Guards the test: if the glyph were symmetric, matching its mirror image would prove nothing.
    ASSERT_GT(differing(leftToRight, mirrored), 20) << "the glyph looks the same either way";
    EXPECT_LT(differing(rightToLeft, mirrored), 10);

    const QImage listLeftToRight = drawn(QVIcons::viewList, Qt::LeftToRight);
    ASSERT_GT(differing(listLeftToRight, listLeftToRight.mirrored(true, false)), 20);
    // viewList is also asymmetric, yet it must draw identically in both directions.
    EXPECT_EQ(drawn(QVIcons::viewList, Qt::RightToLeft), listLeftToRight);
}
