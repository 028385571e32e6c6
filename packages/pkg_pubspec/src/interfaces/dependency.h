#pragma once

#include "pkg_pubspec/src/yaml/yaml_value.h"

#include <QString>

// One entry of a dependency section.
class Dependency {
public:
    virtual ~Dependency() = default;

    // Orders a section's entries when it is written: kind first, then name.
    virtual QString sortKey() const = 0;
    // Adds the entry to the section's map under its package name.
    virtual void toJson(YamlMap& section) const = 0;
};
