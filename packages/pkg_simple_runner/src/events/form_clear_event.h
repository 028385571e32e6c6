#pragma once

// No fields: every instance is the same event.
struct FormClearEvent {
    friend bool operator==(const FormClearEvent&, const FormClearEvent&) = default;
};
