#pragma once
// The portfolio status of a period: the share sales with their cost, index numbers and gains,
// the option sales, expiries and buy-backs, and the dividends by code, each block closed by
// its "TOTALS:" row; with the sales graph (gain or loss per code) and the dividends graph
// (received per code). Two layouts share one builder: the classic one ("PStatusClsc", 13
// columns) and the status one (14 columns, with the type column and the purchase charges).
#include "core/Sheet.h"
#include "print/StatusGraph.h"

namespace vemo {

struct App;

// What one build works on besides the program's state.
struct StatusRun {
    App& app;
    Sheet& SS1;
    GraphItems& salesGraph;     // merged by code; sorted largest first when more than 8
    GraphItems& dividendGraph;  // one item per code total, in row order
    bool& noDataShown;          // the window's flag: the empty-equity-file message at most once
};

// The classic layout.
void ShowClassicStatus(StatusRun& run);
// The classic layout in the period-report window: its grid, both graphs with their counts,
// and its no-data flag.
struct PeriodReportBuild;
void ShowClassicStatus(PeriodReportBuild& b);
// The status layout.
void ShowStatus(StatusRun& run);

} // namespace vemo
