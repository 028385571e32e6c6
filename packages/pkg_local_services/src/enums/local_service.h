#pragma once
// The local services a program can require at start-up.

#include <QList>
#include <QString>

enum class LocalService {
    brew,
    cpuArchitecture,
    crash,
    exif,
    fileToPreview,
    fileToThumbnail,
    fontInfo,
    imageInfo,
    imagesToMovie,
    lumaroMount,
    pdfCustomColors,
    pdfInfo,
    pdfToJpg,
    pdfToPng,
    pdfToText,
    pngOptimize,
    removeBackground,
    spreadsheet,
    sqlQuery,
    xmlValidator,
};

namespace LocalServiceInfo {

// Every value, in declaration order.
const QList<LocalService>& values();
QString name(LocalService service);     // "pdfInfo"
QString toString(LocalService service); // "LocalService.pdfInfo"

} // namespace LocalServiceInfo
