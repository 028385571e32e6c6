#pragma once

// No fields: every instance is the same event.
struct AbortEvent {
    friend bool operator==(const AbortEvent&, const AbortEvent&) = default;
};
