#pragma once
// The program's own read, rewrite and share sort, behind plain C++ calls.
#include <cstddef>
#include <string>

namespace program {

// Reads every share record of the file through the record layer; returns how many.
std::size_t readAll(const std::string& path);
// Reads every record and writes them back through the record layer.
void rewrite(const std::string& path);
// Runs SortEquities on the share file `fileName` of the folder.
void sortEquities(const std::string& folder, const std::string& fileName);
// The records read, encoded again: for the check that both sides read the same.
std::string readAllEncoded(const std::string& path);

} // namespace program
