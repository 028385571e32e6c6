#pragma once
// Page count, sizes, rotations and boxes of a PDF file through Poppler's `pdfinfo`.

#include "pkg_local_services/src/services/tool_service.h"
#include "pkg_local_services/src/vo/pdf_info.h"

class PdfInfoService : public ToolService {
public:
    explicit PdfInfoService(ToolLookup lookup = ToolLookup::current());
    // The calling thread's instance.
    static PdfInfoService& instance();

    // The page information of file (relative paths from the working folder). A
    // missing file or a failing tool run gives the zero record with `failure` set.
    // Runs the presence check first when it has not answered yet (which may throw
    // its hint); throws ProcessException when the tool cannot be started.
    PdfInfo getInfo(const QString& file);
};
