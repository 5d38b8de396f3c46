#pragma once
// Direct versions of report builders, written in plain C++ with nothing of the program: they
// read the same record files and write the same cell texts into a plain grid of strings. They
// are the floors the report benchmarks are measured against (and checked cell by cell).
#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace floors {

// A grid of cell texts, rows and columns counted from 1 as in the program's sheets.
struct Grid {
    int cols = 0;
    int rows = 0;
    std::vector<std::string> cells;  // rows * cols, row by row
    void setRows(int n)
    {
        rows = n;
        cells.resize(std::size_t(rows) * std::size_t(cols));
    }
    std::string& at(int r, int c)
    {
        if (r > rows)
            setRows(r);
        return cells[std::size_t(r - 1) * std::size_t(cols) + std::size_t(c - 1)];
    }
    const std::string& text(int r, int c) const { return cells[std::size_t(r - 1) * std::size_t(cols) + std::size_t(c - 1)]; }
};

// The income report of the data folder `dir` (ends with "/"): dividends of `divFile`, deposits
// of `depFile`, names from the code lists; `extIncluded` says which extended dividend amounts
// count in the net cash. Every transaction counts (no period).
void incomeReport(const std::string& dir, const std::string& divFile, const std::string& depFile,
                  const std::array<bool, 6>& extIncluded, Grid& out);

} // namespace floors
