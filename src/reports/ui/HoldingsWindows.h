#pragma once
// Plugs the holdings report at cost ("Holdings") and the revaluation report ("Reval") into
// the period-report window, so that their Reports commands are offered.
#include "reports/PeriodReport.h"

namespace vemo {

class WindowRegistry;

void registerHoldingsReports(WindowRegistry& registry, PeriodReportBuilders& builders);

} // namespace vemo
