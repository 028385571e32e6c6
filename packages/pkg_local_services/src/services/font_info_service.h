/*
 * Names the `fc-query` command and its install hint as the traits that CommonToolService is built
 * from to make FontInfoService.
 */
#pragma once
// Font file information through fontconfig's `fc-query`.

#include "pkg_local_services/src/services/tool_service.h"

struct FontQueryTool {
    static constexpr const char* command = "fc-query";
    static QString hint() {
        return QStringLiteral("Use 'brew install fontconfig' to install font query utility.");
    }
};

using FontInfoService = CommonToolService<FontQueryTool>;
