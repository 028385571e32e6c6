/*
 * Builds the quantities report as Markdown from per-format TSV totals and the impo and offset
 * sheet counts, then writes it in one step. reportText puts the sections in a fixed order: the
 * items table from the TSV totals, then one sheet table for impo and one for offset. Two static
 * tables keyed by format supply the type name and the divisor for sheets needed. Every check that
 * can throw runs while the text is built, before any file is touched.
 */
#include "mirvo_pelk_counter/src/process/report_writer.h"

#include "pkg_core/src/utils/atomic_write.h"
#include "pkg_core/src/exceptions/qv_exception.h"
#include "pkg_core/src/utils/checked_math.h"


const FormatMap<QString>& typeNameBySize() {
    // Built once, on the first call, and returned by reference, so each lookup reuses the same
    // map.
    static const FormatMap<QString> table{
        {QStringLiteral("130x78"), QStringLiteral("Schapkaart")},
        {QStringLiteral("90x90"), QStringLiteral("Wobbler")},
        {QStringLiteral("296x210"), QStringLiteral("A4 folder")},
        {QStringLiteral("210x297"), QStringLiteral("A4 kaart")},
        {QStringLiteral("594x840"), QStringLiteral("A1 poster")},
        {QStringLiteral("148x210"), QStringLiteral("A5 flyer")},
        {QStringLiteral("148x205"), QStringLiteral("A5 PvdM")},
        {QStringLiteral("80x78"), QStringLiteral("OTC kaart")},
    };
    return table;
}

const FormatMap<std::int64_t>& itemsPerSheetBySize() {
    // The divisor for the sheets-needed columns; a format missing here makes a sheet table throw,
    // while typeNameOf only falls back to "unknown".
    static const FormatMap<std::int64_t> table{
        {QStringLiteral("130x78"), 14}, {QStringLiteral("90x90"), 12},  {QStringLiteral("296x210"), 2},
        {QStringLiteral("210x297"), 2}, {QStringLiteral("594x840"), 1}, {QStringLiteral("148x210"), 4},
        {QStringLiteral("148x205"), 4}, {QStringLiteral("80x78"), 15},
    };
    return table;
}

QString typeNameOf(const QString& formatKey) {
    const QString* name = typeNameBySize().find(formatKey);
    return name ? *name : QStringLiteral("unknown");
}

namespace {

QString number(std::int64_t n) { return QString::number(qint64(n)); }

void appendItemsTable(QString& out, const TsvTotalsByFormat& tsvTotals) {
    if (tsvTotals.isEmpty()) {
        out += QLatin1String("_No TSV files processed._\n");
        return;
    }
    out += QLatin1String("| Type | Formaat | Campagne | Folder | Totaal |\n");
    out += QLatin1String("|------|------|----------|--------| -------|\n");
    // Rows follow the map's iteration order, so the tables always list formats in the same
    // sequence.
    for (const auto& [format, totals] : tsvTotals) {
        // The checked sum throws, naming the format, instead of wrapping when campagne plus folder
        // leaves the 64-bit range.
        const std::int64_t total = CheckedMath::add(totals.campagne, totals.folder,
                                                    "Total of format " + format.toStdString());
        out += QLatin1String("| ") + typeNameOf(format) + QLatin1String(" | ") + format + QLatin1String(" | ") +
               number(totals.campagne) + QLatin1String(" | ") + number(totals.folder) + QLatin1String(" |  ") +
               number(total) + QLatin1String(" |\n");
    }
}

void appendSheetsTable(QString& out, const SheetCounts& sheets, const TsvTotalsByFormat& tsvTotals,
                       const QString& kind) {
    // An empty count map gets a one-line note in place of a table; the TSV totals are not
    // consulted.
    if (sheets.isEmpty()) {
        out += QLatin1String("_No ") + kind + QLatin1String(" PDF files processed._\n");
        return;
    }
    out += QLatin1String("| Type | Formaat | Campagne | Folder | Vellen |\n");
    out += QLatin1String("|------|------|-------|-------|-------|\n");
    // Every format with sheets must also have TSV totals and a divisor; a missing one aborts the
    // whole report.
    for (const auto& [format, count] : sheets) {
        const TsvTotals* totals = tsvTotals.find(format);
        if (!totals) {
            throw QVException(QStringLiteral("Format %1 has %2 sheets but no TSV totals").arg(format, kind));
        }
        const std::int64_t* perSheet = itemsPerSheetBySize().find(format);
        if (!perSheet) {
            throw QVException(
                QStringLiteral("Format %1 has %2 sheets but no items-per-sheet count").arg(format, kind));
        }
        // The needed sheets round up: campagne 29 at 14 per sheet gives ceilDiv 3, not 2. The last
        // column is the count taken from the PDFs.
        out += QLatin1String("| ") + typeNameOf(format) + QLatin1String(" | ") + format + QLatin1String(" | ") +
               number(CheckedMath::ceilDiv(totals->campagne, *perSheet)) + QLatin1String(" | ") +
               number(CheckedMath::ceilDiv(totals->folder, *perSheet)) + QLatin1String(" | ") + number(count) +
               QLatin1String(" |\n");
    }
}

QByteArray reportText(const SheetCounts& impoSheets, const SheetCounts& offsetSheets,
                      const TsvTotalsByFormat& tsvTotals) {
    QString out;
    out += QLatin1String("# MIRVO PELK Dozivuvur Rapport\n\n");
    out += QLatin1String("## Aantal kaarten verdeeld over campagne en folder\n\n");
    appendItemsTable(out, tsvTotals);
    out += QLatin1String("\n## Digitaal aantal vel per formaat\n\n");
    appendSheetsTable(out, impoSheets, tsvTotals, QStringLiteral("impo"));
    out += QLatin1String("\n## Offset aantal vel per formaat\n\n");
    appendSheetsTable(out, offsetSheets, tsvTotals, QStringLiteral("offset"));
    // Converted to UTF-8 bytes once the whole text is complete.
    return out.toUtf8();
}

} // namespace

void writeReport(const SheetCounts& impoSheets, const SheetCounts& offsetSheets, const QString& file,
                 const TsvTotalsByFormat& tsvTotals) {
    // Because the text is fully built first, a throw in reportText leaves any earlier report file
    // untouched.
    writeFileAtomically(file, reportText(impoSheets, offsetSheets, tsvTotals));
}
