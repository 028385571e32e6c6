#pragma once
// Press sheets of imposed PDF files per print format. Everything but the page
// count comes from the file name: format, copy count ("500x printen",
// "2 x drukken") and printing sides (single-sided "EZ" is not halved).

#include "mirvo_pelk_counter/src/process/filename_utils.h"
#include "pkg_local_services/src/services/pdf_info_service.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

// Format key to sheet count, formats in the order first met.
using SheetCounts = FormatMap<std::int64_t>;

// A file that counted 0 pages because it could not be read.
struct UnreadablePdf {
    QString file;
    QString reason;

    friend bool operator==(const UnreadablePdf&, const UnreadablePdf&) = default;
};

struct PdfPageCount {
    SheetCounts sheets;
    // In list order, so the job can warn about each.
    QList<UnreadablePdf> unreadable;
};

// Adds sheets to the format's total, a format not met before last. Throws
// OverflowException (naming the format) when the total leaves the 64-bit range.
void addSheets(SheetCounts& counts, const QString& format, std::int64_t sheets);

// The copy count a file name states, 1 when it states none or one beyond 64 bits.
std::int64_t copyCountOf(const QString& fileName);

// Runs the page-information tool once per file and waits for each run (each
// within limits; a run past its time limit counts 0 and is named among the
// unreadable). Throws LocalServiceNotPresentException when the tool is
// missing (also for an empty list), ProcessException when it cannot be
// started, and OverflowException (a QVException naming the file or format)
// when a count leaves the 64-bit range.
PdfPageCount countPdfPages(const QStringList& files, const PdfInfoLimits& limits = {});
