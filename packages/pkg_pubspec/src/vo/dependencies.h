/*
 * The "dependencies" section; sorting and writing are inherited from DependencyList.
 */
#pragma once

#include "pkg_pubspec/src/vo/dependency_list.h"

class Dependencies : public DependencyList {
public:
    Dependencies() : DependencyList(QStringLiteral("dependencies")) {}
};
