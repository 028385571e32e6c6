/*
 * Names the `soffice` command and its install hint as the traits that CommonToolService is built
 * from to make SpreadsheetService.
 */
#pragma once
// Spreadsheet conversion through LibreOffice's `soffice`.

#include "pkg_local_services/src/services/tool_service.h"

struct OfficeTool {
    static constexpr const char* command = "soffice";
    static QString hint() {
        return QStringLiteral("Use 'brew install --cask libreoffice' to install LibreOffice.");
    }
};

using SpreadsheetService = CommonToolService<OfficeTool>;
