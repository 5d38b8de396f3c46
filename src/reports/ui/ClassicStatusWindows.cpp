#include "reports/ui/ClassicStatusWindows.h"
#include "reports/ClassicStatus.h"
#include "reports/ui/PeriodReportWindows.h"

namespace vemo {

void registerClassicStatusReport(WindowRegistry& registry, PeriodReportBuilders& builders)
{
    registerPeriodReportBuilder(registry, builders, QStringLiteral("PStatusClsc"),
                                [](PeriodReportBuild& b) { ShowClassicStatus(b); });
}

} // namespace vemo
