#pragma once

#include <QString>

// Listened to by the shell; no program fires it yet.
struct FormInfoEvent {
    QString text;
    friend bool operator==(const FormInfoEvent&, const FormInfoEvent&) = default;
};
