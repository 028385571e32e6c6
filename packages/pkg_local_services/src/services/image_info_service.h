/*
 * Names the `identify` command and its install hint as the traits that CommonToolService is built
 * from to make ImageInfoService.
 */
#pragma once
// Image information through ImageMagick's `identify`.

#include "pkg_local_services/src/services/tool_service.h"

struct IdentifyTool {
    static constexpr const char* command = "identify";
    static QString hint() {
        return QStringLiteral("Use 'brew install imagemagick' to install ImageMagick.");
    }
};

using ImageInfoService = CommonToolService<IdentifyTool>;
