#pragma once
// The portfolio income of the period: the dividends by code with their totals, the interest
// less costs of the term deposits by code with theirs, and the income in all.

namespace vemo {

struct PeriodReportBuild;

// "PFIncome": fills the grid and the second graph (one item a dividend code, then one a
// deposit code). Its dividend totals are its own: the amounts of a dividend being entered are
// not touched.
void ShowPFIncome(PeriodReportBuild& b);

} // namespace vemo
