/*
 * Fills the window registry by calling the registration function of each subsystem in turn, all in
 * the constructor, so a ProgramWindows object is ready for use once it exists. The functions for
 * reports are also given the builder tables for position reports, period reports or both. A new
 * subsystem needs its header included and its call added here.
 */
#include "shell/ProgramWindows.h"
#include "adjust/ui/AdjustWindows.h"
#include "entry/ui/EntryWindows.h"
#include "ledgers/ui/LedgerWindows.h"
#include "lists/ui/ListWindows.h"
#include "marketvalues/ui/MarketValueWindows.h"
#include "options/ui/OptionWindows.h"
#include "portfolio/ui/PortfolioWindows.h"
#include "print/ui/PrintWindows.h"
#include "reflists/ui/RefListWindows.h"
#include "reports/ui/CapitalGainsWindows.h"
#include "reports/ui/ClassicStatusWindows.h"
#include "reports/ui/DateRangeWindows.h"
#include "reports/ui/EquityStatusWindows.h"
#include "reports/ui/HoldingsWindows.h"
#include "reports/ui/OptionsStatusWindows.h"
#include "reports/ui/PerformanceWindows.h"
#include "reports/ui/PeriodReportWindows.h"
#include "reports/ui/PositionReportWindows.h"
#include "shell/ShellWindows.h"
#include "utilities/ui/UtilityWindows.h"
#include "yearend/ui/YearEndWindows.h"

namespace vemo {

// The builder tables are declared before the registry, so they already exist when these calls run
// and are destroyed after it.
ProgramWindows::ProgramWindows()
{
    // Every subsystem plugs its windows and shared procedures in here.
    registerShellWindows(registry);
    registerPrintWindows(registry);
    registerPortfolioWindows(registry);
    registerRefListWindows(registry);
    registerEntryWindows(registry);
    registerOptionWindows(registry);
    registerMarketValueWindows(registry);
    registerUtilityWindows(registry);
    registerAdjustWindows(registry);
    registerLedgerWindows(registry);
    registerPositionReportWindows(registry, positionBuilders);
    registerEquityStatusReports(registry, positionBuilders);
    registerOptionsStatusReport(registry, positionBuilders);
    registerValuationReports(registry, positionBuilders);
    registerYearEndWindows(registry);
    registerListWindows(registry);
    registerPeriodReportWindows(registry, periodBuilders);
    // Capital gains is the one group that is given both builder tables; the other report groups
    // take one of them.
    registerCapitalGainsReports(registry, positionBuilders, periodBuilders);
    registerClassicStatusReport(registry, periodBuilders);
    registerHoldingsReports(registry, periodBuilders);
    registerPerformanceReports(registry, periodBuilders);
    registerDateRangeDialogs(registry);
}

} // namespace vemo
