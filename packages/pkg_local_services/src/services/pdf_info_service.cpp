/*
 * Runs `pdfinfo -box` over the pages of a file and turns its output into a PdfInfo, reporting
 * expected failures as failed records rather than exceptions. getInfo checks presence and the
 * file, then streams the tool's standard output into a PdfInfoReader through ProcessRunner's
 * onOutput callback, under the caller's time limit and stop token. Only after a clean exit does
 * finish() build the record, and a missing page count still fails it.
 */
#include "pkg_local_services/src/services/pdf_info_service.h"

#include "pkg_core/src/extensions/string_extension.h"
#include "pkg_local_services/src/services/process_runner.h"

#include <QDir>
#include <QFileInfo>

PdfInfoService::PdfInfoService(ToolLookup lookup)
    : ToolService(std::move(lookup), QStringLiteral("pdfinfo"),
                  QStringLiteral("Use 'brew install poppler' to install Poppler PDF utilities.")) {}

PdfInfoService& PdfInfoService::instance() {
    thread_local PdfInfoService service;
    return service;
}

PdfInfo PdfInfoService::getInfo(const QString& file, const PdfInfoLimits& limits) {
    // A stored true skips the check; otherwise isPresent decides, and a false gives a failed
    // record that names the path.
    if (!present().value_or(false) && !isPresent()) {
        return PdfInfo::failed(QStringLiteral("pdfinfo is not available at '%1'").arg(path()));
    }
    if (!QFileInfo(file).isFile()) return PdfInfo::failed(QStringLiteral("File does not exist: %1").arg(file));

    // Joined to the working folder, not normalised: the tool gets the path as given.
    const QString absolute = QDir::isAbsolutePath(file) ? file : QDir::currentPath() + QLatin1Char('/') + file;
    PdfInfoReader reader;
    ProcessOptions options;
    options.onOutput = [&reader](QByteArrayView piece) { reader.feed(piece); };
    options.timeLimit = limits.timeLimit;
    options.stop = limits.stop;
    // The page range from 1 to 999999 makes the tool report each page's sizes and boxes, not only
    // the first page.
    const ProcessResult result = ProcessRunner::run(
        path(),
        {QStringLiteral("-box"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
         QStringLiteral("999999"), absolute},
        options);
    if (result.timedOut) {
        const qint64 ms = limits.timeLimit.count();
        // A whole number of seconds is printed without a fraction: 60000 ms gives "60", 1500 ms
        // gives "1.5".
        const QString seconds = ms % 1000 == 0 ? QString::number(ms / 1000) : QString::number(double(ms) / 1000.0);
        return PdfInfo::failed(QStringLiteral("pdfinfo did not answer within %1 s").arg(seconds));
    }
    if (result.stopped) return PdfInfo::failed(QStringLiteral("pdfinfo was stopped"));
    if (result.exitCode != 0) {
        QString reason = QStringLiteral("pdfinfo failed with exit code %1 on %2").arg(result.exitCode).arg(file);
        const QString detail = StringExtension::trimAll(result.standardError);
        if (!detail.isEmpty()) reason += QStringLiteral(": ") + detail;
        return PdfInfo::failed(reason);
    }
    PdfInfo info = reader.finish();
    // An answer without a page count is no count of 0 pages.
    if (!reader.hasPageCount()) return PdfInfo::failed(QStringLiteral("pdfinfo gave no valid page count on %1").arg(file));
    return info;
}
