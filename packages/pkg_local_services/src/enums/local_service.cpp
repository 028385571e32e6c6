/*
 * Provides the list of every service value and each value's bare and qualified text names.
 */
#include "pkg_local_services/src/enums/local_service.h"

namespace LocalServiceInfo {

const QList<LocalService>& values() {
    // Built once, on the first call, from the integers 0 up to xmlValidator inclusive, giving 20
    // values. This relies on the enum starting at 0, having no gaps and keeping xmlValidator last;
    // a value declared after it would be left out.
    static const QList<LocalService> all = [] {
        QList<LocalService> list;
        for (int i = 0; i <= int(LocalService::xmlValidator); ++i) list.append(LocalService(i));
        return list;
    }();
    return all;
}

QString name(LocalService service) {
    switch (service) {
    case LocalService::brew: return QStringLiteral("brew");
    case LocalService::cpuArchitecture: return QStringLiteral("cpuArchitecture");
    case LocalService::crash: return QStringLiteral("crash");
    case LocalService::exif: return QStringLiteral("exif");
    case LocalService::fileToPreview: return QStringLiteral("fileToPreview");
    case LocalService::fileToThumbnail: return QStringLiteral("fileToThumbnail");
    case LocalService::fontInfo: return QStringLiteral("fontInfo");
    case LocalService::imageInfo: return QStringLiteral("imageInfo");
    case LocalService::imagesToMovie: return QStringLiteral("imagesToMovie");
    case LocalService::lumaroMount: return QStringLiteral("lumaroMount");
    case LocalService::pdfCustomColors: return QStringLiteral("pdfCustomColors");
    case LocalService::pdfInfo: return QStringLiteral("pdfInfo");
    case LocalService::pdfToJpg: return QStringLiteral("pdfToJpg");
    case LocalService::pdfToPng: return QStringLiteral("pdfToPng");
    case LocalService::pdfToText: return QStringLiteral("pdfToText");
    case LocalService::pngOptimize: return QStringLiteral("pngOptimize");
    case LocalService::removeBackground: return QStringLiteral("removeBackground");
    case LocalService::spreadsheet: return QStringLiteral("spreadsheet");
    case LocalService::sqlQuery: return QStringLiteral("sqlQuery");
    case LocalService::xmlValidator: break;
    }
    // xmlValidator breaks out of the switch to this return, so any value outside the listed cases
    // also reads as xmlValidator.
    return QStringLiteral("xmlValidator");
}

QString toString(LocalService service) { return QStringLiteral("LocalService.") + name(service); }

} // namespace LocalServiceInfo
