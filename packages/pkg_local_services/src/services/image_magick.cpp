/*
 * Picks the ImageMagick command from what `convert --version` prints; for version 7, `magick` is
 * looked up in the tool folders only, not on the plain search path.
 */
#include "pkg_local_services/src/services/image_magick.h"

#include "pkg_local_services/src/services/process_runner.h"

QString imageMagickCommand(const ToolLookup& lookup, const QString& convertPath) {
    const ProcessResult result = ProcessRunner::run(convertPath, {QStringLiteral("--version")});
    if (!result.standardOutput.contains(QLatin1String("ImageMagick 7"))) return convertPath;
    Console::err(QStringLiteral("[WARNING] ImageMagick 7 detected"));
    return lookup.withToolFolders(QStringLiteral("magick"));
}
