#pragma once
// Text of a PDF file through Poppler's `pdftotext`.

#include "pkg_local_services/src/services/tool_service.h"

struct PdfToTextTool {
    static constexpr const char* command = "pdftotext";
    static QString hint() {
        return QStringLiteral("Use 'brew install poppler' to install Poppler PDF utilities.");
    }
};

using PdfToTextService = CommonToolService<PdfToTextTool>;
