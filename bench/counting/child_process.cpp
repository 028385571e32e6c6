/*
 * Starts a command as a child process with its standard output captured through a pipe, timing it
 * from spawn until it is reaped and taking its peak memory from wait4. Benchmarks call runChild
 * for outside tools and for their own executable, found through selfPath, then reduce repeated
 * runs with fastest. kAwkTsvSums is the awk program whose printed sums are compared byte for byte
 * with the parseTsv child's output.
 */
#include "child_process.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

extern char** environ;

ChildRun runChild(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    // The c_str pointers stay valid while argv is unchanged; the const_cast only meets
    // posix_spawnp's signature, and the trailing null ends the list.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // In the child, the write end becomes stdout and both original descriptors are closed, so
    // stdout is the child's only hold on the pipe.
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);

    ChildRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", args[0]);
        std::exit(2);
    }
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its copy of the write end, or read below would never see end of file.
    close(out[1]);
    char buffer[4096];
    // Output is drained before wait4, so a child that fills the pipe cannot block waiting for a
    // reader.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) run.output.append(buffer, n);
    close(out[0]);
    rusage usage{};
    int status = 0;
    wait4(pid, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakRssKb = usage.ru_maxrss;
    // This is the raw wait status, which is 0 only for a normal exit with code 0.
    run.exitStatus = status;
    return run;
}

double fastest(const std::vector<ChildRun>& runs) {
    // runs must hold at least one entry, because front() is read first.
    double best = runs.front().seconds;
    for (const ChildRun& r : runs) best = std::min(best, r.seconds);
    return best;
}

std::string selfPath() {
    char buffer[4096];
    // readlink does not add a terminator; the length it returns builds the string.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) std::exit(2);
    return std::string(buffer, size_t(n));
}

// On each file's first line, the Campagne and Folder columns are found by their header names with
// spaces trimmed; rows whose first field is blank or starts with optional spaces then "@" are
// skipped; the sums print as whole numbers, like printTsvSums.
const char* const kAwkTsvSums =
    "FNR == 1 { nc = nf = 0; for (i = 1; i <= NF; i++) { h = $i; gsub(/^ +| +$/, \"\", h);"
    " if (h == \"Campagne\") c[++nc] = i; else if (h == \"Folder\") f[++nf] = i } next }"
    " $1 ~ /^ *(@|$)/ { next }"
    " { for (j = 1; j <= nc; j++) cs += $(c[j]); for (j = 1; j <= nf; j++) fs += $(f[j]) }"
    " END { printf \"%.0f %.0f\\n\", cs, fs }";
