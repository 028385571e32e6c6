/*
 * Writes the section under "flutter" only when at least one of its four members is set. Assets
 * become a list of their encoded URI texts, and fonts become a list holding one map per family.
 */
#pragma once
// The toolkit's own section (key "flutter"): material design, code
// generation, assets and fonts.

#include "pkg_pubspec/src/vo/font_family.h"
#include "pkg_pubspec/src/vo/key_list.h"
#include "pkg_pubspec/src/vo/key_value.h"
#include "pkg_pubspec/src/vo/uri_reference.h"

class ToolkitSection {
public:
    void toJson(YamlMap& map) const {
        if (!uses_material_design.value && !generate.value && !assets.value && !fonts.value) return;
        YamlMap section;
        // The two flags go through KeyValue::toJson before assets and fonts are set, so they come
        // first in the section.
        uses_material_design.toJson(section);
        generate.toJson(section);
        if (assets.value) {
            YamlList list;
            for (const UriReference& asset : *assets.value) list.emplace_back(asset.toString());
            section.set(assets.key, YamlValue(std::move(list)));
        }
        if (fonts.value) section.set(fonts.key, YamlValue(ValueText::mapsOf(*fonts.value)));
        map.set(key, YamlValue(std::move(section)));
    }

    QString key = QStringLiteral("flutter");
    KeyValue<bool> uses_material_design{QStringLiteral("uses-material-design"), true};
    KeyValue<bool> generate{QStringLiteral("generate"), true};
    KeyList<UriReference> assets{QStringLiteral("assets")};
    KeyList<FontFamily> fonts{QStringLiteral("fonts")};
};
