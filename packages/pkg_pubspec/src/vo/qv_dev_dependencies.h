/*
 * Dependency list under the key "qv_dev_dependencies"; everything else comes from DependencyList.
 */
#pragma once

#include "pkg_pubspec/src/vo/dependency_list.h"

class QVDevDependencies : public DependencyList {
public:
    QVDevDependencies() : DependencyList(QStringLiteral("qv_dev_dependencies")) {}
};
