// parseTsv on lists with quotes typed by hand against the same list without
// them: one quote left open in the first row, and a stray quote on every row.
// Neither may cost more than twice the plain list. Size in MB from
// BENCH_TSV_QUOTES_MB (64).

#include "sample_tsv.h"

#include "mirvo_pelk_counter/src/process/tsv_parser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

constexpr double kMB = 1e6;
constexpr int kRounds = 3;

} // namespace

int main() {
    const qint64 megabytes =
        qEnvironmentVariableIntValue("BENCH_TSV_QUOTES_MB") > 0 ? qEnvironmentVariableIntValue("BENCH_TSV_QUOTES_MB") : 64;
    QTemporaryDir dir;
    const struct {
        const char* name;
        SampleQuotes quotes;
    } lists[] = {
        {"plain", SampleQuotes::none},
        {"a quote left open", SampleQuotes::openInTheFirstRow},
        {"a stray quote on every row", SampleQuotes::strayOnEveryRow},
    };
    double plain = 0;
    bool ok = true;
    std::printf("TSV lists of %lld MB, parseTsv (best of %d):\n", static_cast<long long>(megabytes), kRounds);
    for (const auto& list : lists) {
        const QString file = QDir(dir.path()).filePath(QStringLiteral("130x78 %1.tsv").arg(int(list.quotes)));
        writeSampleTsv(file, megabytes * qint64(kMB), list.quotes);
        const double seconds = fastestTsvRead(file, kRounds);
        QFile::remove(file);
        if (list.quotes == SampleQuotes::none) {
            plain = seconds;
            std::printf("  %-28s %7.3f s\n", list.name, seconds);
            continue;
        }
        const double ratio = seconds / plain;
        ok = ok && ratio <= 2.0;
        std::printf("  %-28s %7.3f s  %.2fx the plain list (target: at most 2x)\n", list.name, seconds, ratio);
    }
    std::printf("  %s\n", ok ? "OK" : "TARGET MISSED");
    return ok ? 0 : 1;
}
