#pragma once
// The counting job's inputs, copied to the background worker.

#include "mirvo_pelk_counter/src/process/counting_job_port.h"

#include <QString>
#include <QStringList>

#include <memory>

struct MirvoPelkCounterWorkerParameters {
    // The reply side of the job: log, trail, progress, abort channel.
    std::shared_ptr<CountingJobPort> sendPort;
    // The user's language at the start of the job was Dutch.
    bool dutch = false;

    // The report file; its folder must exist.
    QString file;
    // In the order in which they are read and logged.
    QStringList tsvFiles;
    QStringList impoFiles;
    QStringList offsetFiles;
};
