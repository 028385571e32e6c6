// Start-up time: process start to the first painted runner page (the splash
// delay left out) against a bare QMainWindow program, both offscreen unless
// QT_QPA_PLATFORM says otherwise, alternating, median of BENCH_STARTUP_RUNS
// (15) runs after two warm-up runs each. Goal: under 1.5 times the bare window.

#include "child_process.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string selfFolder() {
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) std::exit(2);
    const std::string path(buffer, size_t(n));
    return path.substr(0, path.rfind('/'));
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

std::string load() {
    std::ifstream f("/proc/loadavg");
    std::string a, b, c;
    f >> a >> b >> c;
    return a + " " + b + " " + c;
}

double timeOne(const std::string& program) {
    const ChildRun run = runChild({program});
    if (run.exitStatus != 0 || run.output != "painted\n") {
        std::fprintf(stderr, "%s did not paint (status %d): %s\n", program.c_str(), run.exitStatus,
                     run.output.constData());
        std::exit(1);
    }
    return run.seconds * 1000;
}

} // namespace

int main() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const char* runsText = std::getenv("BENCH_STARTUP_RUNS");
    const int runs = std::max(1, runsText ? std::atoi(runsText) : 15);
    const std::string folder = selfFolder();
    const std::string bare = folder + "/startup_bare_window";
    const std::string runner = folder + "/startup_runner_window";

    for (int i = 0; i < 2; ++i) {
        timeOne(bare);
        timeOne(runner);
    }
    std::vector<double> bareMs, runnerMs;
    for (int i = 0; i < runs; ++i) {
        bareMs.push_back(timeOne(bare));
        runnerMs.push_back(timeOne(runner));
    }
    const double b = median(bareMs), r = median(runnerMs);
    std::printf("start-up to first paint, median of %d (platform %s, load %s)\n", runs,
                std::getenv("QT_QPA_PLATFORM"), load().c_str());
    std::printf("  bare QMainWindow   %8.1f ms  (min %.1f, max %.1f)\n", b,
                *std::min_element(bareMs.begin(), bareMs.end()), *std::max_element(bareMs.begin(), bareMs.end()));
    std::printf("  runner page        %8.1f ms  (min %.1f, max %.1f)\n", r,
                *std::min_element(runnerMs.begin(), runnerMs.end()),
                *std::max_element(runnerMs.begin(), runnerMs.end()));
    std::printf("  ratio              %8.2f x   (goal < 1.50 x: %s)\n", r / b, r / b < 1.5 ? "met" : "missed");
    return 0;
}
