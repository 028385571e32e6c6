// parseTsv on a list whose header is wide: every cell names "campagne" some
// other way ("campagne wk000001"), each one looked at for the warning, against
// a header of the same size whose cells name nothing. At most 2x. Cells from
// BENCH_TSV_HEADER_CELLS (200000).

#include "sample_tsv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

constexpr int kRounds = 3;

void writeList(const QString& file, const char* name, int cells) {
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly)) std::exit(2);
    QByteArray header = "Winkel";
    header.reserve(qsizetype(cells) * 20);
    for (int i = 0; i < cells; ++i) header += '\t' + QByteArray(name) + " wk" + QByteArray::number(i).rightJustified(6, '0');
    f.write(header + "\tFolder\n");
    f.write(QByteArray("W\t1\n").repeated(100));
}

} // namespace

int main() {
    const int cells = qEnvironmentVariableIntValue("BENCH_TSV_HEADER_CELLS") > 0
                          ? qEnvironmentVariableIntValue("BENCH_TSV_HEADER_CELLS")
                          : 200000;
    QTemporaryDir dir;
    const QString plainFile = QDir(dir.path()).filePath(QStringLiteral("plain 130x78.tsv"));
    const QString namedFile = QDir(dir.path()).filePath(QStringLiteral("named 130x78.tsv"));
    writeList(plainFile, "kolommen", cells);
    writeList(namedFile, "campagne", cells);
    qsizetype plainWarnings = 0, namedWarnings = 0;
    const double plain = fastestTsvRead(plainFile, kRounds, &plainWarnings);
    const double named = fastestTsvRead(namedFile, kRounds, &namedWarnings);
    const double ratio = named / plain;
    std::printf("TSV lists with a header of %d cells, 100 rows (%.1f MB), parseTsv (best of %d):\n", cells,
                double(QFile(namedFile).size()) / 1e6, kRounds);
    std::printf("  %-36s %7.3f s  %lld warnings\n", "cells that name nothing", plain, static_cast<long long>(plainWarnings));
    std::printf("  %-36s %7.3f s  %lld warnings  %.2fx (target: at most 2x)\n", "cells that name campagne another way",
                named, static_cast<long long>(namedWarnings), ratio);
    const bool ok = ratio <= 2.0;
    std::printf("  %s\n", ok ? "OK" : "TARGET MISSED");
    return ok ? 0 : 1;
}
