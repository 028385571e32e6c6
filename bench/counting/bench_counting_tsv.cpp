// parseTsv against awk on one generated distribution list (ten columns, two
// "Campagne", one "Folder"), side by side: time, MB/s and peak memory, each
// tool in a child process of its own. Size in MB from BENCH_TSV_MB (200).

#include "child_process.h"
#include "sample_tsv.h"

#include "mirvo_pelk_counter/src/process/tsv_parser.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Megabytes are decimal here, so 200 MB is 200,000,000 bytes.
constexpr double kMB = 1e6;
constexpr int kRounds = 3;

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--parse") return printTsvSums(argc, argv);

    const qint64 megabytes = qEnvironmentVariableIntValue("BENCH_TSV_MB") > 0 ? qEnvironmentVariableIntValue("BENCH_TSV_MB") : 200;
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("130x78 verdeellijst.tsv"));
    writeSampleTsv(file, megabytes * qint64(kMB));
    const double size = double(QFile(file).size());
    const std::string path = file.toStdString();

    std::vector<ChildRun> ours, awk;
    for (int round = 0; round < kRounds; ++round) {
        // Both tools run as children, so each one's peak memory comes from wait4 on its own
        // process.
        ours.push_back(runChild({selfPath(), "--parse", path}));
        awk.push_back(runChild({"awk", "-F\t", kAwkTsvSums, path}));
    }
    // Only the first round's exit status is checked, and only its output is compared.
    if (ours[0].exitStatus != 0 || awk[0].exitStatus != 0) {
        std::fprintf(stderr, "a run failed\n");
        return 1;
    }
    // Both print "campagne folder" as whole numbers with a newline, so the outputs must match byte
    // for byte.
    const bool same = ours[0].output == awk[0].output;
    const double oursTime = fastest(ours), awkTime = fastest(awk);
    long peakKb = 0;
    for (const ChildRun& r : ours) peakKb = std::max(peakKb, r.peakRssKb);
    // Peak memory per byte of file: for example, a 120 MB peak on a 100 MB list gives 1.2, the
    // limit.
    const double memoryRatio = double(peakKb) * 1024.0 / size;
    // This is awk's time over parseTsv's, so a value above 1 means parseTsv is faster.
    const double ratio = awkTime / oursTime;

    std::printf("TSV list: %.1f MB, sums %s", size / kMB, ours[0].output.constData());
    std::printf("  parseTsv  %7.3f s  %8.1f MB/s  peak memory %.1f MB (%.2fx file size)\n", oursTime,
                size / kMB / oursTime, double(peakKb) * 1024.0 / kMB, memoryRatio);
    std::printf("  awk -F'\\t' %6.3f s  %8.1f MB/s\n", awkTime, size / kMB / awkTime);
    std::printf("  parseTsv is %.1fx faster than awk (target: at least 5x); memory target: at most 1.2x\n", ratio);
    if (!same) std::printf("  MISMATCH: awk printed %s", awk[0].output.constData());
    const bool ok = same && ratio >= 5.0 && memoryRatio <= 1.2;
    std::printf("  %s\n", ok ? "OK" : "TARGET MISSED");
    return ok ? 0 : 1;
}
