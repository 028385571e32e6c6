// Start-up time against a bare QMainWindow program started the same way
// (offscreen unless QT_QPA_PLATFORM says otherwise), alternating, median of
// BENCH_STARTUP_RUNS (15) runs after two warm-up runs each:
//   - process start to the splash's first paint (goal: under 1.5 times the bare window);
//   - process start to the runner page's first paint at the end of the splash
//     second (goal: nothing beyond that second, the page made while the splash stands);
//   - for reference, the runner page with the splash delay set to nothing.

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

// The child's wall time; what it printed after "painted" goes to `since`.
double timeOne(const std::vector<std::string>& command, std::vector<double>* since = nullptr) {
    const ChildRun run = runChild(command);
    if (run.exitStatus != 0 || !run.output.startsWith("painted")) {
        std::fprintf(stderr, "%s did not paint (status %d): %s\n", command.back().c_str(), run.exitStatus,
                     run.output.constData());
        std::exit(1);
    }
    if (since) since->push_back(run.output.mid(8).trimmed().toDouble());
    return run.seconds * 1000;
}

struct Series {
    const char* label;
    std::vector<std::string> command;
    std::vector<double> ms;
    std::vector<double> sinceSplash; // runner: from the splash's first paint
};

void print(const Series& s) {
    std::printf("  %-34s %8.1f ms  (min %.1f, max %.1f)\n", s.label, median(s.ms),
                *std::min_element(s.ms.begin(), s.ms.end()), *std::max_element(s.ms.begin(), s.ms.end()));
}

} // namespace

int main() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const char* runsText = std::getenv("BENCH_STARTUP_RUNS");
    const int runs = std::max(1, runsText ? std::atoi(runsText) : 15);
    const std::string folder = selfFolder();
    const std::string runner = folder + "/startup_runner_window";
    Series series[] = {
        {"bare QMainWindow", {folder + "/startup_bare_window"}, {}},
        {"splash page", {runner, "splash"}, {}},
        {"runner page after the splash second", {runner, "runner"}, {}},
        {"runner page, no splash delay", {runner, "no-splash"}, {}},
    };

    for (int i = 0; i < 2; ++i)
        for (Series& s : series) timeOne(s.command);
    for (int i = 0; i < runs; ++i)
        for (Series& s : series) s.ms.push_back(timeOne(s.command, &s.sinceSplash));

    const double bare = median(series[0].ms), splash = median(series[1].ms), runnerShown = median(series[2].ms);
    std::printf("start-up to first paint, median of %d (platform %s, load %s)\n", runs,
                std::getenv("QT_QPA_PLATFORM"), load().c_str());
    for (const Series& s : series) print(s);
    std::printf("  splash / bare                      %8.2f x   (goal < 1.50 x: %s)\n", splash / bare,
                splash / bare < 1.5 ? "met" : "missed");
    // From the splash's first paint to the runner page's, in the same run.
    const double beyond = median(series[2].sinceSplash) - 1000;
    std::printf("  runner page after the splash second %+7.1f ms  (splash paint to runner paint, less 1000 ms;\n"
                "                                                goal: only the runner page's own paint)\n",
                beyond);
    return 0;
}
