#pragma once

#include <QtGlobal>

struct ProgressEvent {
    qint64 current = 0; // the step just begun
    qint64 total = 0;   // the number of steps
    bool flag = false;  // always false; nobody reads it
    friend bool operator==(const ProgressEvent&, const ProgressEvent&) = default;
};
