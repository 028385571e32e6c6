#pragma once
// Thumbnails of documents and pictures; needs the same tools as the previews.

#include "pkg_local_services/src/services/file_to_preview_service.h"

class FileToThumbnailService : public FileToPreviewService {
public:
    explicit FileToThumbnailService(ToolLookup lookup = ToolLookup::current())
        : FileToPreviewService(std::move(lookup)) {}

    // The calling thread's instance (its own, apart from the preview service's).
    static FileToThumbnailService& instance() {
        thread_local FileToThumbnailService service;
        return service;
    }
};
