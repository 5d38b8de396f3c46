#include "reports/ui/CapitalGainsWindows.h"
#include "reports/CapitalGains.h"
#include "reports/ui/BkgInxDialog.h"
#include "reports/ui/PeriodReportWindows.h"
#include "reports/ui/PositionReportWindows.h"
#include "core/WindowNames.h"
#include "widgets/WindowRegistry.h"
#include <QApplication>

namespace vemo {

void registerCapitalGainsReports(WindowRegistry& registry, PositionReportBuilders& builders,
                                 PeriodReportBuilders& periodBuilders)
{
    registerPeriodReportBuilder(registry, periodBuilders, QStringLiteral("RealCG"),
                                [](PeriodReportBuild& b) { ShowRealCapGain(b); });
    registerPositionReportBuilder(registry, builders, QStringLiteral("HowMuch"),
                                  {.build = ShowHowMuch, .prepare = [](PositionReport& rep) {
                                       return FindIndexAndAsk(rep.app, rep.gains, rep.PriceDateYmd,
                                                              QApplication::activeWindow());
                                   }});
    registry.registerDialog(Win::BkgInx, {});
}

} // namespace vemo
