#pragma once
// The counting job's inputs, handed to the background worker as plain values.

#include "pkg_simple_runner/src/vo/worker_parameters.h"

#include <QString>
#include <QStringList>

#include <chrono>

class MirvoPelkCounterWorkerParameters : public WorkerParameters {
public:
    // The lists as given.
    MirvoPelkCounterWorkerParameters(const WorkerParameters& base, QString file, QStringList tsvFiles,
                                     QStringList impoFiles, QStringList offsetFiles)
        : WorkerParameters(base), file(std::move(file)), tsvFiles(std::move(tsvFiles)),
          impoFiles(std::move(impoFiles)), offsetFiles(std::move(offsetFiles)) {}

    // The lists found in the production folder when the job starts.
    MirvoPelkCounterWorkerParameters(const WorkerParameters& base, QString file, QString productionFolder)
        : WorkerParameters(base), file(std::move(file)), productionFolder(std::move(productionFolder)) {}

    // The report file; its folder must exist.
    QString file;
    // When set, the job scans it first and counts what it holds; the three
    // lists are then empty.
    QString productionFolder;
    // In the order in which they are read and logged.
    QStringList tsvFiles;
    QStringList impoFiles;
    QStringList offsetFiles;
    // Each pdfinfo run's limit (tests shorten it).
    std::chrono::milliseconds pdfTimeLimit = std::chrono::seconds(60);
};
