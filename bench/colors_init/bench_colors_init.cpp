// What the colour tables cost: colorsInit at start builds nothing, so the
// first lookup after it builds, sorts and maps all six tables (10,722 entries)
// with every code upper-cased. The tables are per thread, so every iteration
// runs on a fresh thread, which builds them anew; the time is taken inside
// that thread, around colorsInit and that first lookup.
//
// Heap calls are counted by wrapping malloc, which operator new and Qt's
// containers both end in.

#include "pkg_colors/src/color/colors.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <malloc.h>
#include <thread>

#include <sys/resource.h>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
}

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

void countOne() {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

extern "C" {
void* malloc(size_t size) {
    countOne();
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    countOne();
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
    countOne();
    return __libc_realloc(p, size);
}
}

namespace {

constexpr int kEntries = 10722;

long minorFaultsOfThisThread() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

void runColorsInitOnFreshThreads(benchmark::State& state) {
    long allocations = 0;
    long faults = 0;
    for (auto _ : state) {
        double seconds = 0;
        std::thread([&] {
            g_allocations = 0;
            g_counting = true;
            const long faultsBefore = minorFaultsOfThisThread();
            const auto start = std::chrono::steady_clock::now();
            colorsInit();
            benchmark::DoNotOptimize(name2hex(QStringLiteral("P 179-16 U")));
            const auto stop = std::chrono::steady_clock::now();
            faults = minorFaultsOfThisThread() - faultsBefore;
            g_counting = false;
            allocations = g_allocations;
            seconds = std::chrono::duration<double>(stop - start).count();
        }).join();
        state.SetIterationTime(seconds);
    }
    state.counters["heap_calls"] = double(allocations);
    state.counters["heap_calls_per_entry"] = double(allocations) / kEntries;
    // Memory touched for the first time costs a page fault each; on this kind
    // of virtual machine that is most of the time.
    state.counters["page_faults"] = double(faults);
}

// As at program start: the heap the tables land in is fresh memory.
void BM_ColorsInitFreshMemory(benchmark::State& state) { runColorsInitOnFreshThreads(state); }
BENCHMARK(BM_ColorsInitFreshMemory)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The work itself: freed memory stays with the allocator, so the next
// thread's tables land in pages already mapped. Runs last, since it changes
// the allocator's settings for the rest of the process.
void BM_ColorsInitWarmMemory(benchmark::State& state) {
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    runColorsInitOnFreshThreads(state);
}

// A lookup once the tables stand: at most six hash probes.
void BM_Name2HexLastTable(benchmark::State& state) {
    colorsInit();
    const QString name = QStringLiteral("RAL 9023");
    for (auto _ : state) benchmark::DoNotOptimize(name2hex(name));
}
BENCHMARK(BM_Name2HexLastTable);
BENCHMARK(BM_ColorsInitWarmMemory)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
