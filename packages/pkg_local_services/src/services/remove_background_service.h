/*
 * Names the `rembg` command and its install hint, which offers a plain and a CUDA build, as the
 * traits that CommonToolService is built from to make RemoveBackgroundService.
 */
#pragma once
// Image background removal through `rembg`.

#include "pkg_local_services/src/services/tool_service.h"

struct RembgTool {
    static constexpr const char* command = "rembg";
    static QString hint() {
        return QStringLiteral("https://github.com/danielgatis/rembg\n"
                              "Use 'pip install rembg[cli]' to install rembg,\n"
                              "or 'pip install rembg[gpu,cli]' to install rembg with CUDA support.");
    }
};

using RemoveBackgroundService = CommonToolService<RembgTool>;
