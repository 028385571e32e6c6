// Appends 100,000 records through the log store into a shown QVLogViewer that
// shows the last 100 (a running job), then switches it to the whole log (the
// job has ended) and times until that is laid out and painted.
// Goals: at least 100,000 records/s appended; under 100 ms to show.

#include "pkg_core/src/utils/logger.h"
#include "pkg_core_ui/src/flux/qv_log_viewer_store.h"
#include "pkg_state_management/src/qv_microtask.h"
#include "pkg_widgets/src/common/qv_log_viewer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // As the program runs: the root logger at WARNING, so call tracing is off.
    Logger::setRootLevel(LogLevel::WARNING);
    constexpr int kRecords = 100000;
    constexpr int kBatch = 500; // records the event loop sees between two passes

    // Records come from the worker ready-made; making them is not timed.
    std::vector<QVLogInfo> records;
    records.reserve(kRecords);
    for (int i = 0; i < kRecords; ++i) {
        const ErrorSeverity s = i % 50 == 0 ? ErrorSeverity::warning : (i % 7 == 0 ? ErrorSeverity::info : ErrorSeverity::ok);
        QString text = QStringLiteral("Counting sheets of impo_%1_330x480_2x_dzab.pdf: %2 pages").arg(i).arg(i % 97);
        if (i % 40 == 0) text += QStringLiteral("\nsecond line of a longer message that wraps in the text cell of the row");
        records.emplace_back(text, i % 100 == 0, s);
    }

    // Every record into the store, the event loop running between batches.
    const auto feed = [&](QVLogViewerStore& into) {
        for (int i = 0; i < kRecords; ++i) {
            into.actions.add(records[size_t(i)]);
            if ((i + 1) % kBatch == 0) {
                drainMicrotasks();
                QCoreApplication::processEvents();
            }
        }
        drainMicrotasks();
    };

    // The store alone, for what the view adds to it.
    double storeOnlyPerSecond = 0;
    {
        QVLogViewerStore bare;
        QElapsedTimer t;
        t.start();
        feed(bare);
        storeOnlyPerSecond = kRecords / (t.nsecsElapsed() / 1e9);
    }

    QVLogViewerStore store;
    QVLogViewer viewer(&store, 100);
    viewer.resize(1000, 500);
    viewer.show();
    QCoreApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    feed(store);
    QCoreApplication::processEvents();
    viewer.viewport()->repaint();
    const double appendSeconds = timer.nsecsElapsed() / 1e9;
    const double perSecond = kRecords / appendSeconds;
    if (store.rowCount() != kRecords || viewer.logModel()->rowCount() != 100) {
        std::fprintf(stderr, "unexpected rows: store %d, shown %d\n", store.rowCount(), viewer.logModel()->rowCount());
        return 1;
    }

    timer.restart();
    viewer.setMaxItems(QVLogViewer::all);
    viewer.viewport()->repaint();
    QCoreApplication::processEvents();
    const double showMs = timer.nsecsElapsed() / 1e6;
    if (viewer.logModel()->rowCount() != kRecords || viewer.verticalScrollBar()->maximum() <= 0) {
        std::fprintf(stderr, "whole log not shown\n");
        return 1;
    }

    std::printf("log store alone: %d records added at %.0f records/s\n", kRecords, storeOnlyPerSecond);
    std::printf("log viewer: %d records appended while busy at %.0f records/s (goal >= 100000)\n", kRecords, perSecond);
    std::printf("log viewer: whole %d-record log shown in %.1f ms (goal < 100)\n", kRecords, showMs);
    return (perSecond >= 100000 && showMs < 100) ? 0 : 2;
}
