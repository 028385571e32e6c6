#pragma once

#include <QString>

// Listened to by the shell; no program fires it yet.
struct FormErrorEvent {
    QString text;
    friend bool operator==(const FormErrorEvent&, const FormErrorEvent&) = default;
};
