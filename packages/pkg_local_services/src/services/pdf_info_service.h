#pragma once
// Page count, sizes, rotations and boxes of a PDF file through Poppler's `pdfinfo`.

#include "pkg_local_services/src/services/tool_service.h"
#include "pkg_local_services/src/vo/pdf_info.h"

#include <chrono>
#include <stop_token>

// How one tool run may end early.
struct PdfInfoLimits {
    // A file on a dead share keeps the tool waiting for ever.
    std::chrono::milliseconds timeLimit = std::chrono::seconds(60);
    // A stop request (an aborted job) ends the run at once.
    std::stop_token stop;
};

class PdfInfoService : public ToolService {
public:
    explicit PdfInfoService(ToolLookup lookup = ToolLookup::current());
    // The calling thread's instance.
    static PdfInfoService& instance();

    // The page information of file (relative paths from the working folder),
    // read from the tool's output as it arrives. A missing file, a failing
    // tool run, one past its time limit or one stopped, and an answer without
    // a page count (none, not a number, below 0) give the zero record with
    // `failure` set. Runs the presence check first when it has not
    // answered yet (which may throw its hint); throws ProcessException when
    // the tool cannot be started.
    PdfInfo getInfo(const QString& file, const PdfInfoLimits& limits = {});
};
