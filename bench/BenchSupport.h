#pragma once
// What the benchmarks over the demo data share: where the build put the
// demo data folder, the summary of a run's frame times, and the count of a
// case's runs in the test command's quick pass.
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace BenchSupport {

// The demo data folder the build makes beside the benchmarks' own (the
// folder "data"); empty when the build made none.
inline std::filesystem::path DemoDataFolder() {
    char exe[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return {};
    exe[n] = 0;
    const std::filesystem::path data = std::filesystem::path(exe).parent_path().parent_path() / "data";
    return std::filesystem::exists(data / "800x600/GAME/bmst.bin") ? data : std::filesystem::path();
}

// The median, the 99th percentile and the worst of a run's frame times, in
// the unit they were given in. The worst frame on a shared machine may be a
// moment the process was not running; the 99th percentile shows the frames
// that are slow by their own work.
struct FrameTimes {
    double median = 0, p99 = 0, worst = 0, mean = 0;
};
// Sorts times; all zero for no times.
inline FrameTimes Summarise(std::vector<double>& times) {
    if (times.empty()) return {};
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (double t : times) sum += t;
    return {times[times.size() / 2], times[times.size() * 99 / 100], times.back(), sum / double(times.size())};
}

// A case's fixed count of iterations or repetitions: count, or 1 in the
// test command's quick pass (ORBANTA_BENCH_QUICK set), which runs every
// case once to see that it still runs.
inline int Runs(int count) { return std::getenv("ORBANTA_BENCH_QUICK") ? 1 : count; }

}  // namespace BenchSupport
