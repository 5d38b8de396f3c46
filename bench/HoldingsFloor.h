#pragma once
// The direct holdings and revaluation reports: the same record files and price lists read
// and the same cell texts written into a plain grid, nothing of the program.
#include "ReportFloors.h"
#include <string>

namespace floors {

// The holdings report at cost of the data folder `dir` (ends with "/"): every parcel still
// held, the open option contracts and the deposits, names from the code lists. Four-decimal
// prices (the "C" switch off); every deposit counts (no period).
void holdingsReport(const std::string& dir, const std::string& eqyFile, const std::string& optFile,
                    const std::string& depFile, Grid& out);

// The revaluation report: every parcel held valued at the price lists `beginList` and
// `endList` of `dir`, parcels bought after `beginYmd` at their own average price.
void revaluationReport(const std::string& dir, const std::string& eqyFile, const std::string& beginList,
                       const std::string& endList, const std::string& beginYmd, Grid& out);

} // namespace floors
