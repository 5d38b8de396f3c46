#include "shell/MenuTree.h"

namespace vemo {
namespace {

MenuItemDef item(const char* name, const char* caption, const char* key = "", int help = 0,
                 QStringList needs = {})
{
    return MenuItemDef{QString::fromLatin1(name), QString::fromLatin1(caption),
                       QString::fromLatin1(key), help, std::move(needs), {}};
}

MenuItemDef sub(const char* name, const char* caption, QList<MenuItemDef> children, int help = 0)
{
    MenuItemDef m = item(name, caption, "", help);
    m.children = std::move(children);
    return m;
}

MenuItemDef sep() { return MenuItemDef{}; }

QList<MenuItemDef> buildTree()
{
    const QStringList sorts{"SortEquities", "SortDividends", "SortOptions", "SortDeposits",
                            "SortProperty"};
    return {
        sub("mnuFile", "&File", {
            sub("muOpen", "&Open", {
                item("mnuSelPort", "&Portfolio", "F2", 210, {"PFSel"}),
                sep(),
                item("mnuASX", "&ASX Codes List", "F3", 810, {"ASXList"}),
                item("mnuMiscCodes", "&Miscellaneous Codes List", "", 820, {"ASXList"}),
                item("mnuIndCls", "&Industry Classifications", "", 0, {"ReportGPS", "IndClassJUV"}),
                item("mnuBanklist", "&Bank Accounts List", "F4", 1200, {"BankList"}),
                item("mnuSRNLst", "&S.R.N List (current portfolio)", "", 832, {"SRNO"}),
                item("mnuHIN", "&H.I.N List", "", 830, {"BrokerH"}),
                item("mnuBrok", "Bro&ker Details", "", 840, {"Broker3"}),
            }),
            sep(),
            item("mnuDPaths", "&Folder Locations", "", 110, {"PFPath"}),
            sep(),
            item("mnuPage", "Pa&ge Setup", "", 140, {"JUVPage"}),
            item("mnuPrinter", "&Printer Setup"),
            sep(),
            item("mnuBU", "&Backup Portfolio Data", "", 900, {"PFBak"}),
            item("mnuRd", "&Restore Data From Backup", "", 0, {"PFBak"}),
            sep(),
            item("mnuExit", "&Exit"),
        }),
        sub("mnuEd", "&Transactions", {
            item("mnuUpdate", "&Enter Data (Equity, Deposit, Property) ", "F5", 310, {"PFData"}),
            item("mnPCOp", "Enter Data (Put and Call &Options) ", "", 370, {"OptData"}),
            sep(),
            item("mnuTransList", "&Transaction Lists", "F6", 390, {"TLType"}),
            sub("mnuTransSel", "&Selective Transactions (Equities)", {
                item("mnuTransCode", "by &Code", "", 390, {"TranCode"}),
                item("mnuTransBrok", "by &Broker", "", 390, {"DataLstX"}),
                item("mnuTransDate", "in &Date Order", "", 390, {"THType"}),
                item("mnuTransHist", "&History", "", 390, {"DataLstX"}),
            }, 390),
            sub("mnuSTPCO", "&Put-Call Options Transactions (Brief) ", {
                item("dlOCO", "Options in Code Order", "", 0, {"THType"}),
                item("mnuSTODO", "Options in Date  Order", "", 0, {"THType"}),
            }),
            sep(),
            item("mnuTransSort", "So&rt Transactions", "", 391, sorts),
            sep(),
            item("mnuAdj", "&Adjust for Bonus Issues, Splits, Cap. Returns", "", 395, {"Adjust"}),
            sep(),
            item("mnFindInv", "&Search Portfolios for a stock", "Ctrl+F", 0, {"FindInv"}),
        }),
        sub("mnuTools", "&Tools", {
            item("mnuCPF", "&Check Portfolios/add Industry Classifications", "", 0,
                 {"CheckPortfolioFiles"}),
            item("mnuCombine", "&Combine Portfolios", "", 230, {"combine"}),
            item("pmDupPF", "&Make Duplicate Portfolio", "", 250, {"PFCopy"}),
            sep(),
            item("mnuASXChgd", "&ASX Code Changed", "", 1008, {"CodeChg"}),
            sep(),
            item("mnuEOY", "End of &Year Clearance", "", 397, {"ClearEndOfYear"}),
            sep(),
            item("mnuFiles", "Display &File Names of Selected Portfolio", "", 0, {"PFFiles"}),
            sep(),
            item("mnuPref", "&Preferences", "", 0, {"Pref"}),
        }),
        sub("mnuMkVal", "&Market Values", {
            item("mnuNewMV", "&New Market Value File", "F7", 400, {"MVUpdat1"}),
            item("mnTMV", "&Edit Market Value File", "", 406, {"MPrice"}),
            item("mnRMV", "&Delete Market Value File", "", 407, {"MVSel"}),
            sep(),
            item("mnSMV", "Edit &Static Market Values List", "", 0, {"StaticMV"}),
            sep(),
            item("mnSMML", "Update VEMO/Metastock master list", "", 0, {"SMPath", "BuildMsFileList"}),
        }),
        sub("mnuCapGn", "&Capital Gains", {
            item("mnuIndNos", "Edit &Index Numbers ", "", 610, {"IndexNos"}),
            item("mnuAddIndex", "&Add Index Numbers To Transactions", "", 620, {"IndexUp"}),
        }),
        sub("mnuReports", "&Reports", {
            item("mnuCurrStat", "&Current Status Report", "", 700, {"COStatus"}),
            item("mnuOpStat", "&Options Status Report", "", 705, {"COStatus"}),
            sep(),
            item("mnuBnkAcBal", "&Bank Account Balances", "", 0, {"COStatus"}),
            item("mnuPFS", "Portfolio Status (Classic)", "", 0, {"FinYear", "Status"}),
            item("mnHld", "Portfolio &Holdings", "", 720, {"Status"}),
            item("mnuPFPeform", "Per&formance", "", 725, {"Status"}),
            item("mnuPortInc", "Portfolio &Income", "", 0, {"FinYear", "Status"}),
            item("mnuPFVal", "Portfolio &Valuation", "", 730, {"COStatus"}),
            item("mnuPFValInd", "Portfolio Value Summary (by &Industry)", "", 0, {"COStatus"}),
            item("mnuRealCG", "Realised &Capital Gains", "", 0, {"FinYear", "Status"}),
            item("mnuVIS", "&Unrealised Capital Gains", "", 735, {"COStatus"}),
            item("mnuTR", "&Transaction Report", "", 0, {"FinYear", "COStatus"}),
            item("csGSTRep", "&GST Paid Report", "", 0, {"FinYear", "COStatus"}),
            item("mnuReval", "&Revaluation", "", 740, {"Status"}),
            sep(),
            item("mnuIBDep", "&Interest Bearing Deposits", "", 770, {"FinYear", "Deposits"}),
            item("mnuProp", "Proper&ty", "", 775, {"StatDt", "Property"}),
            sep(),
            item("mnuRFmts", "&Edit Report Formats", "", 0, {"RFormat"}),
        }),
        sub("mnuComms", "&Communications", {
            item("mnuOrx", "&VEMO Data Download", "", 500),
            item("msSnap", "&Snapshot", "", 710),
        }),
        sub("mnuHlp", "&Help", {
            item("mnuHplCon", "Help Contents", "F1"),
            sep(),
            item("mnuAVemo", "About VEMO", "", 0, {"AbtVemo"}),
        }),
    };
}

void collect(const QList<MenuItemDef>& items, QList<const MenuItemDef*>& out)
{
    for (const auto& m : items) {
        if (m.isSeparator())
            continue;
        if (m.isSubmenu())
            collect(m.children, out);
        else
            out << &m;
    }
}

const MenuItemDef* findIn(const QList<MenuItemDef>& items, const QString& name)
{
    for (const auto& m : items) {
        if (m.name == name)
            return &m;
        if (const auto* f = findIn(m.children, name))
            return f;
    }
    return nullptr;
}

} // namespace

const QList<MenuItemDef>& mainMenuTree()
{
    static const QList<MenuItemDef> tree = buildTree();
    return tree;
}

const QStringList& blockedTopMenus()
{
    static const QStringList names{"mnuFile", "mnuEd", "mnuTools", "mnuMkVal",
                                   "mnuCapGn", "mnuReports", "mnuComms"};
    return names;
}

QList<const MenuItemDef*> allMenuCommands()
{
    QList<const MenuItemDef*> out;
    for (const auto& top : mainMenuTree())
        collect(top.children, out);
    return out;
}

const MenuItemDef* findMenuItem(const QString& name)
{
    return findIn(mainMenuTree(), name);
}

} // namespace vemo
