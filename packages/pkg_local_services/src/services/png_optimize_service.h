/*
 * Names the `pngquant` command and its install hint as the traits that CommonToolService is built
 * from to make PngOptimizeService.
 */
#pragma once
// PNG optimisation through `pngquant`.

#include "pkg_local_services/src/services/tool_service.h"

struct PngQuantTool {
    static constexpr const char* command = "pngquant";
    static QString hint() {
        return QStringLiteral("Use 'brew install pngquant' to install PNG image optimizing utility.");
    }
};

using PngOptimizeService = CommonToolService<PngQuantTool>;
