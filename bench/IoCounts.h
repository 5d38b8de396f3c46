#pragma once
// What the process wrote and flushed, for benchmarks that report the bytes written and the
// flushes of a save beside its yardstick's.
#include <cstdint>

namespace vemo::bench {

struct IoCounts {
    std::int64_t written = 0;  // bytes handed to write calls (wchar of /proc/self/io)
    std::int64_t flushes = 0;  // fsync and fdatasync calls
    IoCounts operator-(const IoCounts& o) const { return {written - o.written, flushes - o.flushes}; }
    IoCounts& operator+=(const IoCounts& o)
    {
        written += o.written;
        flushes += o.flushes;
        return *this;
    }
};

IoCounts ioCounts();

} // namespace vemo::bench
