// parseTsv against awk on many small lists (a production folder of one list
// per shop): the cost of each list's opening and reading, not of its bytes.
// Each tool in a child process of its own, all lists in one run. At most 2x
// awk. Lists from BENCH_TSV_LISTS (3000), rows each from BENCH_TSV_ROWS (20).

#include "child_process.h"
#include "sample_tsv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kRounds = 5;

int value(const char* name, int fallback) {
    return qEnvironmentVariableIntValue(name) > 0 ? qEnvironmentVariableIntValue(name) : fallback;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "--parse") return printTsvSums(argc, argv);

    const int lists = value("BENCH_TSV_LISTS", 3000);
    const int rows = value("BENCH_TSV_ROWS", 20);
    QTemporaryDir dir;
    std::vector<std::string> files;
    for (int i = 0; i < lists; ++i) {
        const QString file = QDir(dir.path()).filePath(QStringLiteral("winkel %1 130x78.tsv").arg(i, 5, 10, QLatin1Char('0')));
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly)) return 2;
        f.write("Winkel\tAdres\tCampagne\tFolder\tOpmerking\n");
        for (int r = 0; r < rows; ++r) {
            f.write("W" + QByteArray::number(r) + "\tKerkstraat " + QByteArray::number(r) + "\t" +
                    QByteArray::number(r * 7 % 50) + "\t" + QByteArray::number(r % 9) + "\tok\n");
        }
        files.push_back(file.toStdString());
    }
    std::vector<std::string> ours{selfPath(), "--parse"}, awk{"awk", "-F\t", kAwkTsvSums};
    ours.insert(ours.end(), files.begin(), files.end());
    awk.insert(awk.end(), files.begin(), files.end());
    std::vector<ChildRun> oursRuns, awkRuns;
    for (int round = 0; round < kRounds; ++round) {
        oursRuns.push_back(runChild(ours));
        awkRuns.push_back(runChild(awk));
    }
    if (oursRuns[0].exitStatus != 0 || awkRuns[0].exitStatus != 0) {
        std::fprintf(stderr, "a run failed\n");
        return 1;
    }
    const bool same = oursRuns[0].output == awkRuns[0].output;
    const double oursTime = fastest(oursRuns), awkTime = fastest(awkRuns);
    const double ratio = oursTime / awkTime;
    std::printf("%d TSV lists of %d rows, sums %s", lists, rows, oursRuns[0].output.constData());
    std::printf("  parseTsv   %7.3f s (best of %d)\n", oursTime, kRounds);
    std::printf("  awk -F'\\t' %7.3f s\n", awkTime);
    std::printf("  parseTsv takes %.2fx the time of awk (target: at most 2x)\n", ratio);
    if (!same) std::printf("  MISMATCH: awk printed %s", awkRuns[0].output.constData());
    const bool ok = same && ratio <= 2.0;
    std::printf("  %s\n", ok ? "OK" : "TARGET MISSED");
    return ok ? 0 : 1;
}
