#pragma once
// Files reached through the system: a descriptor closed however a read ends,
// the one way a file from outside is opened for reading (the settings file,
// the job's lists and PDFs), and how a message names what is not a regular
// file.

#include <QByteArray>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>

#include <optional>
#include <utility>

namespace FileDescriptor {

// Owns an open descriptor and closes it however the read ends, unless it
// was released.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) noexcept : m_fd(fd) {}
    Descriptor(Descriptor&& other) noexcept : m_fd(other.release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor();

    // -1 when there is none.
    int get() const noexcept { return m_fd; }
    // Hands the descriptor to the caller, who closes it.
    int release() noexcept { return std::exchange(m_fd, -1); }

private:
    int m_fd = -1;
};

// What the mode names, when it is no regular file: "a named pipe", or with
// link "link to a named pipe".
QString notARegularFile(unsigned mode, bool link);

// Opens below the folder descriptor `at` each folder of `below` in turn
// without following a link, then its last name with flags. None, with errno
// set, when a step fails.
Descriptor openBelow(int at, const QByteArray& below, int flags);

// Nothing there (now): removed, renamed, a folder on its way replaced, a
// link that leads nowhere or a loop of links.
bool isGone(int error);

// How a file from outside is opened for reading: without waiting and without
// becoming a controlling terminal, should a pipe or device stand by its name;
// closed on exec. Reads wait again once readsWait has been called.
constexpr int kOpenForReading = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
// False, with errno set, when the descriptor's flags cannot be changed.
bool readsWait(int fd);

// Why a name gave no regular file to read.
struct Refusal {
    enum class Kind {
        gone,       // nothing there (now): removed, a folder on its way replaced, a link that leads nowhere
        notRegular, // a named pipe, a device, a folder, a socket
        failed,     // not allowed, an input/output error, ...
    };
    Kind kind;
    int error = 0;     // gone, failed: the system's error
    unsigned mode = 0; // notRegular: what the name leads to
    bool link = false; // the name itself is a link

    // As a warning says it: "broken link (Too many levels of symbolic
    // links)", "gone (No such file or directory)", "link to a device", or the
    // system's text of the error.
    QString reason() const;
};

// A regular file open for reading, or why there is none.
struct Opened {
    Descriptor descriptor;
    struct stat status {};
    std::optional<Refusal> refusal;
};

// Opens the regular file `path` names for reading. Its name is looked at
// first (links followed), so that a named pipe or device is refused without
// being opened; then it is opened without waiting and without becoming a
// controlling terminal, should a pipe or device have taken its place since,
// and looked at again through the descriptor, which is closed on exec.
// walkFrom: the length of path's start that names a folder (followed when a
// link) from which the rest is opened folder by folder without following a
// link, once for both looks and the opening; 0: path is opened as it is.
Opened openRegular(const QByteArray& path, qsizetype walkFrom = 0);

// The same for the file `name` names in the open folder `at` (AT_FDCWD: the
// working folder).
Opened openRegularAt(int at, const QByteArray& name);

// What path leads to now (links followed), reached as openRegular reaches
// it. False when it leads nowhere.
bool statPath(const QByteArray& path, qsizetype walkFrom, struct stat& st);

} // namespace FileDescriptor
