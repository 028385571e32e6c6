#pragma once
// Distribution lists: UTF-8, tab-separated, a header row, then one row per
// line of distribution. Every "Campagne" and every "Folder" column is summed.

#include "mirvo_pelk_counter/src/process/filename_utils.h"
#include "mirvo_pelk_counter/src/process/input_file.h"
#include "pkg_core/src/exceptions/file_system_exception.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

struct TsvTotals {
    std::int64_t campagne = 0;
    std::int64_t folder = 0;

    friend bool operator==(const TsvTotals&, const TsvTotals&) = default;
};

// Totals per print format, summed over the files of each format.
using TsvTotalsByFormat = FormatMap<TsvTotals>;

// The longest line a list may have; memory stays bounded by it.
inline constexpr qsizetype kMaxTsvLine = qsizetype(64) << 20;

// Reads the file once, front to back in pieces, and sums it. Only a regular
// file is read (a link is followed to one); anything else throws
// NotARegularFileException, and no open or read waits on a pipe or device.
// A cell that begins with a double quote is read as spreadsheet programs
// write one: up to its first quote that is not doubled ("" standing for one
// quote), which closes it when a tab, a line break or the end of the list
// follows. Otherwise the opening quote is a stray one: its cell and the rows
// after it are read as plain text. A byte-order mark is no part of the first
// cell.
// Throws FileSystemException when it cannot be read or changed while it was
// read (its status before and after the read differ, or its name leads to
// another file after it), QVException when it is not UTF-8 or has a line
// longer than kMaxTsvLine, OverflowException (a QVException naming the column
// and line) when a sum leaves the 64-bit range. It is read to its end, whatever
// size the file system reports.
// What counts 0 or may count wrong although a person would count it is
// appended to warnings (when given), as TsvWarnings names it: a list without
// "Campagne" and "Folder" columns, a header cell that names one of them some
// other way (a typo too) while the list has no such column, quantity cells
// that hold a digit but are no whole number ("1.250"), a stray quote, quoted
// cells that may join cells or rows, rows of another length around them, a
// row with more filled cells than the header, a row left out by a first cell
// of quotes and white space alone (a ditto mark?) that holds a quantity.
TsvTotals parseTsv(const QString& file, QStringList* warnings = nullptr);

// The same for a file reached by its route (openInputFile), named in messages
// as it is shown. keepGoing, when given, is asked after each piece read;
// false stops the read at once, and nothing is counted.
TsvTotals parseTsvAt(const InputFile& file, QStringList* warnings = nullptr,
                     const std::function<bool()>& keepGoing = {});

// The same on bytes already read (no line limit); file only names the source.
TsvTotals parseTsvBytes(QByteArrayView data, const QString& file, QStringList* warnings = nullptr);

namespace detail {
// parseTsv with pieces of the given size and line limit (tests use tiny ones).
TsvTotals parseTsvInPieces(const QString& file, qsizetype pieceSize, QStringList* warnings = nullptr,
                           qsizetype maxLine = kMaxTsvLine);
} // namespace detail
