/*
 * Carries out the report commands of the menu. run() finds the handler for an item name; the
 * handler makes its checks, records in app_.report which report is wanted, and opens a window
 * through app_.shell. The report state is set before the window opens, because several reports
 * share one window and differ by RepKey. app_.shell is used without a null test and must be set
 * before a command runs.
 */
#include "shell/ReportCommands.h"
#include "core/LinksAwayQuestion.h"
#include "core/FileHelpers.h"
#include "core/App.h"
#include "shell/MenuCommands.h"
#include "core/ShellServices.h"
#include "core/WindowNames.h"
#include <functional>
#include <map>

namespace vemo {

namespace {
const QString kAPortfolioMustBeSelected = QStringLiteral("A Portfolio must be selected");
const QString kStatusTitle = QStringLiteral("Status");
} // namespace

// True means that the item belongs here, not that a report opened: a handler stopped by its checks
// still gives true. False leaves the item to the caller.
bool ReportCommands::run(const QString& item)
{
    using Handler = void (ReportCommands::*)();
    // Built on the first call and kept. The names must match exactly, and a new command needs an
    // entry here besides its handler.
    static const std::map<QString, Handler> handlers{
        {"mnuCurrStat", &ReportCommands::mnuCurrStat_Click},
        {"mnuOpStat", &ReportCommands::mnuOpStat_Click},
        {"mnuBnkAcBal", &ReportCommands::mnuBnkAcBal_Click},
        {"mnuPFS", &ReportCommands::mnuPFS_Click},
        {"mnHld", &ReportCommands::mnHld_Click},
        {"mnuPFPeform", &ReportCommands::mnuPFPeform_Click},
        {"mnuPortInc", &ReportCommands::mnuPortInc_Click},
        {"mnuPFVal", &ReportCommands::mnuPFVal_Click},
        {"mnuPFValInd", &ReportCommands::mnuPFValInd_Click},
        {"mnuRealCG", &ReportCommands::mnuRealCG_Click},
        {"mnuVIS", &ReportCommands::mnuVIS_Click},
        {"mnuTR", &ReportCommands::mnuTR_Click},
        {"csGSTRep", &ReportCommands::csGSTRep_Click},
        {"mnuReval", &ReportCommands::mnuReval_Click},
        {"mnuIBDep", &ReportCommands::mnuIBDep_Click},
        {"mnuProp", &ReportCommands::mnuProp_Click},
        {"mnuRFmts", &ReportCommands::mnuRFmts_Click},
    };
    auto it = handlers.find(item);
    if (it == handlers.end())
        return false;
    (this->*(it->second))();
    return true;
}

// Sets all four flags together, so that none is left over from the report chosen before.
void ReportCommands::setFlags(bool reval, bool perform, bool value, bool holdings)
{
    app_.report.RepReval = reval;
    app_.report.RepPerform = perform;
    app_.report.RepValue = value;
    app_.report.RepHoldings = holdings;
}

// The menus are disabled for this window before it opens; handlers that call openWindow directly
// skip that step.
void ReportCommands::openBlocked(const QString& window)
{
    app_.shell->disableMainMenusFor(window);
    app_.shell->openWindow(window);
}

void ReportCommands::mnuCurrStat_Click()
{
    MenuChecks check(app_);
    // The checks run from left to right and stop at the first failure, so the font is not checked
    // without a portfolio name.
    if (!check.name(kAPortfolioMustBeSelected, QStringLiteral("Current Status")) || !check.font())
        return;
    app_.report.RepKey = QStringLiteral("CStatus");
    app_.shell->openWindow(Win::COStatus);
}

void ReportCommands::mnuOpStat_Click()
{
    MenuChecks check(app_);
    if (!check.name(kAPortfolioMustBeSelected, QStringLiteral("Options Status")) || !check.font())
        return;
    app_.report.RepKey = QStringLiteral("OptStat");
    app_.shell->openWindow(Win::COStatus);
}

// Has no portfolio or font check, unlike the valuation reports, which use the same flag and the
// same window.
void ReportCommands::mnuBnkAcBal_Click()
{
    setFlags(false, false, true, false);
    app_.report.ByCode = false;
    app_.report.RepKey = QStringLiteral("BankRep");
    openBlocked(Win::COStatus);
}

// Shared by three reports that differ just in their key. Nothing in app_.report changes until both
// checks have passed, so a refused command leaves the earlier choice standing.
void ReportCommands::periodReport(const QString& key)
{
    MenuChecks check(app_);
    if (!check.portfolio(kStatusTitle) || !check.font())
        return;
    setFlags(false, false, false, false);
    app_.report.RepKey = key;
    app_.report.ByCode = false;
    openBlocked(Win::FinYear);
}

void ReportCommands::mnuPFS_Click() { periodReport(QStringLiteral("PStatusClsc")); }
void ReportCommands::mnuPortInc_Click() { periodReport(QStringLiteral("PFIncome")); }
void ReportCommands::mnuRealCG_Click() { periodReport(QStringLiteral("RealCG")); }

void ReportCommands::mnHld_Click()
{
    app_.report.UseCurrent = true;
    MenuChecks check(app_);
    if (!check.portfolio(kStatusTitle) || !check.font())
        return;
    // Holdings, performance and revaluation all open the Status window; each sets its own flag and
    // key to tell them apart.
    setFlags(false, false, false, true);
    app_.report.RepKey = QStringLiteral("Holdings");
    app_.report.ByCode = false;
    openBlocked(Win::Status);
}

void ReportCommands::mnuPFPeform_Click()
{
    MenuChecks check(app_);
    if (!check.portfolio(QStringLiteral("Performance")) || !check.font())
        return;
    // Revaluation sets the same ModeCode, so this value alone does not identify the report.
    app_.hand.ModeCode = 5;
    app_.report.RepKey = QStringLiteral("Perform");
    setFlags(false, true, false, false);
    app_.report.ByCode = false;
    openBlocked(Win::Status);
}

// The two valuations differ just in RepKey: "Value" for one and "ValueInd" for the other.
void ReportCommands::valuation(const QString& key)
{
    MenuChecks check(app_);
    if (!check.portfolio(QStringLiteral("Portfolio Value")) || !check.font())
        return;
    setFlags(false, false, true, false);
    app_.report.ByCode = false;
    app_.report.RepKey = key;
    openBlocked(Win::COStatus);
}

void ReportCommands::mnuPFVal_Click() { valuation(QStringLiteral("Value")); }
void ReportCommands::mnuPFValInd_Click() { valuation(QStringLiteral("ValueInd")); }

void ReportCommands::mnuVIS_Click()
{
    MenuChecks check(app_);
    if (!check.name(QStringLiteral("Portfolio must be selected"), QStringLiteral("Value if Sold"), true)
        || !check.font())
        return;
    // Only the key is set here; the four flags and ByCode keep their values.
    app_.report.RepKey = QStringLiteral("HowMuch");
    app_.shell->openWindow(Win::COStatus);
}

void ReportCommands::mnuTR_Click()
{
    MenuChecks check(app_);
    if (!check.name(QStringLiteral("Portfolio must be selected"), QStringLiteral("Value if Sold"), true)
        || !check.font())
        return;
    app_.report.RepKey = QStringLiteral("TransRep");
    // Opens the window that the period reports use, but without disabling the menus first.
    app_.shell->openWindow(Win::FinYear);
}

void ReportCommands::csGSTRep_Click()
{
    MenuChecks check(app_);
    if (!check.name(kAPortfolioMustBeSelected, QStringLiteral("Current Status")) || !check.font())
        return;
    app_.report.RepKey = QStringLiteral("GSTRep");
    app_.shell->openWindow(Win::FinYear);
}

void ReportCommands::mnuReval_Click()
{
    MenuChecks check(app_);
    if (!check.portfolio(QStringLiteral("Revaluation")) || !check.font())
        return;
    app_.hand.ModeCode = 5;
    // The first flag is the one for revaluation; the other three are cleared.
    setFlags(true, false, false, false);
    app_.report.RepKey = QStringLiteral("Reval");
    app_.report.ByCode = false;
    openBlocked(Win::Status);
}

void ReportCommands::mnuIBDep_Click()
{
    MenuChecks check(app_);
    if (!check.name(kAPortfolioMustBeSelected, QStringLiteral("I.B.Deposits")) || !check.font(1))
        return;
    // The deposits file is looked at before any report state is set. Without records no report
    // opens in either case; NoDataIsTrue just decides whether the user is told that there are no
    // transactions.
    if (const QString dep = dataFile(app_.settings.DataPath, app_.pf.DepFile.trimmed()); !FileHasRecords(dep)) {
        if (NoDataIsTrue(app_.prompter, dep, QStringLiteral("Deposits")))
            app_.prompter->info(QStringLiteral("There are no I.B.DEPOSIT transactions for this portfolio"),
                                QStringLiteral("Deposits"));
        return;
    }
    app_.report.RepKey = QStringLiteral("Deposits");
    app_.report.DepMode = QStringLiteral("R");
    app_.report.ByCode = false;
    openBlocked(Win::FinYear);
}

void ReportCommands::mnuProp_Click()
{
    MenuChecks check(app_);
    if (!check.name(kAPortfolioMustBeSelected, QStringLiteral("Property")) || !check.font(1))
        return;
    // Works as for the deposits, with the portfolio's ProFile in place of DepFile.
    if (const QString pro = dataFile(app_.settings.DataPath, app_.pf.ProFile.trimmed()); !FileHasRecords(pro)) {
        if (NoDataIsTrue(app_.prompter, pro, QStringLiteral("Property")))
            app_.prompter->info(QStringLiteral("There are no PROPERTY transactions for this portfolio"),
                                QStringLiteral("Property"));
        return;
    }
    app_.report.RepKey = QStringLiteral("Property");
    // DepMode is set for property as well as for deposits, with the same value; the key and the
    // window differ.
    app_.report.DepMode = QStringLiteral("R");
    app_.report.ByCode = false;
    openBlocked(Win::StatDt);
}

// Needs no portfolio and leaves the report state alone.
void ReportCommands::mnuRFmts_Click() { app_.shell->openWindow(Win::RFormat); }

} // namespace vemo
