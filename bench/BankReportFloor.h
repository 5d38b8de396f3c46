#pragma once
// The bank report's floor: the register, each portfolio's bank list and each account's ledger
// read at once, and the report's rows written straight into a plain grid of strings, with
// nothing of the program.
#include "ReportFloors.h"
#include <string>

namespace floors {

// The bank report (one bank list a portfolio) of the data folder `dir` (ends with "/"), `slots`
// accounts a list at most: 3 + slots columns, the first portfolio on row 1, the grand total after
// a blank row.
void bankReport(const std::string& dir, int slots, Grid& out);

} // namespace floors
