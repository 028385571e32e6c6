#pragma once

#include "pkg_pubspec/src/vo/key_list.h"
#include "pkg_pubspec/src/vo/screenshot.h"

class Screenshots : public KeyList<Screenshot> {
public:
    Screenshots() : KeyList(QStringLiteral("screenshots")) {}

    // Each screenshot as a map, in list order.
    void toJson(YamlMap& map) const {
        if (value) map.set(key, YamlValue(ValueText::mapsOf(*value)));
    }
};
