#pragma once
// Spot colours of a PDF file through Poppler's `pdftops`.

#include "pkg_local_services/src/services/tool_service.h"

struct PdfToPsTool {
    static constexpr const char* command = "pdftops";
    static QString hint() {
        return QStringLiteral("Use 'brew install poppler' to install Poppler PDF utilities.");
    }
};

using PdfCustomColorsService = CommonToolService<PdfToPsTool>;
