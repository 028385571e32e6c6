#pragma once
// One command run as a child process: its wall time, its peak memory and
// its standard output.

#include <QByteArray>

#include <string>
#include <vector>

struct ChildRun {
    double seconds = 0;
    // An upper bound: the child starts as a copy of the launcher until exec.
    long peakRssKb = 0;
    int exitStatus = 0;
    QByteArray output;
};

// argv[0] is looked up on PATH. Exits the benchmark when it cannot start.
ChildRun runChild(const std::vector<std::string>& argv);

// The smallest of the measured times.
double fastest(const std::vector<ChildRun>& runs);

// This benchmark's own executable, to run it again as a child.
std::string selfPath();

// Header-driven sums of TSV lists as a user would write them in awk, for
// awk -F'\t': every "Campagne" and "Folder" column of each file's header.
extern const char* const kAwkTsvSums;
