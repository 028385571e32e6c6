#pragma once
// One entry of the toolkit's "fonts" list: a family name and its font files.

#include "pkg_pubspec/src/vo/font_asset.h"
#include "pkg_pubspec/src/vo/key_list.h"
#include "pkg_pubspec/src/vo/key_value.h"

class FontFamily {
public:
    // Adds nothing unless both the name and the fonts list are set.
    void toJson(YamlMap& map) const {
        if (!family.value || !fonts.value) return;
        family.toJson(map);
        map.set(fonts.key, YamlValue(ValueText::mapsOf(*fonts.value)));
    }

    QString toString() const {
        QString list = QStringLiteral("null");
        if (fonts.value) {
            QStringList texts;
            for (const FontAsset& asset : *fonts.value) texts << asset.toString();
            list = u'[' + texts.join(QStringLiteral(", ")) + u']';
        }
        return family.toString() + QStringLiteral(", ") + list;
    }

    KeyValue<QString> family{QStringLiteral("family"), true};
    KeyList<FontAsset> fonts{QStringLiteral("fonts")};
};
