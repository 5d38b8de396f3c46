// The flushes are counted by taking the place of the C library's fsync and fdatasync in the
// benchmark's executable (the program's libraries are linked in statically, so their calls come
// here); the bytes written are the kernel's own count for the process.
#include "IoCounts.h"
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
std::atomic<std::int64_t> flushCount{0};
}

extern "C" int fsync(int fd)
{
    ++flushCount;
    return int(::syscall(SYS_fsync, fd));
}

extern "C" int fdatasync(int fd)
{
    ++flushCount;
    return int(::syscall(SYS_fdatasync, fd));
}

namespace vemo::bench {

IoCounts ioCounts()
{
    IoCounts out;
    out.flushes = flushCount.load();
    if (FILE* f = std::fopen("/proc/self/io", "r")) {
        char line[128];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "wchar:", 6) == 0)
                out.written = std::atoll(line + 6);
        std::fclose(f);
    }
    return out;
}

} // namespace vemo::bench
