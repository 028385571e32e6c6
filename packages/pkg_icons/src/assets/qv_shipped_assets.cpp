/*
 * Builds the list of shipped third-party packages for the licence list. Each package's name,
 * version macro and description is paired with the licence text stored in the resources under that
 * package's name.
 */
#include "pkg_icons/src/assets/qv_shipped_assets.h"

#include <QFile>

namespace {

QString licenseOf(const QString& package) {
    // "flag-icons" reads ":/pkg_icons/licenses/flag-icons.txt". A missing licence gives an empty
    // text, and the package is still listed.
    QFile file(QStringLiteral(":/pkg_icons/licenses/") + package + QStringLiteral(".txt"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QVShippedAsset asset(const char* package, const char* version, const char* description) {
    const QString name = QString::fromLatin1(package);
    // The name and version are read as Latin-1 and the description as UTF-8, so only the
    // description may hold non-ASCII text.
    return {name, QString::fromLatin1(version), QString::fromUtf8(description), licenseOf(name)};
}

} // namespace

std::vector<QVShippedAsset> qvShippedAssets() {
    return {
        asset("lucide-static", QV_ASSET_VERSION_LUCIDE_STATIC, "Outline icons"),
        asset("react-native-vector-icons", QV_ASSET_VERSION_REACT_NATIVE_VECTOR_ICONS,
              "Icon fonts MaterialCommunityIcons, EvilIcons, AntDesign, Foundation, FontAwesome, Feather and "
              "MaterialIcons (each font is copyright its authors, mostly under MIT or SIL OFL)"),
        asset("material-icons", QV_ASSET_VERSION_MATERIAL_ICONS, "Standard icon font MaterialIcons"),
        asset("flag-icons", QV_ASSET_VERSION_FLAG_ICONS, "Country flags of the language picker"),
    };
}
