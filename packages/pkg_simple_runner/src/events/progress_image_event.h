#pragma once

#include <QString>

// Listened to by the shell; no program fires it yet.
struct ProgressImageEvent {
    QString path;
    friend bool operator==(const ProgressImageEvent&, const ProgressImageEvent&) = default;
};
