/*
 * Reads this process's own fault count and resident memory from the kernel, so a caller can set
 * what one call took against what was held before; the figures cover the whole process, other
 * threads included.
 */
#include "Measure.h"
#include <cstdio>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <string>
#include <sys/resource.h>

namespace measure {

namespace {

// A "VmRSS:" or "VmHWM:" line of /proc/self/status, in KiB.
long statusKiB(const char* field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0)
            return std::stol(line.substr(n));
    return -1;
}

bool resetPeak()
{
    std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (!f)
        return false;
    const bool ok = std::fputs("5", f) >= 0;
    // The "5" sits in the stream's buffer until the close, so a write the kernel refuses shows
    // only in fclose's result.
    return std::fclose(f) == 0 && ok;
}

} // namespace

long minorFaults()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

double peakMiB(const std::function<void()>& f)
{
    malloc_trim(0);
    const long before = statusKiB("VmRSS:");
    if (!resetPeak())
        return -1;
    f();
    const long peak = statusKiB("VmHWM:");
    return double(peak - before) / 1024.0;
}

} // namespace measure
