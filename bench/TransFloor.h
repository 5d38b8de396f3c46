#pragma once
// The transaction report's floor: the equity file read at once and every row of the report
// written straight into a plain grid of strings, with nothing of the program.
#include "ReportFloors.h"
#include <string>

namespace floors {

struct TransFloorSettings {
    bool allTrans = true;
    std::string rangeFrom, rangeTo;  // yyyymmdd, used when not allTrans
    int priceMinDecimals = 2, priceMaxDecimals = 4;  // of the unit price pattern
};

// The transaction report of the equity file `eqyFile` of the data folder `dir` (ends with
// "/"), names from its code list: 12 columns, the first record on row 1.
void transactionReport(const std::string& dir, const std::string& eqyFile, const TransFloorSettings& settings,
                       Grid& out);

} // namespace floors
