#pragma once
// Time, minor page faults and peak memory of one call.
#include <chrono>
#include <functional>

namespace measure {

struct Sample {
    double ms = 0;
    long minorFaults = 0;
};

long minorFaults();

template <class F>
Sample timed(F&& f)
{
    const long faults = minorFaults();
    const auto start = std::chrono::steady_clock::now();
    f();
    const auto end = std::chrono::steady_clock::now();
    return {std::chrono::duration<double, std::milli>(end - start).count(), minorFaults() - faults};
}

// The most memory `f` held resident at once, in MiB, beyond what the process held before:
// the heap's free memory is given back first, then the kernel's high-water mark is reset and
// read after the call. A negative result when the kernel cannot reset the mark.
double peakMiB(const std::function<void()>& f);

} // namespace measure
