#pragma once
// Distribution lists: UTF-8, tab-separated, a header row, then one row per
// line of distribution. Every "Campagne" and every "Folder" column is summed.

#include "mirvo_pelk_counter/src/process/filename_utils.h"

#include <QByteArrayView>
#include <QString>

#include <cstdint>

struct TsvTotals {
    std::int64_t campagne = 0;
    std::int64_t folder = 0;

    friend bool operator==(const TsvTotals&, const TsvTotals&) = default;
};

// Totals per print format, summed over the files of each format.
using TsvTotalsByFormat = FormatMap<TsvTotals>;

// Reads the file once, front to back in pieces, and sums it. Throws
// FileSystemException when it cannot be read, QVException when it is not
// UTF-8, OverflowException (a QVException naming the column and line) when a
// sum leaves the 64-bit range.
TsvTotals parseTsv(const QString& file);

// The same on bytes already read; file only names the source in errors.
TsvTotals parseTsvBytes(QByteArrayView data, const QString& file);

namespace detail {
// parseTsv with pieces of the given size (tests use tiny ones).
TsvTotals parseTsvInPieces(const QString& file, qsizetype pieceSize);
} // namespace detail
