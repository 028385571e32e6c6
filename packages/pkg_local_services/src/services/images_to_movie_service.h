#pragma once
// Movies from image sequences through `ffmpeg`.

#include "pkg_local_services/src/services/tool_service.h"

class ImagesToMovieService : public ToolService {
public:
    explicit ImagesToMovieService(ToolLookup lookup = ToolLookup::current());
    // The calling thread's instance.
    static ImagesToMovieService& instance();

protected:
    // The program's own search path first, the tool folders only when that finds nothing.
    QString find() const override;
};
