#pragma once

// No fields: every instance is the same event.
struct ClearEvent {
    friend bool operator==(const ClearEvent&, const ClearEvent&) = default;
};
