#pragma once
// The classic portfolio status written directly (StatusFloor.cpp): the floor of BM_ClassicStatus.
#include "ReportFloors.h"
#include <array>
#include <string>

namespace floors {

// The classic status of the data folder `dir` (ends with "/") over every transaction: the
// share sales of `eqyFile`, the option sales of `optFile`, the dividends of `divFile` by code.
// `extHeads` are the six extended dividend headings; `extIncluded` says which of those amounts
// count in the dividend received.
void classicStatus(const std::string& dir, const std::string& eqyFile, const std::string& optFile,
                   const std::string& divFile, const std::array<std::string, 6>& extHeads,
                   const std::array<bool, 6>& extIncluded, Grid& out);

} // namespace floors
