#pragma once
// Plugs in the unrealised gains report ("HowMuch") with its brokerage and index dialog and
// the realised gains report ("RealCG"), so that their Reports commands are offered.
#include "reports/PeriodReport.h"
#include "reports/PositionReport.h"

namespace vemo {

class WindowRegistry;

void registerCapitalGainsReports(WindowRegistry& registry, PositionReportBuilders& builders,
                                 PeriodReportBuilders& periodBuilders);

} // namespace vemo
