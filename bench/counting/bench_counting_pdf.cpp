// The job's PDF step (countPdfPagesInParallel) and the one-by-one
// countPdfPages against a shell loop running the same pdfinfo command over the
// same 200 small PDFs (written here with QPdfWriter), side by side. Count from
// BENCH_PDF_FILES (200).

#include "child_process.h"

#include "mirvo_pelk_counter/test/sample_pdf.h"

#include "mirvo_pelk_counter/src/process/parallel_pdf_counter.h"
#include "pkg_local_services/src/services/pdf_info_service.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 3;

const char* const kShellLoop = "pdfinfo=$1; shift; for f in \"$@\"; do \"$pdfinfo\" -box -f 1 -l 999999 \"$f\" >/dev/null; done";

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int count = qEnvironmentVariableIntValue("BENCH_PDF_FILES") > 0 ? qEnvironmentVariableIntValue("BENCH_PDF_FILES") : 200;

    PdfInfoService& service = PdfInfoService::instance();
    if (!service.isPresent()) {
        std::fprintf(stderr, "pdfinfo not found\n");
        return 1;
    }
    static const char* const formats[] = {"130x78", "90x90", "210x297", "148x210"};
    QTemporaryDir dir;
    QStringList files;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("%1 run%2 %3x drukken%4.pdf")
                                 .arg(QLatin1String(formats[i % 4]))
                                 .arg(i)
                                 .arg(1 + i % 3)
                                 .arg(i % 5 == 0 ? QStringLiteral(" EZ") : QString());
        files << QDir(dir.path()).filePath(name);
        writeSamplePdf(files.last(), 1 + i % 4);
    }
    std::vector<std::string> loop = {"bash", "-c", kShellLoop, "bash", service.path().toStdString()};
    for (const QString& f : files) loop.push_back(f.toStdString());

    const auto timed = [](auto&& fn) {
        const auto start = std::chrono::steady_clock::now();
        fn();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::vector<double> ours, step, shell;
    PdfPageCount result, stepResult;
    for (int round = 0; round < kRounds; ++round) {
        ours.push_back(timed([&] { result = countPdfPages(files); }));
        step.push_back(timed([&] { stepResult = countPdfPagesInParallel(files); }));
        shell.push_back(runChild(loop).seconds);
    }
    const double oursTime = *std::min_element(ours.begin(), ours.end());
    const double stepTime = *std::min_element(step.begin(), step.end());
    const double shellTime = *std::min_element(shell.begin(), shell.end());
    const double overhead = (oursTime / shellTime - 1.0) * 100.0;
    const double speedUp = shellTime / stepTime;
    const int cores = defaultPdfCountThreads();
    const bool same = stepResult.sheets == result.sheets && stepResult.unreadable == result.unreadable;

    std::int64_t sheets = 0;
    for (const auto& [format, n] : result.sheets) sheets += n;
    std::printf("%d PDFs with %s, %lld sheets, %lld unreadable\n", count, qPrintable(service.path()),
                static_cast<long long>(sheets), static_cast<long long>(result.unreadable.size()));
    std::printf("  job's PDF step     %6.3f s  %6.2f ms per file  (%d at once)\n", stepTime, stepTime * 1000 / count,
                cores);
    std::printf("  countPdfPages      %6.3f s  %6.2f ms per file\n", oursTime, oursTime * 1000 / count);
    std::printf("  shell loop pdfinfo %6.3f s  %6.2f ms per file\n", shellTime, shellTime * 1000 / count);
    std::printf("  countPdfPages adds %+.1f %% to the shell loop (target: at most +10 %%)\n", overhead);
    std::printf("  the job's step is %.1fx faster than the shell loop (target on 4 or more cores: at least 3x)\n",
                speedUp);
    if (!same) std::printf("  MISMATCH: the job's step counted differently\n");
    const bool ok = result.unreadable.isEmpty() && same && overhead <= 10.0 && (cores < 4 || speedUp >= 3.0);
    std::printf("  %s\n", ok ? "OK" : "TARGET MISSED");
    return ok ? 0 : 1;
}
