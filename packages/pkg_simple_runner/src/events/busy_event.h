#pragma once

// No fields: every instance is the same event.
struct BusyEvent {
    friend bool operator==(const BusyEvent&, const BusyEvent&) = default;
};
