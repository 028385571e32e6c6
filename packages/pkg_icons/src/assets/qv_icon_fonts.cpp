/*
 * Resolves icon fonts to the names used when drawing. iconFontFamilyName gives each font a family
 * name, iconFontResource gives its bundled file, and iconFontFamily registers that file with
 * QFontDatabase on first use and caches the family the database reports. The two Material fonts
 * share the family name "MaterialIcons" but load from different files.
 */
#include "pkg_icons/src/assets/qv_icon_fonts.h"

#include "pkg_core/src/utils/logger.h"

#include <QFontDatabase>
#include <QStringList>

#include <array>
#include <optional>

QString iconFontFamilyName(QVIconFont font) {
    switch (font) {
    case QVIconFont::impositionIcons: return QStringLiteral("QVImpositionIcons");
    case QVIconFont::materialIcons:
    case QVIconFont::collectionMaterialIcons: return QStringLiteral("MaterialIcons");
    case QVIconFont::materialCommunityIcons: return QStringLiteral("MaterialCommunityIcons");
    case QVIconFont::evilIcons: return QStringLiteral("EvilIcons");
    case QVIconFont::antDesign: return QStringLiteral("AntDesign");
    case QVIconFont::foundation: return QStringLiteral("Foundation");
    case QVIconFont::fontAwesome: return QStringLiteral("FontAwesome");
    case QVIconFont::feather: return QStringLiteral("Feather");
    }
    return {};
}

QString iconFontResource(QVIconFont font) {
    QString file;
    switch (font) {
    // The toolkit's Material font ships as ToolkitMaterialIcons.ttf, while the collection's font
    // uses the plain file name MaterialIcons.ttf; every other font's file is named after its
    // family.
    case QVIconFont::materialIcons: file = QStringLiteral("ToolkitMaterialIcons"); break;
    case QVIconFont::collectionMaterialIcons: file = QStringLiteral("MaterialIcons"); break;
    default: file = iconFontFamilyName(font); break;
    }
    return QStringLiteral(":/pkg_icons/fonts/") + file + QStringLiteral(".ttf");
}

QString iconFontFamily(QVIconFont font) {
    // One cached slot for each of the nine fonts, indexed by the enum's integer.
    static std::array<std::optional<QString>, 9> families;
    auto& family = families.at(static_cast<size_t>(font));
    if (!family) {
        // addApplicationFont returns -1 when the file cannot be loaded; that case is treated the
        // same as a font that reports no families.
        const int id = QFontDatabase::addApplicationFont(iconFontResource(font));
        const QStringList registered = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        if (registered.isEmpty()) {
            Logger::get(QStringLiteral("QVIcon")).severe(QStringLiteral("Icon font not loaded: ") + iconFontResource(font));
            // The fallback name is cached as well, so a failed font is logged only once and is
            // never loaded again.
            family = iconFontFamilyName(font);
        } else {
            family = registered.first();
        }
    }
    return *family;
}
