/*
 * Names the `exiftool` command and its install hint as the traits that CommonToolService is built
 * from to make ExifService.
 */
#pragma once
// Image metadata through `exiftool`.

#include "pkg_local_services/src/services/tool_service.h"

struct ExifTool {
    static constexpr const char* command = "exiftool";
    static QString hint() {
        return QStringLiteral("https://exiftool.org\nUse 'brew install exiftool' to install Exiftool.");
    }
};

using ExifService = CommonToolService<ExifTool>;
