#pragma once
// One run of the counting job on the background worker: the production
// folder's scan (when the parameters name one), TSV totals, impo
// sheets, offset sheets, the report. Abort requests are taken where the job
// waits (during the scan, while a TSV list is read, while pdfinfo runs, while
// the report is written); one taken during the scan or the lists ends the job
// there, one taken while pdfinfo runs ends those runs at once.

#include "mirvo_pelk_counter/src/process/input_file.h"
#include "mirvo_pelk_counter/src/process/pdf_counter.h"
#include "mirvo_pelk_counter/src/process/tsv_parser.h"
#include "mirvo_pelk_counter/src/vo/mirvo_pelk_counter_worker_parameters.h"

#include <QList>

#include <functional>
#include <memory>

class MirvoPelkCounterWorker {
public:
    explicit MirvoPelkCounterWorker(std::shared_ptr<const MirvoPelkCounterWorkerParameters> parameters);

    const MirvoPelkCounterWorkerParameters& parameters() const { return *m_parameters; }

    // On the background worker (its waits are BackgroundWorker::waitPoint()).
    // Throws the error of the failing step; the abort channel is closed
    // however the run ends. An aborted run ends normally.
    void run();

    const TsvTotalsByFormat& tsvTotals() const { return m_tsvTotals; }
    const SheetCounts& impoSheets() const { return m_impoSheets; }
    const SheetCounts& offsetSheets() const { return m_offsetSheets; }

private:
    // Takes the abort requests that came; false once aborted.
    bool keepGoing();
    void countTsvFiles();
    // Names a file that is gone or no longer a regular file in a warning.
    void notCounted(const FileGoneException& e);
    SheetCounts countSheets(const QList<InputFile>& files, const QString& kind, bool withTypeName);
    void writeTheReport();

    std::shared_ptr<const MirvoPelkCounterWorkerParameters> m_parameters;
    bool m_aborted = false;
    // The parameters' lists, or what the production folder holds.
    QList<InputFile> m_tsvFiles;
    QList<InputFile> m_impoFiles;
    QList<InputFile> m_offsetFiles;
    TsvTotalsByFormat m_tsvTotals;
    SheetCounts m_impoSheets;
    SheetCounts m_offsetSheets;
};

namespace detail {
// For tests: called on this thread before each list is read, to hold a job
// inside its first step.
void setBeforeListRead(std::function<void(const QString& file)> hook);
// For tests: called on this thread with the production folder each time its
// scan asks whether to go on, to hold a job inside its scan.
void setWhileScanning(std::function<void(const QString& folder)> hook);
} // namespace detail
