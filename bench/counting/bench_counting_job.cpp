// A whole counting job over a generated production folder (20 TSV lists of
// 1 MB, 100 impo and 100 offset PDFs) against the sum of its parts measured
// alone: reading the lists, the two PDF steps, the report. The job may add
// its logging and bookkeeping, but must stay under 1.5 times that sum.

#include "sample_tsv.h"

#include "mirvo_pelk_counter/test/sample_pdf.h"

#include "mirvo_pelk_counter/src/process/mirvo_pelk_counter_worker.h"
#include "mirvo_pelk_counter/src/process/parallel_pdf_counter.h"
#include "mirvo_pelk_counter/src/process/production_folder_scan.h"
#include "mirvo_pelk_counter/src/process/report_writer.h"
#include "pkg_core/src/extensions/file_extension.h"
#include "pkg_local_services/src/services/pdf_info_service.h"
#include "pkg_simple_runner/src/events/message_port.h"
#include "pkg_simple_runner/src/l10n/simple_runner_text.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// Each measurement is taken this many times and only the fastest round is kept, so one slow round
// on a busy machine does not decide the ratio.
constexpr int kRounds = 3;

// Wall time of one call in seconds, on the steady clock so that clock adjustments during the run
// cannot change it.
template <typename Fn>
double timed(Fn&& fn) {
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

// When QT_QPA_PLATFORM is unset, "offscreen" is chosen so the GUI application starts without a
// display; without pdfinfo the run ends with status 1 before any file is written.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (!PdfInfoService::instance().isPresent()) {
        std::fprintf(stderr, "pdfinfo not found\n");
        return 1;
    }

    // The five formats cycle through the file names, so lists 0, 5, 10 and 15 all carry 130x78 and
    // land in the same format bucket on the parts side.
    static const char* const formats[] = {"130x78", "90x90", "210x297", "148x210", "80x78"};
    QTemporaryDir temp;
    const QString folder = QDir(temp.path()).filePath(QStringLiteral("Productie week 12"));
    QDir().mkpath(folder + QStringLiteral("/lijsten"));
    QDir().mkpath(folder + QStringLiteral("/impo"));
    QDir().mkpath(folder + QStringLiteral("/offset"));
    for (int i = 0; i < 20; ++i) {
        writeSampleTsv(QStringLiteral("%1/lijsten/lijst %2 %3.tsv").arg(folder).arg(i, 2, 10, QLatin1Char('0'))
                           .arg(QLatin1String(formats[i % 5])),
                       1000000);
    }
    // The first 100 PDFs go to impo and the rest to offset; for example i = 4 writes "80x78 run4
    // 2x drukken EZ.pdf" in impo with 1 page, since 4 % 5 picks 80x78, 1 + 4 % 3 is 2, 4 % 4 is 0
    // and 1 + 4 % 4 is 1.
    for (int i = 0; i < 200; ++i) {
        const QString kind = i < 100 ? QStringLiteral("impo") : QStringLiteral("offset");
        writeSamplePdf(QStringLiteral("%1/%2/%3 run%4 %5x drukken%6.pdf")
                           .arg(folder, kind, QLatin1String(formats[i % 5]))
                           .arg(i)
                           .arg(1 + i % 3)
                           .arg(i % 4 == 0 ? QStringLiteral(" EZ") : QString()),
                       1 + i % 4);
    }
    // Scanned once, before the rounds, so the job and its parts work on the same file lists.
    const ProductionFolderInputs inputs = scanProductionFolder(folder);

    // What the job posts is taken and dropped, as a quiet user-interface thread would.
    ReceivePort reply;
    reply.listen([](const WorkerMessage&) {});
    std::vector<double> job, parts;
    for (int round = 0; round < kRounds; ++round) {
        // New parameters are made each round; the job gets the same shown names that the parts
        // read below.
        const auto parameters = std::make_shared<const MirvoPelkCounterWorkerParameters>(
            WorkerParameters(reply.sendPort(), std::make_shared<SimpleRunnerTextEn>()), inputs.file,
            shownNames(inputs.tsvFiles), shownNames(inputs.impoFiles), shownNames(inputs.offsetFiles));
        job.push_back(timed([&] {
            MirvoPelkCounterWorker(parameters).run();
            // The messages the job posted are delivered inside the timed block, so their handling
            // counts as part of the job.
            reply.deliverPending();
        }));

        TsvTotalsByFormat totals;
        SheetCounts impo, offset;
        // The parts repeat the job's steps one by one: the lists summed per print format, the impo
        // and offset page counts, then the report.
        double sum = timed([&] {
            for (const QString& file : shownNames(inputs.tsvFiles)) {
                const TsvTotals t = parseTsv(file);
                TsvTotals& s = totals[printFormatOf(FileExtension::getName(file))];
                s.campagne += t.campagne;
                s.folder += t.folder;
            }
        });
        sum += timed([&] { impo = countPdfPagesInParallel(shownNames(inputs.impoFiles)).sheets; });
        sum += timed([&] { offset = countPdfPagesInParallel(shownNames(inputs.offsetFiles)).sheets; });
        sum += timed([&] { writeReport(impo, offset, inputs.file, totals); });
        parts.push_back(sum);
    }
    // The fastest round of each side is compared, not the average.
    const double jobTime = *std::min_element(job.begin(), job.end());
    const double partsTime = *std::min_element(parts.begin(), parts.end());
    const double ratio = jobTime / partsTime;

    std::printf("Production folder: %lld TSV lists of 1 MB, %lld impo and %lld offset PDFs\n",
                static_cast<long long>(inputs.tsvFiles.size()), static_cast<long long>(inputs.impoFiles.size()),
                static_cast<long long>(inputs.offsetFiles.size()));
    std::printf("  whole job          %6.3f s\n", jobTime);
    std::printf("  its parts alone    %6.3f s\n", partsTime);
    std::printf("  the job takes %.2fx the sum of its parts (target: under 1.5x)\n", ratio);
    // The check also requires that the scan found exactly 20, 100 and 100 files, so a scan that
    // misses files cannot pass by doing less work.
    const bool ok = inputs.tsvFiles.size() == 20 && inputs.impoFiles.size() == 100 &&
                    inputs.offsetFiles.size() == 100 && ratio < 1.5;
    std::printf("  %s\n", ok ? "OK" : "TARGET MISSED");
    return ok ? 0 : 1;
}
