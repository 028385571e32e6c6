#pragma once
// The writing shared by the six dependency sections.

#include "pkg_pubspec/src/interfaces/dependency.h"
#include "pkg_pubspec/src/vo/key_list.h"

#include <algorithm>
#include <memory>

class DependencyList : public KeyList<std::unique_ptr<Dependency>> {
public:
    explicit DependencyList(QString key) : KeyList(std::move(key)) {}

    // Entries sorted by sort key (code units, stable): hosted, SDK, path, git,
    // each kind by name. The order of the source is not kept.
    void toJson(YamlMap& map) const {
        if (!value) return;
        std::vector<const Dependency*> sorted;
        for (const auto& entry : *value) sorted.push_back(entry.get());
        std::stable_sort(sorted.begin(), sorted.end(), [](const Dependency* a, const Dependency* b) {
            return ValueText::codeUnitLess(a->sortKey(), b->sortKey());
        });
        YamlMap section;
        for (const Dependency* entry : sorted) entry->toJson(section);
        map.set(key, YamlValue(std::move(section)));
    }
};
