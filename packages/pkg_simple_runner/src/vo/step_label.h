#pragma once

#include <QString>

// One step of the step trail, as a value; the runner's view draws it.
struct StepLabel {
    QString label;
    friend bool operator==(const StepLabel&, const StepLabel&) = default;
};
