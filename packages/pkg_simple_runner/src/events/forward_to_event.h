#pragma once

#include <QString>

// Listened to by the shell; no program fires it yet.
struct ForwardToEvent {
    QString text;
    friend bool operator==(const ForwardToEvent&, const ForwardToEvent&) = default;
};
