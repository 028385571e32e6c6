#pragma once
// PDF pages to JPEG or PNG pictures through ImageMagick (`convert`, or `magick` for version 7).

#include "pkg_local_services/src/services/tool_service.h"

class PdfToJpgService : public ToolService {
public:
    explicit PdfToJpgService(ToolLookup lookup = ToolLookup::current());
    // The calling thread's instance, shared by the JPEG and the PNG service values.
    static PdfToJpgService& instance();

protected:
    // Replaces `convert` by `magick` for ImageMagick 7; a missing `magick` then gives false.
    void afterFound() override;
};
