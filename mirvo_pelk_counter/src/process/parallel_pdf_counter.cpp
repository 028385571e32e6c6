#include "mirvo_pelk_counter/src/process/parallel_pdf_counter.h"

#include "pkg_local_services/src/services/pdf_info_service.h"
#include "pkg_local_services/src/services/tool_lookup.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <exception>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

int defaultPdfCountThreads() { return std::max(1, QThread::idealThreadCount()); }

PdfPageCount countPdfPagesInParallel(const QStringList& files, int threads, const PdfCountControl& control) {
    // The presence check of the calling thread's service, with its error.
    PdfPageCount result = countPdfPages({});
    if (files.isEmpty()) return result;
    // The tool was not found and said so without throwing: nothing is counted.
    if (!PdfInfoService::instance().present().value_or(false)) return result;

    const qsizetype count = files.size();
    struct Outcome {
        std::optional<PdfPageCount> counted;
        std::exception_ptr error;
    };
    std::vector<Outcome> outcomes(static_cast<size_t>(count));
    std::atomic<qsizetype> next{0};
    // Lowest index that failed; no file past it is started.
    std::atomic<qsizetype> firstFailure{count};
    const ToolLookup lookup = ToolLookup::current();
    std::stop_source stop;
    const PdfInfoLimits limits{control.timeLimit, stop.get_token()};
    const int workers = int(std::min<qsizetype>(std::max(1, threads), count));
    std::mutex mutex;
    std::condition_variable allDone;
    int running = workers;

    auto work = [&] {
        // Services are per thread and read the thread's lookup when made.
        ToolLookup::setCurrent(lookup);
        for (;;) {
            const qsizetype i = next.fetch_add(1);
            if (i >= count || i > firstFailure.load() || stop.stop_requested()) break;
            try {
                outcomes[size_t(i)].counted = countPdfPages({files[i]}, limits);
            } catch (...) {
                outcomes[size_t(i)].error = std::current_exception();
                qsizetype seen = firstFailure.load();
                while (i < seen && !firstFailure.compare_exchange_weak(seen, i)) {
                }
            }
        }
        const std::lock_guard lock(mutex);
        if (--running == 0) allDone.notify_all();
    };
    {
        std::vector<std::jthread> pool;
        pool.reserve(size_t(workers));
        for (int t = 0; t < workers; ++t) pool.emplace_back(work);
        std::unique_lock lock(mutex);
        while (!allDone.wait_for(lock, std::chrono::milliseconds(50), [&] { return running == 0; })) {
            if (!control.keepGoing || stop.stop_requested()) continue;
            lock.unlock();
            if (!control.keepGoing()) stop.request_stop();
            lock.lock();
        }
    }

    for (qsizetype i = 0; i < count; ++i) {
        Outcome& outcome = outcomes[size_t(i)];
        if (outcome.error) std::rethrow_exception(outcome.error);
        // Stopped: the files not started have no outcome.
        if (!outcome.counted) continue;
        // One file gives one entry (or none when its thread found no tool).
        for (const auto& [format, sheets] : outcome.counted->sheets) addSheets(result.sheets, format, sheets);
        result.unreadable += outcome.counted->unreadable;
    }
    return result;
}
