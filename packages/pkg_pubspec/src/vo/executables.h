#pragma once

#include "pkg_pubspec/src/vo/executable.h"
#include "pkg_pubspec/src/vo/key_list.h"

class Executables : public KeyList<Executable> {
public:
    Executables() : KeyList(QStringLiteral("executables")) {}

    // A map of the names in list order, each to its script or the empty
    // text; a repeated name keeps its first place and takes the later script.
    void toJson(YamlMap& map) const {
        if (!value) return;
        YamlMap section;
        for (const Executable& executable : *value) section.set(executable.key, YamlValue(executable.value.value_or(QString())));
        map.set(key, YamlValue(std::move(section)));
    }
};
