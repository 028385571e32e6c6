/*
 * Dependency list read and written under the key "qv_dependencies"; everything else comes from
 * DependencyList.
 */
#pragma once

#include "pkg_pubspec/src/vo/dependency_list.h"

class QVDependencies : public DependencyList {
public:
    QVDependencies() : DependencyList(QStringLiteral("qv_dependencies")) {}
};
