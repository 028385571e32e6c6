// Start-up time against a bare QMainWindow program started the same way
// (offscreen unless QT_QPA_PLATFORM says otherwise), alternating, median of
// BENCH_STARTUP_RUNS (15) runs after two warm-up runs each:
//   - process start to the splash's first paint (goal: under 1.5 times the bare window);
//   - process start to the runner page's first paint at the end of the splash
//     second (goal: nothing beyond that second, the page made while the splash stands);
//   - for reference, the runner page with the splash delay set to nothing;
//   - with the deployment's settings file in the working folder: the window's
//     first paint (splash, or the failure window for a refused file) and the
//     runner page without splash delay, a file of 50,000 lines and one of
//     100 MB against a ten-line file (goal: within 1.2 times).

#include "child_process.h"

#include <stdlib.h>
#include <unistd.h>

#include <sys/stat.h>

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
// The child runs in `folder` when one is given.
double timeOne(const std::vector<std::string>& command, std::vector<double>* since = nullptr,
               const std::string& folder = {}) {
    char previous[4096];
    if (!folder.empty() && (!getcwd(previous, sizeof previous) || chdir(folder.c_str()) != 0)) std::exit(2);
    const ChildRun run = runChild(command);
    if (!folder.empty() && chdir(previous) != 0) std::exit(2);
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
    std::vector<double> ms = {};
    std::vector<double> sinceSplash = {}; // runner: from the splash's first paint
    std::string folder = {};              // the child's working folder
};

// A folder holding a settings file: ten settings, then filler lines up to
// `lines`, then more filler up to `bytes`.
std::string settingsFolder(const std::string& parent, const char* name, int lines, long long bytes) {
    const std::string folder = parent + "/" + name;
    if (mkdir(folder.c_str(), 0755) != 0) std::exit(2);
    std::ofstream f(folder + "/torvak_qv.env", std::ios::binary);
    f << "# deployment\nPUBLISH_TO=http://127.0.0.1:9\nMAIL_HOST=127.0.0.1\nMAIL_PORT=2525\n"
         "FEEDBACK_SENDER=app@example.invalid\nFEEDBACK_RECIPIENT=dev@example.invalid\n"
         "FEEDBACK_CC=a@example.invalid,b@example.invalid\nMAIL_CA_BUNDLE=\nexport EXTRA=\"x\"\nOTHER=1 # note\n";
    char line[32];
    long long written = 0;
    for (int i = 10; i < lines || written < bytes; ++i) {
        const int n = std::snprintf(line, sizeof line, "K%07d=value\n", i);
        f.write(line, n);
        written += n;
    }
    if (!f) std::exit(2);
    return folder;
}

void removeFolder(const std::string& folder) {
    std::remove((folder + "/torvak_qv.env").c_str());
    rmdir(folder.c_str());
}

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

    const double bare = median(series[0].ms), splash = median(series[1].ms);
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

    // The settings files are made before the warm-up runs: in the timed runs they are
    // seconds old, as a deployed one is, and each start reads its file once.
    char parentTemplate[] = "/tmp/bench_startup_XXXXXX";
    if (!mkdtemp(parentTemplate)) return 2;
    const std::string parent = parentTemplate;
    const std::string ten = settingsFolder(parent, "ten", 10, 0);
    const std::string many = settingsFolder(parent, "lines", 50000, 0);
    const std::string big = settingsFolder(parent, "big", 0, 100'000'000);
    // A deployment's file was written long before the program starts; one
    // changed within the last two seconds is read again at each question.
    sleep(3);
    Series withSettings[] = {
        {"window, ten-line file", {runner, "window"}, {}, {}, ten},
        {"window, 50,000-line file", {runner, "window"}, {}, {}, many},
        {"window, 100 MB file (refused)", {runner, "window"}, {}, {}, big},
        {"runner page no splash, ten-line file", {runner, "no-splash"}, {}, {}, ten},
        {"runner page no splash, 50,000 lines", {runner, "no-splash"}, {}, {}, many},
    };
    for (int i = 0; i < 2; ++i)
        for (Series& s : withSettings) timeOne(s.command, nullptr, s.folder);
    for (int i = 0; i < runs; ++i)
        for (Series& s : withSettings) s.ms.push_back(timeOne(s.command, nullptr, s.folder));
    for (const std::string& folder : {ten, many, big}) removeFolder(folder);
    rmdir(parent.c_str());

    std::printf("with the deployment's settings file, median of %d (load %s)\n", runs, load().c_str());
    for (const Series& s : withSettings) print(s);
    const auto ratio = [&](const char* label, int of, int to) {
        const double r = median(withSettings[of].ms) / median(withSettings[to].ms);
        std::printf("  %-34s %8.2f x   (goal < 1.20 x: %s)\n", label, r, r < 1.2 ? "met" : "missed");
    };
    ratio("window 50,000 lines / ten", 1, 0);
    ratio("window 100 MB / ten", 2, 0);
    ratio("runner 50,000 lines / ten", 4, 3);
    return 0;
}
