#pragma once
// The counting job's inputs, handed to the background worker as plain values.

#include "pkg_simple_runner/src/vo/worker_parameters.h"

#include <QString>
#include <QStringList>

#include <chrono>

class MirvoPelkCounterWorkerParameters : public WorkerParameters {
public:
    MirvoPelkCounterWorkerParameters(const WorkerParameters& base, QString file, QStringList tsvFiles,
                                     QStringList impoFiles, QStringList offsetFiles)
        : WorkerParameters(base), file(std::move(file)), tsvFiles(std::move(tsvFiles)),
          impoFiles(std::move(impoFiles)), offsetFiles(std::move(offsetFiles)) {}

    // The report file; its folder must exist.
    QString file;
    // In the order in which they are read and logged.
    QStringList tsvFiles;
    QStringList impoFiles;
    QStringList offsetFiles;
    // Each pdfinfo run's limit (tests shorten it).
    std::chrono::milliseconds pdfTimeLimit = std::chrono::seconds(60);
};
