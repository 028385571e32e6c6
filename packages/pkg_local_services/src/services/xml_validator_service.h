/*
 * Supplies xmllint and its install hint as the Tool of CommonToolService, giving the common
 * one-command presence check.
 */
#pragma once
// XML validation through libxml2's `xmllint`.

#include "pkg_local_services/src/services/tool_service.h"

struct XmlLintTool {
    static constexpr const char* command = "xmllint";
    static QString hint() {
        return QStringLiteral("Use 'brew install libxml2' to install XML toolkit.");
    }
};

using XmlValidatorService = CommonToolService<XmlLintTool>;
