#pragma once
// The yardstick of the search for deposit entries an earlier version posted: one pass over the
// same bytes, written directly (nothing of the program): every deposits file read once into a
// table of the postings its records' entries made by the earlier rule (code, date, kind and
// sides), then every ledger read once, each posting looked up and counted as a tie while its
// key has an entry left.
#include <string>
#include <vector>

namespace depositjoin {

// The number of ledger postings tied to the records of `deposits`.
long long CountTies(const std::vector<std::string>& deposits, const std::vector<std::string>& ledgers);

// Each file's pages dropped from the page cache (written out first), so that the next read of
// it comes from the disk, as the first read after the files changed does.
void DropFromCache(const std::vector<std::string>& files);

} // namespace depositjoin
