#pragma once
// The two capital gains reports: the unrealised gains of every parcel still held, valued at a
// price list less brokerage ("HowMuch", position-report window), and the realised gains of
// the sales of a period ("RealCG", period-report window). Both read the equity file in one
// pass; money stays fixed point and every indexed cost uses the three-decimal indexation
// factor.
#include "reports/PositionReport.h"
#include "core/Money.h"
#include "core/ReportStyleState.h"
#include "core/Sheet.h"
#include "print/StatusGraph.h"
#include <QString>

namespace vemo {

class Prompter;
struct ReportContext;

// "HowMuch": fills the grid from its last row with the heading line, one row per parcel
// held, a "Total" row per security and the "TOTALS:" row, using rep.gains (the brokerage and
// index dialog's answers) and app.settings.TaxDednPct.
void ShowHowMuch(PositionReport& rep);

// What the realised gains builder works on.
struct RealisedGainsRun {
    Sheet& SS1;
    const ReportStyleState& look;
    const ReportContext& period;  // AllTrans, RangeFrom, RangeTo
    Money TaxDednPct;
    QString eqyPath;              // the data folder's equity file
    Prompter* prompter = nullptr;
    bool& NoDataMsgShown;         // lives as long as the window
    GraphItems& items;            // one item per security with a sale
    int& SalesItemCount;
    int endRow = 0;               // set: the "TOTALS:" row (0 after a failed build)
    QString sysPath;              // the program folder: the index list for indexes not stored
};

// "RealCG": the two heading rows, an empty row, one row per sale of the period, the
// "TOTALS:" row and an empty row. The methods of the rows open to both are chosen for each
// financial year against that year's losses, and the "Less" total is the sum of the years'
// net capital gains.
void ShowRealCapGain(RealisedGainsRun& run);
// The same for the period-report window: its grid, graph and flags, the data folder's equity
// file and app.settings.TaxDednPct.
struct PeriodReportBuild;
void ShowRealCapGain(PeriodReportBuild& b);

// The "Wgt" text of a sale: its gain, buy and sale dates ("yyyymmdd") and the two index numbers.
QString CalcWgt(Money gain, const QString& buyYmd, const QString& saleYmd, float cpi, float buyCpi);

} // namespace vemo
