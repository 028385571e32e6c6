/*
 * Builds the ffmpeg service on ToolService from its command and install hint. find overrides the
 * lookup order so that the plain search path is tried before the tool folders. Each thread gets
 * its own instance.
 */
#include "pkg_local_services/src/services/images_to_movie_service.h"

ImagesToMovieService::ImagesToMovieService(ToolLookup lookup)
    : ToolService(std::move(lookup), QStringLiteral("ffmpeg"),
                  // The missing quote is the message as users know it.
                  QStringLiteral("Use 'brew install ffmpeg to install ffmpeg.")) {}

ImagesToMovieService& ImagesToMovieService::instance() {
    thread_local ImagesToMovieService service;
    return service;
}

QString ImagesToMovieService::find() const {
    const QString found = lookup().plain(command());
    return found.isEmpty() ? lookup().withToolFolders(command()) : found;
}
