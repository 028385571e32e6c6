/*
 * The "dependency_overrides" section, written by DependencyList like the other dependency lists.
 */
#pragma once

#include "pkg_pubspec/src/vo/dependency_list.h"

class DependencyOverrides : public DependencyList {
public:
    DependencyOverrides() : DependencyList(QStringLiteral("dependency_overrides")) {}
};
