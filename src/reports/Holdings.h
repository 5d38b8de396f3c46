#pragma once
// The holdings report at cost ("Holdings": every parcel still held by security, the open
// option contracts, the term deposits and one overall total) and the revaluation report
// ("Reval": every parcel valued at the window's two price lists with its revaluation
// amount), both built by one pass over the equity file.
#include "reports/PeriodReport.h"

namespace vemo {

// The builder of both keys: chooses the report by RepReval / RepHoldings and fills the grid,
// the graph items and the window's caption. A file that cannot be read (or is not whole
// records) is told and ends the build; the rows written so far stay.
void ShowCurrHold(PeriodReportBuild& b);

} // namespace vemo
