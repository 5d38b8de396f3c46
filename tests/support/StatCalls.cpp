// Every look at a file by name is counted where it reaches the C library: the executable's own
// stat, lstat, fstatat and statx (and their 64-bit forms) take the place of the library's (Qt and
// the program's libraries call them through the executable), count the call while a StatCalls
// lives, and hand on to the library's. A look at an open file (fstat, or fstatat of an empty
// name) is no look by name and is not counted. Nothing here includes <sys/stat.h>: its
// declarations would not match these definitions in C++.
#include "support/StatCalls.h"
#include <atomic>
#include <dlfcn.h>

struct stat;
struct stat64;
struct statx;

namespace vemo::testing {

namespace {

std::atomic<bool> counting{false};
std::atomic<long> calls{0};

inline void note(const char* path)
{
    if (counting.load(std::memory_order_relaxed) && path && *path)
        calls.fetch_add(1, std::memory_order_relaxed);
}

template <class F>
F next(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

} // namespace

void StatCounts::start()
{
    calls = 0;
    counting = true;
}

void StatCounts::stop() { counting = false; }

long StatCounts::now() { return calls.load(); }

} // namespace vemo::testing

using vemo::testing::next;
using vemo::testing::note;

extern "C" {

int stat(const char* path, struct stat* buf)
{
    static const auto library = next<int (*)(const char*, struct stat*)>("stat");
    note(path);
    return library(path, buf);
}

int stat64(const char* path, struct stat64* buf)
{
    static const auto library = next<int (*)(const char*, struct stat64*)>("stat64");
    note(path);
    return library(path, buf);
}

int lstat(const char* path, struct stat* buf)
{
    static const auto library = next<int (*)(const char*, struct stat*)>("lstat");
    note(path);
    return library(path, buf);
}

int lstat64(const char* path, struct stat64* buf)
{
    static const auto library = next<int (*)(const char*, struct stat64*)>("lstat64");
    note(path);
    return library(path, buf);
}

int fstatat(int fd, const char* path, struct stat* buf, int flags)
{
    static const auto library = next<int (*)(int, const char*, struct stat*, int)>("fstatat");
    note(path);
    return library(fd, path, buf, flags);
}

int fstatat64(int fd, const char* path, struct stat64* buf, int flags)
{
    static const auto library = next<int (*)(int, const char*, struct stat64*, int)>("fstatat64");
    note(path);
    return library(fd, path, buf, flags);
}

int statx(int fd, const char* path, int flags, unsigned int mask, struct statx* buf)
{
    static const auto library = next<int (*)(int, const char*, int, unsigned int, struct statx*)>("statx");
    note(path);
    return library(fd, path, flags, mask, buf);
}

} // extern "C"
