#pragma once

// No fields: every instance is the same event.
struct ReadyEvent {
    friend bool operator==(const ReadyEvent&, const ReadyEvent&) = default;
};
