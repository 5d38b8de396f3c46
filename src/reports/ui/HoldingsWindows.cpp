#include "reports/ui/HoldingsWindows.h"
#include "reports/Holdings.h"
#include "reports/ui/PeriodReportWindows.h"

namespace vemo {

void registerHoldingsReports(WindowRegistry& registry, PeriodReportBuilders& builders)
{
    for (const char* key : {"Holdings", "Reval"})
        registerPeriodReportBuilder(registry, builders, QString::fromLatin1(key), ShowCurrHold);
}

} // namespace vemo
