#pragma once
// The quantities report: Markdown with Dutch headings, one table of items per
// format and two of press sheets (needed by the TSV totals, held by the PDFs).

#include "mirvo_pelk_counter/src/process/filename_utils.h"
#include "mirvo_pelk_counter/src/process/pdf_counter.h"
#include "mirvo_pelk_counter/src/process/tsv_parser.h"

#include <QString>

#include <cstdint>

const FormatMap<QString>& typeNameBySize();
const FormatMap<std::int64_t>& itemsPerSheetBySize();

// The format's type name, "unknown" for a format not in the table.
QString typeNameOf(const QString& formatKey);

// Builds the whole report, then replaces the file with it atomically: an
// error (a PDF format without TSV totals or items per sheet, a failed write)
// leaves an earlier report as it was. Throws QVException for such a format,
// OverflowException (a QVException naming the format) when a total leaves the
// 64-bit range, and FileSystemException when the file cannot be written.
void writeReport(const SheetCounts& impoSheets, const SheetCounts& offsetSheets, const QString& file,
                 const TsvTotalsByFormat& tsvTotals);
