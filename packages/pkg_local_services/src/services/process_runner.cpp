#include "pkg_local_services/src/services/process_runner.h"

#include "pkg_local_services/src/exceptions/process_exception.h"

#include "pkg_core/src/utils/system_error.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ProcessRunner {

namespace {

std::atomic<bool> terminated{false};

// How long a wait lasts before it looks at the flags and the clock again.
constexpr std::chrono::milliseconds kPollSlice{50};
// Output beyond this marks a tool that keeps writing.
constexpr qint64 kTalkative = 1024 * 1024;

const QString& closingReason() {
    static const QString reason = QStringLiteral("Ended because the program is closing");
    return reason;
}

class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(Fd&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            reset();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    int get() const { return m_fd; }
    bool open() const { return m_fd >= 0; }
    void reset() {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
};

struct Pipe {
    Fd read;
    Fd write;
};

Pipe makePipe(const QString& program, const QStringList& arguments) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        throw ProcessException(program, arguments, systemErrorText(errno));
    }
    Pipe pipe;
    pipe.read = Fd(fds[0]);
    pipe.write = Fd(fds[1]);
    // Ours never blocks: a read takes what is there, the poll waits.
    ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
#ifdef F_SETPIPE_SZ
    // A roomy pipe lets a talkative tool write on while we read (a refusal costs only speed).
    ::fcntl(fds[1], F_SETPIPE_SZ, 1024 * 1024);
#endif
    return pipe;
}

// The spawned child and its process group.
class Child {
public:
    Child(const QString& program, const QStringList& arguments, int out, int err) {
        std::vector<QByteArray> words{QFile::encodeName(program)};
        for (const QString& a : arguments) words.push_back(QFile::encodeName(a));
        std::vector<char*> argv;
        for (QByteArray& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, out, 1);
        posix_spawn_file_actions_adddup2(&actions, err, 2);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t none;
        sigemptyset(&none);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        // A group of its own, so a kill also ends what the tool started.
        posix_spawnattr_setpgroup(&attributes, 0);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        const int error = ::posix_spawnp(&m_pid, argv[0], &actions, &attributes, argv.data(), environ);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        if (error != 0) {
            m_pid = -1;
            throw ProcessException(program, arguments, systemErrorText(error));
        }
    }
    ~Child() {
        if (m_pid > 0) {
            kill();
            reap(true);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    void kill() {
        ::kill(-m_pid, SIGKILL);
        ::kill(m_pid, SIGKILL);
    }
    // The exit code once the child has ended (-1 when killed or crashed);
    // nothing while it runs and `block` is false.
    std::optional<int> reap(bool block) {
        int status = 0;
        pid_t done;
        do {
            done = ::waitpid(m_pid, &status, block ? 0 : WNOHANG);
        } while (done < 0 && errno == EINTR);
        if (done == 0) return std::nullopt;
        m_pid = -1;
        if (done < 0) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_pid = -1;
};

} // namespace

void terminateAll() { terminated.store(true); }

void detail::resetTerminated() { terminated.store(false); }

ProcessResult run(const QString& program, const QStringList& arguments, const ProcessOptions& options) {
    if (terminated.load()) throw ProcessException(program, arguments, closingReason());
    Pipe out = makePipe(program, arguments);
    Pipe err = makePipe(program, arguments);
    Child child(program, arguments, out.write.get(), err.write.get());
    out.write.reset();
    err.write.reset();

    using Clock = std::chrono::steady_clock;
    const bool limited = options.timeLimit.has_value();
    const Clock::time_point deadline = limited ? Clock::now() + *options.timeLimit : Clock::time_point::max();
    ProcessResult result;
    QByteArray output;
    QByteArray errors;
    // Why the child was killed, once it was.
    enum class Ended { no, closing, stopped, timedOut } ended = Ended::no;
    const auto lookAround = [&] {
        if (terminated.load()) ended = Ended::closing;
        else if (options.stop.stop_requested()) ended = Ended::stopped;
        else if (limited && Clock::now() >= deadline) ended = Ended::timedOut;
        if (ended != Ended::no) child.kill();
        return ended == Ended::no;
    };
    const auto sliceMs = [&] {
        auto slice = kPollSlice;
        if (limited) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            slice = std::clamp(left, std::chrono::milliseconds(0), slice);
        }
        return int(slice.count());
    };

    std::vector<char> buffer(256 * 1024);
    qint64 outputSize = 0;
    // Reads what one pipe holds (a few reads at most, so the flags and the
    // clock are looked at again soon); closes it at its end.
    const auto drain = [&](Fd& fd, bool isOutput) {
        for (int reads = 0; reads < 16; ++reads) {
            const ssize_t n = ::read(fd.get(), buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            if (n <= 0) {
                fd.reset();
                return;
            }
            const QByteArrayView piece(buffer.data(), n);
            if (isOutput) outputSize += n;
            if (!isOutput) {
                errors.append(piece.first(std::min<qsizetype>(n, kStandardErrorLimit - errors.size())));
            } else if (options.onOutput) {
                options.onOutput(piece);
            } else {
                output.append(piece);
            }
        }
    };

    while ((out.read.open() || err.read.open()) && lookAround()) {
        pollfd fds[2];
        nfds_t count = 0;
        Fd* open[2];
        for (Fd* fd : {&out.read, &err.read}) {
            if (!fd->open()) continue;
            fds[count] = {fd->get(), POLLIN, 0};
            open[count++] = fd;
        }
        const int ready = ::poll(fds, count, sliceMs());
        if (ready < 0 && errno != EINTR) break;
        for (nfds_t i = 0; ready > 0 && i < count; ++i) {
            if (fds[i].revents != 0) drain(*open[i], open[i] == &out.read);
        }
        // A talkative tool (a PDF of many pages) writes a little at a time:
        // letting the pipe fill between reads spares both sides a wake-up per write.
        if (outputSize > kTalkative && out.read.open()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The pipes are shut (or the child killed); the child itself may linger.
    out.read.reset();
    err.read.reset();
    std::optional<int> exitCode;
    auto pause = std::chrono::microseconds(50);
    while (!(exitCode = child.reap(ended != Ended::no))) {
        if (!lookAround()) continue;
        std::this_thread::sleep_for(pause);
        pause = std::min<std::chrono::microseconds>(pause * 2, kPollSlice);
    }

    if (ended == Ended::closing) throw ProcessException(program, arguments, closingReason());
    result.exitCode = ended == Ended::no ? *exitCode : -1;
    result.timedOut = ended == Ended::timedOut;
    result.stopped = ended == Ended::stopped;
    result.standardOutput = QString::fromLocal8Bit(output);
    result.standardError = QString::fromLocal8Bit(errors);
    return result;
}

} // namespace ProcessRunner

namespace Console {

namespace {

void writeLine(FILE* stream, const QString& line) {
    const QByteArray bytes = (line + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

void out(const QString& line) { writeLine(stdout, line); }
void err(const QString& line) { writeLine(stderr, line); }

} // namespace Console
