#pragma once

#include <cstdio>

// The process's peak resident memory so far (VmHWM), in KiB; -1 where the system does not say.
// Header-only, so the benchmark's floor program reads it the same way without linking Velo.
namespace PeakResidentMemory {

inline long long kib() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    long long kib = -1;
    while (kib < 0 && std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmHWM: %lld kB", &kib) != 1)
            kib = -1;
    std::fclose(status);
    return kib;
}

} // namespace PeakResidentMemory
