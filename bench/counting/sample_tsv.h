#pragma once
// A generated distribution list for the benchmarks: ten columns, two
// "Campagne", one "Folder", with skipped rows, blank lines and odd cells.

#include <QString>

// Quotes typed by hand in the remark column: none, one left open in the
// first row, or one that opens the remark of every row.
enum class SampleQuotes { none, openInTheFirstRow, strayOnEveryRow };

// About `bytes` long; the same content on every call. Exits when it cannot write.
void writeSampleTsv(const QString& file, qint64 bytes, SampleQuotes quotes = SampleQuotes::none);

// The child's side of a comparison: sums the lists named in argv[2...] and
// prints "campagne folder". The exit status.
int printTsvSums(int argc, char** argv);

// The fastest of rounds reads of file with warnings, in seconds; warned: how
// many warnings the last read gave.
double fastestTsvRead(const QString& file, int rounds, qsizetype* warned = nullptr);
