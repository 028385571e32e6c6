#pragma once
// The icon fonts the kit draws glyphs from. They are resources of this
// package and registered with QFontDatabase on first use. The toolkit's
// "MaterialIcons" and the collection's "MaterialIcons" are different fonts
// that share one family name; the toolkit's copy is renamed at build time,
// and every glyph is drawn with the family its own font registered under.

#include <QString>

enum class QVIconFont {
    impositionIcons,          // "QVImpositionIcons", the kit's own
    materialIcons,            // the toolkit's standard icon font
    materialCommunityIcons,   // the rest: the public icon collection
    evilIcons,
    antDesign,
    foundation,
    fontAwesome,
    feather,
    collectionMaterialIcons,
};

// The family name the icon tables use: "QVImpositionIcons", "MaterialIcons", "EvilIcons" ...
QString iconFontFamilyName(QVIconFont font);
// The resource the font is loaded from (":/pkg_icons/fonts/EvilIcons.ttf").
QString iconFontResource(QVIconFont font);
// The family QFontDatabase registered the font under; loads it on first use.
// Needs a QGuiApplication. A font that cannot be loaded is logged at SEVERE
// (logger "QVIcon") and answers its table name, so its glyphs show wrong
// rather than bring the window down.
QString iconFontFamily(QVIconFont font);
