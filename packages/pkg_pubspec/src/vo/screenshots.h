#pragma once

#include "pkg_pubspec/src/vo/key_list.h"
#include "pkg_pubspec/src/vo/screenshot.h"

class Screenshots : public KeyList<Screenshot> {
public:
    Screenshots() : KeyList(QStringLiteral("screenshots")) {}

    // Each screenshot as a map, in list order.
    void toJson(YamlMap& map) const {
        if (!value) return;
        YamlList list;
        for (const Screenshot& screenshot : *value) {
            YamlMap entry;
            screenshot.toJson(entry);
            list.emplace_back(std::move(entry));
        }
        map.set(key, YamlValue(std::move(list)));
    }
};
