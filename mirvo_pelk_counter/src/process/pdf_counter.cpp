#include "mirvo_pelk_counter/src/process/pdf_counter.h"

#include "pkg_core/src/enums/media_sides.h"
#include "pkg_core/src/extensions/file_extension.h"
#include "pkg_core/src/utils/checked_math.h"

#include <QRegularExpression>

std::int64_t copyCountOf(const QString& fileName) {
    // [0-9] keeps the count to ASCII digits while \s also takes Unicode blanks.
    thread_local const QRegularExpression copies(
        QStringLiteral("([0-9]+)\\s*x\\s*(?:printen|drukken)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch m = copies.match(fileName);
    if (!m.hasMatch()) return 1;
    bool ok = false;
    const qlonglong count = m.captured(1).toLongLong(&ok, 10);
    return ok ? count : 1;
}

void addSheets(SheetCounts& counts, const QString& format, std::int64_t sheets) {
    std::int64_t& total = counts[format];
    total = CheckedMath::add(total, sheets, "Sheet total of format " + format.toStdString());
}

PdfPageCount countPdfPages(const QStringList& files, const PdfInfoLimits& limits) {
    PdfInfoService& service = PdfInfoService::instance();
    PdfPageCount result;
    // Asked before the list is looked at: a missing tool fails an empty job too.
    if (!service.isPresent()) return result;
    for (const QString& file : files) {
        const QString name = FileExtension::getName(file);
        const QString format = printFormatOf(name);
        const std::int64_t copies = copyCountOf(name);
        const PdfInfo info = service.getInfo(file, limits);
        if (info.failure) result.unreadable.append({file, *info.failure});
        std::int64_t sheets = CheckedMath::mul(copies, info.pageCount,
                                               "Sheet count of '" + file.toStdString() + "' (copies x pages)");
        // Double-sided: two pages to a sheet, an odd page takes a sheet of its own.
        if (MediaSidesInfo::fromString(name) != MediaSides::ez) sheets = CheckedMath::ceilDiv(sheets, 2);
        addSheets(result.sheets, format, sheets);
    }
    return result;
}
