/*
 * Maps each service value to its thread-local singleton and runs the start-up presence check over
 * a list of services. require calls isPresent on each in order and gathers the install hints of
 * those that throw LocalServiceNotPresentException. It then throws one exception whose message
 * holds each hint line once.
 */
#include "pkg_local_services/src/local_services.h"

#include "pkg_local_services/src/exceptions/local_service_not_present_exception.h"
#include "pkg_local_services/src/services/brew_service.h"
#include "pkg_local_services/src/services/cpu_architecture_service.h"
#include "pkg_local_services/src/services/crash_service.h"
#include "pkg_local_services/src/services/exif_service.h"
#include "pkg_local_services/src/services/file_to_preview_service.h"
#include "pkg_local_services/src/services/file_to_thumbnail_service.h"
#include "pkg_local_services/src/services/font_info_service.h"
#include "pkg_local_services/src/services/image_info_service.h"
#include "pkg_local_services/src/services/images_to_movie_service.h"
#include "pkg_local_services/src/services/lumaro_mount_service.h"
#include "pkg_local_services/src/services/pdf_custom_colors_service.h"
#include "pkg_local_services/src/services/pdf_info_service.h"
#include "pkg_local_services/src/services/pdf_to_jpg_service.h"
#include "pkg_local_services/src/services/pdf_to_text_service.h"
#include "pkg_local_services/src/services/png_optimize_service.h"
#include "pkg_local_services/src/services/remove_background_service.h"
#include "pkg_local_services/src/services/spreadsheet_service.h"
#include "pkg_local_services/src/services/sql_query_service.h"
#include "pkg_local_services/src/services/xml_validator_service.h"

#include <QSet>

AbstractService& localServiceInstance(LocalService service) {
    switch (service) {
    case LocalService::brew: return BrewService::instance();
    case LocalService::cpuArchitecture: return CpuArchitectureService::instance();
    case LocalService::crash: return CrashService::instance();
    case LocalService::exif: return ExifService::instance();
    case LocalService::fileToPreview: return FileToPreviewService::instance();
    case LocalService::fileToThumbnail: return FileToThumbnailService::instance();
    case LocalService::fontInfo: return FontInfoService::instance();
    case LocalService::imageInfo: return ImageInfoService::instance();
    case LocalService::imagesToMovie: return ImagesToMovieService::instance();
    case LocalService::lumaroMount: return LumaroMountService::instance();
    case LocalService::pdfCustomColors: return PdfCustomColorsService::instance();
    case LocalService::pdfInfo: return PdfInfoService::instance();
    case LocalService::pdfToJpg:
    case LocalService::pdfToPng: return PdfToJpgService::instance();
    case LocalService::pdfToText: return PdfToTextService::instance();
    case LocalService::pngOptimize: return PngOptimizeService::instance();
    case LocalService::removeBackground: return RemoveBackgroundService::instance();
    case LocalService::spreadsheet: return SpreadsheetService::instance();
    case LocalService::sqlQuery: return SqlQueryService::instance();
    case LocalService::xmlValidator: break;
    }
    // xmlValidator breaks out to here, so any value outside the listed cases also maps to the
    // XmlValidatorService instance.
    return XmlValidatorService::instance();
}

bool LocalServices::require(const QList<LocalService>& services) {
    QString hints;
    for (const LocalService service : services) {
        try {
            // What a check answers is not looked at: only a missing service counts.
            localServiceInstance(service).isPresent();
        } catch (const LocalServiceNotPresentException& e) {
            // The blank line separates the hints of different services before the lines are
            // merged.
            hints += e.message() + QStringLiteral("\n\n");
        }
    }
    if (hints.isEmpty()) return true;

    // Each line once, in the place of its first occurrence (empty lines too).
    QStringList lines;
    QSet<QString> seen;
    // Splitting yields empty lines between and after hints, and only the first empty one survives.
    // Hints "A, B" and "A, C" (two lines each) split into A, B, empty, A, C, empty, empty and end
    // as A, B, empty, C.
    for (const QString& line : hints.split(QLatin1Char('\n'))) {
        if (!seen.contains(line)) {
            seen.insert(line);
            lines.append(line);
        }
    }
    // require never returns false: it returns true or throws.
    throw LocalServiceNotPresentException(lines.join(QLatin1Char('\n')));
}
