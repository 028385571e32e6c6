#pragma once
// countPdfPages with the tool run on several files at once. The results are
// folded in list order, so sheet counts, their order and the unreadable list
// equal those of the one-by-one count.

#include "mirvo_pelk_counter/src/process/pdf_counter.h"

#include <QStringList>

#include <chrono>
#include <functional>

// The number of tool runs at once when none is given: the machine's cores.
int defaultPdfCountThreads();

struct PdfCountControl {
    // Each tool run's time limit.
    std::chrono::milliseconds timeLimit = PdfInfoLimits{}.timeLimit;
    // Asked on the calling thread about every 50 ms while the tool runs (the
    // job takes its abort requests there); false ends the runs at once, starts
    // no more and returns what was counted so far.
    std::function<bool()> keepGoing;
};

// Checks the tool on the calling thread first (a missing tool throws as
// countPdfPages does, also for an empty list), then runs up to `threads` files
// at once, each on a thread of its own with the caller's tool lookup. The
// error of the first failing file in list order is thrown; files after it
// are not started.
PdfPageCount countPdfPagesInParallel(const QStringList& files, int threads = defaultPdfCountThreads(),
                                     const PdfCountControl& control = {});
