#pragma once
// Plugs the performance and income reports into the period-report window.
#include "reports/PeriodReport.h"

namespace vemo {

class WindowRegistry;

// "Perform" and "PFIncome"; `builders` must outlive the windows.
void registerPerformanceReports(WindowRegistry& registry, PeriodReportBuilders& builders);

} // namespace vemo
