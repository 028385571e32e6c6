/*
 * Checks the icon tables against fixed counts: 296 enum values with unique, round-tripping names,
 * 179 outline drawings, 77 imposition glyphs on consecutive code points, and 117 glyph icons each
 * present in its font file. It also checks which glyph follows text direction, how QVSvgIcon thins
 * stroke width, and that each of the four shipped assets carries a version and a licence text.
 */
#include "pkg_icons/src/assets/qv_icon_data.h"
#include "pkg_icons/src/assets/qv_lucide_icons_svg.h"
#include "pkg_icons/src/assets/qv_shipped_assets.h"
#include "pkg_icons/src/enums/qv_icons.h"
#include "pkg_icons/src/widgets/qv_svg_icon.h"

#include <QFile>
#include <QRawFont>
#include <QSet>
#include <gtest/gtest.h>

TEST(QVIcons, DeclarationOrderAndTextForm) {
    const auto& all = allQVIcons();
    ASSERT_EQ(all.size(), 296u);
    EXPECT_EQ(all.front(), QVIcons::compose); // first, although the rest runs roughly alphabetically
    EXPECT_EQ(static_cast<int>(QVIcons::abc), 1);
    EXPECT_EQ(all.back(), QVIcons::zoomToggle);
    EXPECT_EQ(toString(QVIcons::gear), QStringLiteral("QVIcons.gear"));
    QSet<QString> names;
    for (int i = 0; i < kQVIconsCount; ++i) {
        // Each value's integer equals its position, so allQVIcons can be indexed by the enum
        // value.
        EXPECT_EQ(static_cast<int>(all[i]), i);
        names.insert(qvIconName(all[i]));
        EXPECT_EQ(qvIconFromName(qvIconName(all[i])), all[i]);
    }
    EXPECT_EQ(names.size(), kQVIconsCount);
    // Only the bare name parses; the qualified toString form is rejected.
    EXPECT_EQ(qvIconFromName(QStringLiteral("QVIcons.gear")), std::nullopt);
}

TEST(QVLucideOutlines, TableShipsEveryDrawing) {
    const auto& table = qvLucideOutlineTable();
    ASSERT_EQ(table.size(), 179u);
    for (const auto& [icon, svg] : table) {
        SCOPED_TRACE(svg->name.toStdString());
        EXPECT_EQ(qvLucideOutline(icon), svg);
        EXPECT_TRUE(svg->svg.contains(QStringLiteral("viewBox=\"0 0 24 24\"")));
        // QVSvgIcon::thinned replaces the first stroke-width="2", so every drawing must contain
        // one, on the 24-unit view box.
        EXPECT_TRUE(svg->svg.contains(QStringLiteral("stroke-width=\"2\"")));
    }
    EXPECT_EQ(qvLucideOutline(QVIcons::application)->name, QStringLiteral("settings"));
    EXPECT_EQ(qvLucideOutline(QVIcons::kravix)->name, QStringLiteral("globe"));
    EXPECT_EQ(qvLucideOutline(QVIcons::userSettings)->name, QStringLiteral("wrench"));
    // An icon without an outline, such as gear, is drawn from a font glyph instead. An unknown
    // drawing name gives an empty string.
    EXPECT_EQ(qvLucideOutline(QVIcons::gear), nullptr);
    EXPECT_EQ(qvLucideSvgText(QStringLiteral("no-such-drawing")), QString());
}

TEST(QVGlyphs, ImpositionCodePointsRunFromF101ToF14D) {
    const auto& impo = qvImpositionIcons();
    ASSERT_EQ(impo.size(), 77u);
    EXPECT_EQ(qvIconGlyph(QVIcons::anchorCenterBottom).codePoint, 0xF101u);
    EXPECT_EQ(qvIconGlyph(QVIcons::typeSingleSided).codePoint, 0xF14Du);
    for (size_t i = 0; i < impo.size(); ++i) {
        const QVIconData g = qvIconGlyph(impo[i]);
        // The code points are consecutive: index i sits at 0xF101 + i, so the last of 77, index
        // 76, is 0xF14D.
        EXPECT_EQ(g.codePoint, kFirstImpositionCodePoint + i);
        EXPECT_EQ(g.fontFamily(), QStringLiteral("QVImpositionIcons"));
        EXPECT_FALSE(g.matchTextDirection);
    }
}

TEST(QVGlyphs, SharedFamilyNameComesFromTwoFonts) {
    const QVIconData gear = qvIconGlyph(QVIcons::gear);
    EXPECT_EQ(gear.codePoint, 0xF118u);
    EXPECT_EQ(gear.fontFamily(), QStringLiteral("EvilIcons"));
    const QVIconData toolkit = qvIconGlyph(QVIcons::circle);
    const QVIconData collection = qvIconGlyph(QVIcons::warning);
    EXPECT_EQ(toolkit.fontFamily(), QStringLiteral("MaterialIcons"));
    EXPECT_EQ(collection.fontFamily(), QStringLiteral("MaterialIcons"));
    EXPECT_EQ(toolkit.font, QVIconFont::materialIcons);
    EXPECT_EQ(collection.font, QVIconFont::collectionMaterialIcons);
    // Both register, under different families, so each glyph finds its own font.
    EXPECT_NE(iconFontFamily(QVIconFont::materialIcons), iconFontFamily(QVIconFont::collectionMaterialIcons));
    for (QVIcons icon : allQVIcons()) {
        EXPECT_EQ(qvIconGlyph(icon).matchTextDirection, icon == QVIcons::viewTable) << qvIconName(icon).toStdString();
    }
}

// Every glyph QVIcon draws is in the font it is drawn from.
TEST(QVGlyphs, EveryDrawnGlyphIsInItsFont) {
    std::map<QVIconFont, QRawFont> fonts;
    int drawn = 0;
    for (QVIcons icon : allQVIcons()) {
        // Icons with an outline drawing are skipped; the rest, 296 minus 179, are the 117 glyph
        // icons counted below.
        if (qvLucideOutline(icon)) continue;
        ++drawn;
        const QVIconData g = qvIconGlyph(icon);
        auto it = fonts.find(g.font);
        if (it == fonts.end()) {
            QFile file(iconFontResource(g.font));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << iconFontResource(g.font).toStdString();
            // Each font file is read once and kept in the map at 24 pixels for the later icons
            // that use it.
            it = fonts.emplace(g.font, QRawFont(file.readAll(), 24)).first;
            ASSERT_TRUE(it->second.isValid());
        }
        EXPECT_TRUE(it->second.supportsCharacter(g.codePoint))
            << qvIconName(icon).toStdString() << " U+" << std::hex << static_cast<quint32>(g.codePoint);
    }
    EXPECT_EQ(drawn, 117);
}

TEST(QVSvgIcon, OnlyTheFirstStrokeWidthIsThinned) {
    const QString svg = QStringLiteral("<svg stroke-width=\"2\"><path stroke-width=\"2\"/></svg>");
    EXPECT_EQ(QVSvgIcon::thinned(svg),
              QStringLiteral("<svg stroke-width=\"1.6\"><path stroke-width=\"2\"/></svg>"));
    // A drawing without any stroke-width comes back unchanged.
    EXPECT_EQ(QVSvgIcon::thinned(QStringLiteral("<svg/>")), QStringLiteral("<svg/>"));
}

TEST(QVShippedAssets, EveryAssetCarriesItsLicence) {
    const auto assets = qvShippedAssets();
    ASSERT_EQ(assets.size(), 4u);
    for (const auto& a : assets) {
        SCOPED_TRACE(a.package.toStdString());
        EXPECT_FALSE(a.version.isEmpty());
        EXPECT_GT(a.licenseText.size(), 200);
    }
    EXPECT_EQ(assets[0].package, QStringLiteral("lucide-static"));
    EXPECT_TRUE(assets[0].licenseText.startsWith(QStringLiteral("ISC License")));
}
