#pragma once
// The floor of the transaction report listed as buys and sells separately: the equity file read
// once, its trades ordered by type and date and written straight into a grid of strings.
#include "ReportFloors.h"
#include <string>

namespace floors {

// The buys (instalments "1" to "9", then "B") and then the sales ("S") of `eqyFile` in the
// data folder `dir` (ends with "/"), each kind in date order, with their totals, as the
// transaction report shows them after "List Buys and Sells Separately". Names come from the
// code list; every transaction counts (no period); prices in the four-decimal pattern.
void buysAndSells(const std::string& dir, const std::string& eqyFile, Grid& out);

} // namespace floors
