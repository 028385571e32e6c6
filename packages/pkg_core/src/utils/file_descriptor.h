#pragma once
// Files reached through the system: a descriptor closed however a read ends,
// and how a message names what is not a regular file.

#include <QString>

// Closes the descriptor however the read ends.
struct Descriptor {
    int fd = -1;
    Descriptor() = default;
    explicit Descriptor(int fd) : fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor();
};

// What the mode names, when it is no regular file: "a named pipe", or with
// link "link to a named pipe".
QString notARegularFile(unsigned mode, bool link);
