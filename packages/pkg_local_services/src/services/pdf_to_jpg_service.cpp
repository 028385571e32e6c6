/*
 * Builds the ImageMagick service on ToolService with `convert` as its command; afterFound then
 * lets imageMagickCommand replace the found path with `magick` when version 7 answers.
 */
#include "pkg_local_services/src/services/pdf_to_jpg_service.h"

#include "pkg_local_services/src/services/image_magick.h"

PdfToJpgService::PdfToJpgService(ToolLookup lookup)
    : ToolService(std::move(lookup), QStringLiteral("convert"),
                  QStringLiteral("Use 'brew install imagemagick' to install ImageMagick.")) {}

PdfToJpgService& PdfToJpgService::instance() {
    thread_local PdfToJpgService service;
    return service;
}

void PdfToJpgService::afterFound() { setPath(imageMagickCommand(lookup(), path())); }
