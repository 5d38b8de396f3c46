#pragma once
// The same work as the program's read, rewrite and share sort, written directly in plain C++
// with nothing of the program: the floor the benchmark measures the program against.
#include <cstddef>
#include <string>

namespace direct {

// Reads every share record of the file; returns how many.
std::size_t readAll(const std::string& path);
// Reads every record and writes them back in place of the file.
void rewrite(const std::string& path);
// Sorts and packs the share file as the program's SortEquities does.
void sortEquities(const std::string& path);
// The records read, written out again: for the check that both sides read the same.
std::string readAllEncoded(const std::string& path);

} // namespace direct
