#pragma once
// A generated distribution list for the benchmarks: ten columns, two
// "Campagne", one "Folder", with skipped rows, blank lines and odd cells.

#include <QString>

// About `bytes` long; the same content on every call. Exits when it cannot write.
void writeSampleTsv(const QString& file, qint64 bytes);
