#include "reports/ui/PerformanceWindows.h"
#include "reports/Income.h"
#include "reports/Performance.h"
#include "reports/ui/PeriodReportWindows.h"

namespace vemo {

void registerPerformanceReports(WindowRegistry& registry, PeriodReportBuilders& builders)
{
    registerPeriodReportBuilder(registry, builders, QStringLiteral("Perform"), ShowPerform);
    registerPeriodReportBuilder(registry, builders, QStringLiteral("PFIncome"), ShowPFIncome);
}

} // namespace vemo
