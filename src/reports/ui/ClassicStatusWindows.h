#pragma once
// Plugs in the classic portfolio status ("PStatusClsc") of the period-report window, so that
// its Reports command is offered.
#include "reports/PeriodReport.h"

namespace vemo {

class WindowRegistry;

void registerClassicStatusReport(WindowRegistry& registry, PeriodReportBuilders& builders);

} // namespace vemo
