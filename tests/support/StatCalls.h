#pragma once
// The looks at files by name (stat, lstat, fstatat, statx and their 64-bit forms: what QFileInfo
// and every check of a file's kind, size or link make) that the process makes while one of these
// lives, by any means: StatCalls.cpp takes the place of the C library's functions in the
// executable, as FolderListings.cpp does for the listings. What tells a command that looks at
// each file once from one that looks at it again for every check.
namespace vemo::testing {

// The count, while counting is on; defined in StatCalls.cpp.
struct StatCounts {
    static void start();
    static void stop();
    static long now();
};

class StatCalls {
public:
    StatCalls() { StatCounts::start(); }
    ~StatCalls() { StatCounts::stop(); }
    StatCalls(const StatCalls&) = delete;
    StatCalls& operator=(const StatCalls&) = delete;
    long count() const { return StatCounts::now(); }
};

} // namespace vemo::testing
