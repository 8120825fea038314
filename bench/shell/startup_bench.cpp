// Start-up of velo to Home's first frame, and its peak memory, against the smallest Qt Quick
// window program (the floor: an empty window), each renderer against itself, measured in one run:
// velo as it starts here (Qt Quick's software renderer, which it picks where OpenGL would be
// emulated on the processor) against the floor drawn by the software renderer, and velo forced
// to OpenGL against the floor drawn with OpenGL. Also measured: the window with one text and one
// rounded rectangle (what drawing anything costs on this machine's renderer), by Qt's default
// renderer and by the software renderer; and the same two as a label and a button of Qt Quick
// Controls in an application window (what the toolkit velo's views use costs). Each program reports
// the CLOCK_MONOTONIC time of its first frame and its peak resident memory up to that frame
// (wait4's, for the whole run, where a program does not say). Two kinds of start, taken in turn:
// - warm: the same user starting again (one home kept for all runs, caches filled by a first
// start);
// - cold: a first start, with a fresh home each time.
//
//   xvfb-run -a build/dev/bench/shell_startup_bench [runs]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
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

std::string makeHome() {
    char home[] = "/tmp/velo-bench-XXXXXX";
    return mkdtemp(home) ? std::string(home) : std::string();
}

void removeHome(const std::string& home) {
    const std::string cleanup = "rm -rf '" + home + "'";
    if (std::system(cleanup.c_str()) != 0)
        std::fprintf(stderr, "could not remove %s\n", home.c_str());
}

struct Program {
    const char* name;
    const char* binary;
    const char* argument;
    // An environment variable set for this program only ("NAME=value"), or null.
    const char* setting;
};

// Runs `program` once with `home` as its HOME; false when it failed or printed no frame time.
bool runOnce(const Program& program, const std::string& home, Sample& sample) {
    int out[2];
    if (pipe(out) != 0)
        return false;
    const long long started = monotonicNs();
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        setenv("HOME", home.c_str(), 1);
        setenv("VELO_PRINT_HOME_FRAME_AND_QUIT", "1", 1);
        if (program.setting)
            putenv(const_cast<char*>(program.setting));
        execl(program.binary, program.binary, program.argument, static_cast<char*>(nullptr));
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

    const auto mark = text.find("home-frame-ns ");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || mark == std::string::npos)
        return false;
    const long long frame = std::atoll(text.c_str() + mark + std::strlen("home-frame-ns "));
    sample.startMs = static_cast<double>(frame - started) / 1e6;
    // The peak up to the first frame: what a program loads after it (velo's media engine, once
    // the player's views have compiled) is not the cost of showing Home.
    const auto peakMark = text.find("peak-kib ", mark);
    const long long peakKib = peakMark == std::string::npos
                                  ? -1
                                  : std::atoll(text.c_str() + peakMark + std::strlen("peak-kib "));
    sample.peakMiB = static_cast<double>(peakKib > 0 ? peakKib : usage.ru_maxrss) / 1024.0;
    return true;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Series {
    std::vector<double> times;
    std::vector<double> peaks;

    double time() const { return median(times); }
    double peak() const { return median(peaks); }
};

void print(const char* name, const char* kind, const Series& series) {
    std::printf("%-40s %-5s first frame %7.1f ms (%6.1f .. %6.1f)   peak RSS %6.1f MiB\n", name,
                kind, series.time(), *std::min_element(series.times.begin(), series.times.end()),
                *std::max_element(series.times.begin(), series.times.end()), series.peak());
}

} // namespace

int main(int argc, char* argv[]) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
        !std::getenv("QT_QPA_PLATFORM")) {
        std::fprintf(stderr, "needs a display: run it under xvfb-run -a\n");
        return 2;
    }
    const Program programs[] = {
        {"floor: empty window, OpenGL", FLOOR_BINARY, nullptr, "QSG_RHI_BACKEND=opengl"},
        {"floor: empty window, software renderer", FLOOR_BINARY, nullptr,
         "QT_QUICK_BACKEND=software"},
        {"window with a text", FLOOR_BINARY, "--text", nullptr},
        {"window with a text, software renderer", FLOOR_BINARY, "--text",
         "QT_QUICK_BACKEND=software"},
        {"window with two controls, software", FLOOR_BINARY, "--controls",
         "QT_QUICK_BACKEND=software"},
        {"window with two controls, OpenGL", FLOOR_BINARY, "--controls", "QSG_RHI_BACKEND=opengl"},
        {"velo: Home", VELO_BINARY, nullptr, nullptr},
        {"velo: Home, OpenGL forced", VELO_BINARY, nullptr, "QSG_RHI_BACKEND=opengl"},
    };
    constexpr int count = std::size(programs);
    enum {
        floorWindow,
        floorSoftware,
        textWindow,
        textSoftware,
        controlsSoftware,
        controlsOpenGl,
        velo,
        veloOpenGl
    };
    std::string warmHomes[count];
    Series warm[count];
    Series cold[count];
    for (int which = 0; which < count; ++which) {
        warmHomes[which] = makeHome();
        if (warmHomes[which].empty())
            return 1;
    }
    // Round -1 is each program's first start in its warm home; it also fills the file cache, so
    // every program is measured alike.
    for (int round = -1; round < runs; ++round) {
        for (int which = 0; which < count; ++which) {
            Sample sample;
            if (!runOnce(programs[which], warmHomes[which], sample)) {
                std::fprintf(stderr, "%s failed\n", programs[which].name);
                return 1;
            }
            if (round < 0)
                continue;
            warm[which].times.push_back(sample.startMs);
            warm[which].peaks.push_back(sample.peakMiB);

            const std::string fresh = makeHome();
            const bool started = !fresh.empty() && runOnce(programs[which], fresh, sample);
            removeHome(fresh);
            if (!started) {
                std::fprintf(stderr, "%s failed on a first start\n", programs[which].name);
                return 1;
            }
            cold[which].times.push_back(sample.startMs);
            cold[which].peaks.push_back(sample.peakMiB);
        }
    }
    for (const std::string& home : warmHomes)
        removeHome(home);

    std::printf("%d runs each (median, min .. max)\n", runs);
    for (int which = 0; which < count; ++which) {
        print(programs[which].name, "warm", warm[which]);
        print(programs[which].name, "cold", cold[which]);
    }
    const auto compare = [&](const char* what, int left, int right, const char* target) {
        std::printf("%s: warm time %.2fx, peak memory %+.1f MiB%s; cold time %.2fx, peak memory "
                    "%+.1f MiB\n",
                    what, warm[left].time() / warm[right].time(),
                    warm[left].peak() - warm[right].peak(), target,
                    cold[left].time() / cold[right].time(), cold[left].peak() - cold[right].peak());
    };
    // The same renderer on both sides first: those are the comparisons a user meets.
    compare("same renderer, software: velo against the floor", velo, floorSoftware,
            " (targets <= 1.3x, <= +30 MiB)");
    compare("same renderer, OpenGL: velo against the floor", veloOpenGl, floorWindow,
            " (targets <= 1.3x, <= +30 MiB)");
    compare("velo (software) against the floor drawn by Qt's default", velo, floorWindow, "");
    compare("velo against the window with a text", velo, textWindow, "");
    compare("same renderer, software: velo against the window with a text", velo, textSoftware, "");
    compare("same renderer, software: the window with two controls against the floor",
            controlsSoftware, floorSoftware, "");
    compare("same renderer, software: velo against the window with two controls", velo,
            controlsSoftware, "");
    compare("same renderer, OpenGL: the window with two controls against the floor", controlsOpenGl,
            floorWindow, "");
    compare("same renderer, OpenGL: velo against the window with two controls", veloOpenGl,
            controlsOpenGl, "");
    return 0;
}
