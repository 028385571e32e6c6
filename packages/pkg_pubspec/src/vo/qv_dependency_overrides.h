/*
 * Dependency list under the key "qv_dependency_overrides"; everything else comes from
 * DependencyList.
 */
#pragma once

#include "pkg_pubspec/src/vo/dependency_list.h"

class QVDependencyOverrides : public DependencyList {
public:
    QVDependencyOverrides() : DependencyList(QStringLiteral("qv_dependency_overrides")) {}
};
