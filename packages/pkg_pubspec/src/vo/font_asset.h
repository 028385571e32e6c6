#pragma once
// One font file of a font family: its address, style and weight.

#include "pkg_pubspec/src/vo/key_value.h"
#include "pkg_pubspec/src/vo/uri_reference.h"

class FontAsset {
public:
    // Adds nothing without an asset.
    void toJson(YamlMap& map) const {
        if (!asset.value) return;
        asset.toJson(map);
        style.toJson(map);
        weight.toJson(map);
    }

    QString toString() const {
        return asset.toString() + QStringLiteral(", ") + style.toString() + QStringLiteral(", ") + weight.toString();
    }

    KeyValue<UriReference> asset{QStringLiteral("asset"), true};
    KeyValue<QString> style{QStringLiteral("style"), true};
    KeyValue<QString> weight{QStringLiteral("weight"), true};
};
