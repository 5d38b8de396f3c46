// The program: one copy per user, the settings loader with the login, the splash window,
// then the main window with the portfolio list.
#include "adjust/ui/AdjustWindows.h"
#include "entry/ui/EntryWindows.h"
#include "options/ui/OptionWindows.h"
#include "lists/ui/ListWindows.h"
#include "portfolio/ui/PortfolioWindows.h"
#include "print/ui/PrintWindows.h"
#include "reflists/ui/RefListWindows.h"
#include "marketvalues/ui/MarketValueWindows.h"
#include "ledgers/ui/LedgerWindows.h"
#include "reports/ui/CapitalGainsWindows.h"
#include "reports/ui/ClassicStatusWindows.h"
#include "reports/ui/DateRangeWindows.h"
#include "reports/ui/EquityStatusWindows.h"
#include "reports/ui/HoldingsWindows.h"
#include "reports/ui/OptionsStatusWindows.h"
#include "reports/ui/PositionReportWindows.h"
#include "yearend/ui/YearEndWindows.h"
#include "reports/ui/PeriodReportWindows.h"
#include "reports/ui/PerformanceWindows.h"
#include "utilities/ui/UtilityWindows.h"
#include "core/WindowNames.h"
#include "core/App.h"
#include "shell/LogoWindow.h"
#include "shell/MainWindow.h"
#include "shell/SettingsLoader.h"
#include "shell/ShellWindows.h"
#include "shell/SingleInstance.h"
#include "shell/StartRecovery.h"
#include "widgets/WindowRegistry.h"
#include "widgets/QtPrompter.h"
#include "widgets/CenterFormWidget.h"
#include "widgets/ChildWindow.h"
#include <QApplication>
#include <memory>

int main(int argc, char** argv)
{
    vemo::IgnoreFileSizeSignal();
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vemo Investor Software"));
    vemo::FitDialogCaptions(&qapp);
    vemo::FocusedButtonsTakeEnter(&qapp);

    vemo::App app;
    vemo::QtPrompter prompter;
    app.prompter = &prompter;

    // Every subsystem plugs its windows and shared procedures in here; the report builders
    // plug into the report windows by report key.
    vemo::PositionReportBuilders positionBuilders;
    // The period reports' builders plug into the period-report window by report key.
    vemo::PeriodReportBuilders periodBuilders;
    vemo::WindowRegistry registry;
    vemo::registerShellWindows(registry);
    vemo::registerPrintWindows(registry);
    vemo::registerPortfolioWindows(registry);
    vemo::registerRefListWindows(registry);
    vemo::registerEntryWindows(registry);
    vemo::registerOptionWindows(registry);
    vemo::registerMarketValueWindows(registry);
    vemo::registerUtilityWindows(registry);
    vemo::registerAdjustWindows(registry);
    vemo::registerLedgerWindows(registry);
    vemo::registerPositionReportWindows(registry, positionBuilders);
    vemo::registerEquityStatusReports(registry, positionBuilders);
    vemo::registerOptionsStatusReport(registry, positionBuilders);
    vemo::registerValuationReports(registry, positionBuilders);
    vemo::registerYearEndWindows(registry);
    vemo::registerListWindows(registry);
    vemo::registerPeriodReportWindows(registry, periodBuilders);
    vemo::registerCapitalGainsReports(registry, positionBuilders, periodBuilders);
    vemo::registerClassicStatusReport(registry, periodBuilders);
    vemo::registerHoldingsReports(registry, periodBuilders);
    vemo::registerPerformanceReports(registry, periodBuilders);
    vemo::registerDateRangeDialogs(registry);

    std::unique_ptr<vemo::Main> mainWindow;
    auto startMain = [&](bool withPortfolioList) {
        mainWindow = std::make_unique<vemo::Main>(app, registry);
        prompter.setParent(mainWindow.get());
        QObject::connect(mainWindow.get(), &vemo::Main::programEnded, &qapp, &QCoreApplication::quit,
                         Qt::QueuedConnection);
        mainWindow->show();
        if (withPortfolioList)
            mainWindow->openWindow(vemo::Win::PFSel);
    };

    vemo::SingleInstance single;
    if (!vemo::RunStartup(app, single, vemo::CommandLineOf(QCoreApplication::arguments()), startMain))
        return 0;
    const int rc = qapp.exec();
    mainWindow.reset();
    app.prompter = nullptr;
    return rc;
}
