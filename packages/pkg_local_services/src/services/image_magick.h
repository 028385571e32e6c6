#pragma once
// ImageMagick 7 replaced `convert` by `magick`.

#include "pkg_local_services/src/services/tool_lookup.h"

#include <QString>

// Runs `convertPath --version`; for ImageMagick 7 warns on standard error and gives
// the `magick` the lookup finds (empty when none), otherwise convertPath.
// Throws ProcessException when `convert` cannot be started.
QString imageMagickCommand(const ToolLookup& lookup, const QString& convertPath);
