// Cold start of velo to Home's first frame, and its peak memory, against the smallest Qt Quick
// window program (the floor: an empty window), measured in one run. The same window with one text
// and one rounded rectangle is measured too, to show what drawing anything costs on this machine's
// renderer. Each program is started `runs` times, in turn, with a fresh HOME (velo's first start),
// and reports the CLOCK_MONOTONIC time of its first frame; peak resident memory comes from wait4.
//
//   xvfb-run -a build/release/bench/shell_startup_bench [runs]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

struct Sample {
    double startMs = 0;
    double peakMiB = 0;
};

long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Runs `program` once; false when it failed or printed no frame time.
bool runOnce(const char* program, const char* argument, Sample& sample) {
    char home[] = "/tmp/velo-bench-XXXXXX";
    if (!mkdtemp(home))
        return false;
    int out[2];
    if (pipe(out) != 0)
        return false;
    const long long started = monotonicNs();
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        setenv("HOME", home, 1);
        setenv("VELO_PRINT_HOME_FRAME_AND_QUIT", "1", 1);
        execl(program, program, argument, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buffer[256];
    ssize_t got = 0;
    while ((got = read(out[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(got));
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    std::string cleanup = std::string("rm -rf '") + home + "'";
    if (std::system(cleanup.c_str()) != 0)
        std::fprintf(stderr, "could not remove %s\n", home);

    const auto mark = text.find("home-frame-ns ");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || mark == std::string::npos)
        return false;
    const long long frame = std::atoll(text.c_str() + mark + std::strlen("home-frame-ns "));
    sample.startMs = static_cast<double>(frame - started) / 1e6;
    sample.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return true;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

int main(int argc, char* argv[]) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
        !std::getenv("QT_QPA_PLATFORM")) {
        std::fprintf(stderr, "needs a display: run it under xvfb-run -a\n");
        return 2;
    }
    constexpr int count = 3;
    const char* programs[count] = {FLOOR_BINARY, FLOOR_BINARY, VELO_BINARY};
    const char* arguments[count] = {nullptr, "--text", nullptr};
    const char* names[count] = {"floor: empty window", "window with a text", "velo: Home"};
    std::vector<double> times[count];
    std::vector<double> peaks[count];
    // One warm-up of each fills the file cache, so both are measured alike.
    for (int round = -1; round < runs; ++round) {
        for (int which = 0; which < count; ++which) {
            Sample sample;
            if (!runOnce(programs[which], arguments[which], sample)) {
                std::fprintf(stderr, "%s failed\n", programs[which]);
                return 1;
            }
            if (round < 0)
                continue;
            times[which].push_back(sample.startMs);
            peaks[which].push_back(sample.peakMiB);
        }
    }
    std::printf("%d runs each (median, min .. max)\n", runs);
    for (int which = 0; which < count; ++which) {
        std::printf(
            "%-24s first frame %7.1f ms (%6.1f .. %6.1f)   peak RSS %6.1f MiB\n", names[which],
            median(times[which]), *std::min_element(times[which].begin(), times[which].end()),
            *std::max_element(times[which].begin(), times[which].end()), median(peaks[which]));
    }
    std::printf("velo against the floor: time %.2fx (target <= 1.5x), peak memory +%.1f MiB "
                "(target <= 40 MiB)\n",
                median(times[2]) / median(times[0]), median(peaks[2]) - median(peaks[0]));
    std::printf("velo against the window with a text: time %.2fx, peak memory +%.1f MiB\n",
                median(times[2]) / median(times[1]), median(peaks[2]) - median(peaks[1]));
    return 0;
}
