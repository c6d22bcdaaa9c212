// The benches' clock: the performance counter, in seconds, and the percentile of times.
#pragma once

#include <windows.h>

#include <algorithm>
#include <vector>

inline double Seconds() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

inline double Milliseconds() {
    return 1000.0 * Seconds();
}

// The value at `share` (0 to 1) of the way through the sorted times; 0 for none.
inline double Percentile(std::vector<double> times, double share) {
    if (times.empty())
        return 0;
    std::sort(times.begin(), times.end());
    size_t at = static_cast<size_t>(share * static_cast<double>(times.size() - 1) + 0.5);
    return times[std::min(at, times.size() - 1)];
}
