#pragma once
// The direct versions of the two capital gains reports: the equity file read once, fields
// taken at their offsets, the gains worked out in plain integers and written as the cell
// texts the reports show. Nothing of the program.
#include "ReportFloors.h"
#include <cstdint>
#include <string>

namespace floors {

// The unrealised gains ("HowMuch") of every parcel held in `eqyPath`, valued at the prices of
// the list `mvPath` on `priceDateYmd`, from the grid's row `headRow` on (the heading line).
// `priceFormat` is the price pattern of column 4 ("######0.00##"); `taxDednPct` is raw money.
struct UnrealisedGainsSettings {
    std::string priceDateYmd;
    float indexNo = 0;
    float brokeragePct = 0;
    std::int64_t taxDednPct = 0;
    bool withLosses = false;
    std::string priceFormat;
    int headRow = 1;
};
void unrealisedGains(const std::string& eqyPath, const std::string& mvPath, const UnrealisedGainsSettings& s,
                     Grid& out);

// The realised gains ("RealCG") of every sale of `eqyPath` (no period: every transaction).
void realisedGains(const std::string& eqyPath, std::int64_t taxDednPct, Grid& out);

} // namespace floors
