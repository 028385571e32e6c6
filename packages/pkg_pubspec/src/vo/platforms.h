#pragma once

#include "pkg_pubspec/src/vo/key_list.h"
#include "pkg_pubspec/src/vo/target_platform.h"

#include <algorithm>

class Platforms : public KeyList<TargetPlatform> {
public:
    Platforms() : KeyList(QStringLiteral("platforms")) {}

    // A map of the platform names in code-unit order, each to the empty text.
    void toJson(YamlMap& map) const {
        if (!value) return;
        QStringList names;
        for (const TargetPlatform& platform : *value) names << platform.key;
        std::stable_sort(names.begin(), names.end(), ValueText::codeUnitLess);
        YamlMap section;
        for (const QString& name : names) section.set(name, YamlValue(QString()));
        map.set(key, YamlValue(std::move(section)));
    }
};
