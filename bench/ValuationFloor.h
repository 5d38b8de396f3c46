#pragma once
// The direct version of the portfolio valuation: nothing of the program, the same files read
// and the same cell texts written into a plain grid, so the report benchmark can be measured
// against it and checked cell by cell.
#include "ReportFloors.h"
#include <string>

namespace floors {

// What the valuation reads: the data folder (also the price-list folder, ends with "/"),
// the portfolio's equity and deposit files, the chosen price list, and the portfolio number
// and account slots that name the bank list and ledgers (one list per portfolio).
struct ValuationFloorFiles {
    std::string dir;
    std::string eqyFile, depFile, mvFile;
    int portfolio = 1;
    int bankSlots = 10;
};

// The valuation ("Value") of the current files, a line per parcel and a total per code, as
// the window shows it with every parcel (not totals only). Ordinary parcels only: the cost
// of an initial instalment, which takes in its later calls, is not worked out here.
void valuationReport(const ValuationFloorFiles& files, Grid& out);

} // namespace floors
