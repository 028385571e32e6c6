/*
 * Writes reproducible distribution lists for the TSV benchmarks and reads them back with parseTsv.
 * writeSampleTsv draws every row from one fixed-seed generator, so equal arguments give equal
 * files; rows are gathered in a buffer of about 4 MiB and flushed. printTsvSums is the child mode
 * the awk comparisons run, and its output format matches the awk program's. fastestTsvRead times
 * parseTsv in the same process, for benchmarks that compare lists against each other.
 */
#include "sample_tsv.h"

#include "mirvo_pelk_counter/src/process/tsv_parser.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <cstdint>
#include <cstdlib>

namespace {

// Xorshift with shifts 13, 7 and 17 from a fixed starting state, so every writeSampleTsv call
// draws the same sequence.
struct Rng {
    std::uint64_t s = 0x9E3779B97F4A7C15ULL;
    std::uint64_t next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return s;
    }
    // Reduction by modulo: below(200) returns 0 to 199.
    unsigned below(unsigned n) { return unsigned(next() % n); }
};

} // namespace

void writeSampleTsv(const QString& file, qint64 bytes, SampleQuotes quotes) {
    static const char* const places[] = {"Amsterdam", "Utrecht", "Den Haag", "'s-Hertogenbosch", "Zwolle", "Leeuwarden"};
    static const char* const names[] = {"Winkel Centrum", "Caf\xC3\xA9 de Hoek", "Supermarkt Noord", "Drogist Zuid"};
    static const char* const regions[] = {"Noord-Holland", "Utrecht", "Zuid-Holland", "Brabant", "Overijssel"};
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly)) std::exit(2);
    Rng rng;
    QByteArray chunk;
    chunk.reserve(1 << 22);
    // Two Campagne columns (the 3rd and 7th) and one Folder column (the 5th), which both parsers
    // locate by name.
    chunk += "Winkelnummer\tWinkelnaam\tCampagne\tPlaats\tFolder\tRegio\tCampagne\tFormaat\tOpmerking\tDatum\n";
    qint64 written = 0;
    // The loop stops once written plus buffered bytes reach the target, so the file overshoots by
    // at most one row.
    for (qint64 row = 1; written + chunk.size() < bytes; ++row) {
        // Out of 200: kind 0 is a blank line, 1 to 3 start with "@subtotaal", 4 starts with two
        // spaces (rows the awk program skips), 5 puts "n.v.t." in the first Campagne and 6 puts -3
        // in Folder.
        const unsigned kind = rng.below(200);
        if (kind == 0) {
            chunk += '\n';
        } else {
            if (kind < 4) chunk += "@subtotaal";
            else if (kind == 4) chunk += "  ";
            else chunk += QByteArray::number(1000 + row % 90000);
            chunk += '\t';
            chunk += names[rng.below(4)];
            chunk += '\t';
            chunk += kind == 5 ? QByteArray("n.v.t.") : QByteArray::number(rng.below(2000));
            chunk += '\t';
            chunk += places[rng.below(6)];
            chunk += '\t';
            chunk += kind == 6 ? QByteArray("-3") : QByteArray::number(rng.below(500));
            chunk += '\t';
            chunk += regions[rng.below(5)];
            chunk += '\t';
            chunk += QByteArray::number(rng.below(80));
            const bool quoted = quotes == SampleQuotes::strayOnEveryRow ||
                                (quotes == SampleQuotes::openInTheFirstRow && row == 1);
            // A quote opens the Opmerking cell; it is never closed in that row.
            chunk += quoted ? "\t130x78\t\"geen\t2024-06-" : "\t130x78\tgeen\t2024-06-";
            chunk += QByteArray::number(10 + rng.below(20));
            chunk += '\n';
        }
        // The buffer is flushed 256 bytes before the 4 MiB it reserved, leaving room for the next
        // row.
        if (chunk.size() > (1 << 22) - 256) {
            written += f.write(chunk);
            chunk.clear();
        }
    }
    // What is still in the buffer is written at the end, including the header when the file is
    // small.
    f.write(chunk);
}

int printTsvSums(int argc, char** argv) {
    std::int64_t campagne = 0, folder = 0;
    try {
        // Paths start at argv[2], after the program and "--parse"; if any parseTsv call throws,
        // its message is printed and the child exits with 1.
        for (int i = 2; i < argc; ++i) {
            const TsvTotals t = parseTsv(QString::fromLocal8Bit(argv[i]));
            campagne += t.campagne;
            folder += t.folder;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    // Printed as "campagne folder" with a newline, in the same layout as the awk program's output.
    std::printf("%lld %lld\n", static_cast<long long>(campagne), static_cast<long long>(folder));
    return 0;
}

// *warned gets the last round's warning count; best starts at 1e9 seconds, so any measured round
// replaces it.
double fastestTsvRead(const QString& file, int rounds, qsizetype* warned) {
    double best = 1e9;
    for (int round = 0; round < rounds; ++round) {
        QStringList warnings;
        const auto start = std::chrono::steady_clock::now();
        parseTsv(file, &warnings);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (warned) *warned = warnings.size();
    }
    return best;
}
