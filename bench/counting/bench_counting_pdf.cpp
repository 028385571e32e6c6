// The job's PDF step (countPdfPagesInParallel) and the one-by-one
// countPdfPages against a shell loop and `xargs -P <cores>` running the same
// pdfinfo command over the same 200 small PDFs (written here with QPdfWriter),
// side by side. Count from BENCH_PDF_FILES (200). Then one PDF of 200,000
// pages: the page information read in a process of its own, its peak memory
// and its time against pdfinfo alone on the same file.

#include "child_process.h"

#include "mirvo_pelk_counter/test/sample_pdf.h"

#include "mirvo_pelk_counter/src/process/parallel_pdf_counter.h"
#include "pkg_local_services/src/services/pdf_info_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Each comparison is run this many times and the fastest run of each kind counts.
constexpr int kRounds = 5;

// The script's first argument is the pdfinfo path and the rest are files; each file gets its own
// pdfinfo with -box over pages 1 to 999999, and the output is discarded.
const char* const kShellLoop = "pdfinfo=$1; shift; for f in \"$@\"; do \"$pdfinfo\" -box -f 1 -l 999999 \"$f\" >/dev/null; done";
// The names are passed NUL-separated, so spaces in names such as "90x90 run5 3x drukken EZ.pdf"
// survive; -n 1 gives each pdfinfo one file and -P runs as many at once as the job uses.
const char* const kXargs =
    "pdfinfo=$1; cores=$2; shift 2; printf '%s\\0' \"$@\" | xargs -0 -n 1 -P \"$cores\" \"$pdfinfo\" -box -f 1 -l 999999 >/dev/null";

constexpr int kLargePages = 200000;
// 200 MB expressed in kB, the unit that VmHWM reports.
constexpr long kLargePeakLimitKb = 200 * 1024;

// A PDF of `pages` empty A5 pages, written directly: QPdfWriter takes minutes for so many.
void writeLargePdf(const QString& path, int pages) {
    // Object 1 is the catalog, object 2 the page tree and objects 3 to pages + 2 the pages;
    // offsets is indexed by object number, so it needs pages + 3 slots, with slot 0 left for the
    // free entry.
    QByteArray out("%PDF-1.4\n");
    std::vector<qsizetype> offsets(size_t(pages) + 3, 0);
    const auto object = [&](int number, const QByteArray& body) {
        // The byte offset is recorded before the object is appended, because that is where the
        // xref table must point.
        offsets[size_t(number)] = out.size();
        out += QByteArray::number(number) + " 0 obj\n" + body + "\nendobj\n";
    };
    object(1, "<</Type/Catalog/Pages 2 0 R>>");
    QByteArray kids;
    for (int i = 0; i < pages; ++i) kids += QByteArray::number(i + 3) + " 0 R ";
    object(2, "<</Type/Pages/Count " + QByteArray::number(pages) + "/Kids[" + kids + "]>>");
    for (int i = 0; i < pages; ++i) object(i + 3, "<</Type/Page/Parent 2 0 R/MediaBox[0 0 420 595]>>");
    const qsizetype xref = out.size();
    // Every xref line is 20 bytes: a 10-digit offset, generation 00000 and "n"; for example, an
    // object at byte 9 gets "0000000009 00000 n ".
    out += "xref\n0 " + QByteArray::number(pages + 3) + "\n0000000000 65535 f \n";
    for (int i = 1; i < pages + 3; ++i) out += QByteArray::number(offsets[size_t(i)]).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<</Size " + QByteArray::number(pages + 3) + "/Root 1 0 R>>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    QFile file(path);
    // A file that cannot be opened or is written short ends the benchmark with status 2.
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size()) std::exit(2);
}

// The peak resident memory of this process alone (not of the tool it runs).
long ownPeakRssKb() {
    // VmHWM is the peak resident size; a line such as "VmHWM:    51234 kB" yields 51234. The
    // result is -1 when the file cannot be read or the line is missing.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // mid(6) drops "VmHWM:", and the first space-separated token after trimming is the number,
        // without its "kB".
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Child mode: reads one file's page information; prints its page count, the
// entries of one list, this process's peak memory and the time of the read.
int readOne(int argc, char** argv) {
    // Only getInfo is timed, so the child's own start-up is left out. The four figures are printed
    // space-separated in the order the parent splits them: page count, media box entries, peak kB,
    // seconds.
    QCoreApplication app(argc, argv);
    PdfInfoService& service = PdfInfoService::instance();
    if (!service.isPresent()) return 1;
    const auto start = std::chrono::steady_clock::now();
    const PdfInfo info = service.getInfo(QString::fromLocal8Bit(argv[2]));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%lld %lld %ld %.6f\n", static_cast<long long>(info.pageCount),
                static_cast<long long>(info.mediaBox.size()), ownPeakRssKb(), seconds);
    // A failed read exits with 1, so the parent's completeness check fails for that round.
    return info.failure ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--read") return readOne(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // BENCH_PDF_FILES counts only when positive; unset, zero or unparsable values give 200.
    const int count = qEnvironmentVariableIntValue("BENCH_PDF_FILES") > 0 ? qEnvironmentVariableIntValue("BENCH_PDF_FILES") : 200;

    PdfInfoService& service = PdfInfoService::instance();
    if (!service.isPresent()) {
        std::fprintf(stderr, "pdfinfo not found\n");
        return 1;
    }
    static const char* const formats[] = {"130x78", "90x90", "210x297", "148x210"};
    QTemporaryDir dir;
    QStringList files;
    // For example, i = 5 writes "90x90 run5 3x drukken EZ.pdf" with 2 pages, since 5 % 4 picks
    // 90x90, 1 + 5 % 3 is 3, 5 % 5 is 0 and 1 + 5 % 4 is 2.
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("%1 run%2 %3x drukken%4.pdf")
                                 .arg(QLatin1String(formats[i % 4]))
                                 .arg(i)
                                 .arg(1 + i % 3)
                                 .arg(i % 5 == 0 ? QStringLiteral(" EZ") : QString());
        files << QDir(dir.path()).filePath(name);
        writeSamplePdf(files.last(), 1 + i % 4);
    }
    // xargs is given the same number of parallel runs as defaultPdfCountThreads, so both parallel
    // sides run the same number at once.
    const int cores = defaultPdfCountThreads();
    // The "bash" after the script becomes $0, which makes the pdfinfo path $1 and the core count
    // $2, as the scripts expect.
    std::vector<std::string> loop = {"bash", "-c", kShellLoop, "bash", service.path().toStdString()};
    std::vector<std::string> xargs = {"bash", "-c", kXargs, "bash", service.path().toStdString(), std::to_string(cores)};
    for (const QString& f : files) {
        loop.push_back(f.toStdString());
        xargs.push_back(f.toStdString());
    }

    const auto timed = [](auto&& fn) {
        const auto start = std::chrono::steady_clock::now();
        fn();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::vector<double> ours, step, shell, parallelShell;
    PdfPageCount result, stepResult;
    for (int round = 0; round < kRounds; ++round) {
        // The four kinds alternate within each round, so a change in machine load affects all of
        // them alike.
        ours.push_back(timed([&] { result = countPdfPages(files); }));
        step.push_back(timed([&] { stepResult = countPdfPagesInParallel(files); }));
        shell.push_back(runChild(loop).seconds);
        parallelShell.push_back(runChild(xargs).seconds);
    }
    const double oursTime = *std::min_element(ours.begin(), ours.end());
    const double stepTime = *std::min_element(step.begin(), step.end());
    const double shellTime = *std::min_element(shell.begin(), shell.end());
    const double xargsTime = *std::min_element(parallelShell.begin(), parallelShell.end());
    // The overhead is a percentage: for example, 2.2 s for countPdfPages against 2.0 s for the
    // shell loop gives +10 %.
    const double overhead = (oursTime / shellTime - 1.0) * 100.0;
    const double speedUp = shellTime / stepTime;
    // The parallel step must agree with countPdfPages on both the sheets per format and the list
    // of unreadable files.
    const bool same = stepResult.sheets == result.sheets && stepResult.unreadable == result.unreadable;

    std::int64_t sheets = 0;
    for (const auto& [format, n] : result.sheets) sheets += n;
    std::printf("%d PDFs with %s, %lld sheets, %lld unreadable\n", count, qPrintable(service.path()),
                static_cast<long long>(sheets), static_cast<long long>(result.unreadable.size()));
    std::printf("  job's PDF step     %6.3f s  %6.2f ms per file  (%d at once)\n", stepTime, stepTime * 1000 / count,
                cores);
    std::printf("  xargs -P %-2d        %6.3f s  %6.2f ms per file\n", cores, xargsTime, xargsTime * 1000 / count);
    std::printf("  countPdfPages      %6.3f s  %6.2f ms per file\n", oursTime, oursTime * 1000 / count);
    std::printf("  shell loop pdfinfo %6.3f s  %6.2f ms per file\n", shellTime, shellTime * 1000 / count);
    std::printf("  countPdfPages adds %+.1f %% to the shell loop (target: at most +10 %%)\n", overhead);
    std::printf("  the job's step is %.1fx faster than the shell loop (target on 4 or more cores: at least 3x)\n",
                speedUp);
    std::printf("  the job's step takes %.2fx the time of xargs -P %d (target: at most 1x)\n", stepTime / xargsTime,
                cores);
    if (!same) std::printf("  MISMATCH: the job's step counted differently\n");
    // The speed-up target applies only on 4 or more cores; on fewer cores only the overhead, the
    // agreement, readability and the xargs comparison count.
    bool ok = result.unreadable.isEmpty() && same && overhead <= 10.0 && (cores < 4 || speedUp >= 3.0) &&
              stepTime <= xargsTime;

    const QString large = QDir(dir.path()).filePath(QStringLiteral("large.pdf"));
    writeLargePdf(large, kLargePages);
    const std::vector<std::string> readLarge = {QCoreApplication::applicationFilePath().toStdString(), "--read",
                                                large.toStdString()};
    // exec replaces bash with pdfinfo, so the measured child is the tool itself.
    const std::vector<std::string> toolAlone = {"bash", "-c", "exec \"$1\" -box -f 1 -l 999999 \"$2\" >/dev/null",
                                                "bash", service.path().toStdString(), large.toStdString()};
    // The read is timed inside its process (its start-up is not the read's);
    // the tool alone from its start to its end.
    // The tool writing into a pipe that a reader empties, as the read needs it.
    const std::vector<std::string> toolPiped = {"bash", "-c", "\"$1\" -box -f 1 -l 999999 \"$2\" | cat >/dev/null",
                                                "bash", service.path().toStdString(), large.toStdString()};
    std::vector<ChildRun> tools, piped;
    double readTime = 1e9;
    long peakKb = 0;
    bool complete = true;
    for (int round = 0; round < kRounds; ++round) {
        const ChildRun read = runChild(readLarge);
        tools.push_back(runChild(toolAlone));
        piped.push_back(runChild(toolPiped));
        const QList<QByteArray> figures = read.output.trimmed().split(' ');
        // complete stays false from the first round that exits non-zero, prints other than four
        // figures, or reports a page count or media box count other than 200,000.
        complete = complete && read.exitStatus == 0 && figures.size() == 4 &&
                   figures[0].toLongLong() == kLargePages && figures[1].toLongLong() == kLargePages;
        // A round with malformed output adds neither a peak nor a time; across the other rounds
        // the peak is the largest and the time the smallest.
        if (figures.size() != 4) continue;
        peakKb = std::max(peakKb, figures[2].toLong());
        readTime = std::min(readTime, figures[3].toDouble());
    }
    const double toolTime = fastest(tools);
    std::printf("One PDF of %d pages\n", kLargePages);
    std::printf("  page information   %6.3f s  peak %ld MB (target: under %ld MB)%s\n", readTime, peakKb / 1024,
                kLargePeakLimitKb / 1024, complete ? "" : "  INCOMPLETE");
    std::printf("  pdfinfo alone      %6.3f s  (into a pipe: %.3f s)\n", toolTime, fastest(piped));
    std::printf("  the page information takes %.2fx the time of pdfinfo alone (target: at most 1x)\n",
                readTime / toolTime);
    // peakKb > 0 rejects the -1 that ownPeakRssKb returns, as well as the case where no round gave
    // four figures.
    ok = ok && complete && peakKb > 0 && peakKb < kLargePeakLimitKb && readTime <= toolTime;
    std::printf("  %s\n", ok ? "OK" : "TARGET MISSED");
    return ok ? 0 : 1;
}
