/*
 * The "dev_dependencies" section, a DependencyList that differs only by its key.
 */
#pragma once

#include "pkg_pubspec/src/vo/dependency_list.h"

class DevDependencies : public DependencyList {
public:
    DevDependencies() : DependencyList(QStringLiteral("dev_dependencies")) {}
};
