/*
 * Builds the main window's menu as one constant tree of MenuItemDef values and answers lookups on
 * it. The helpers item, sub and sep make the nodes, buildTree nests them, and mainMenuTree holds
 * the single copy, built at its first call. allMenuCommands and findMenuItem walk that copy and
 * hand out pointers into it, which stay valid because the tree is not changed after it is built. A
 * node's kind is not stored: an empty name marks a separator and a non-empty child list a submenu,
 * so new entries must keep to that.
 */
#include "shell/MenuTree.h"
#include "core/WindowNames.h"

namespace vemo {
namespace {

// Makes a command node. The texts are read as Latin-1, so a caption with a character outside that
// set would come out wrong. The defaults stand for no shortcut, no help number and no needed
// windows, as for mnuExit.
MenuItemDef item(const char* name, const char* caption, const char* key = "", int help = 0,
                 QStringList needs = {})
{
    // The values follow the field order of MenuItemDef, so a field moved there must be moved here
    // too. The last pair of braces leaves children empty, which is what makes the node a command.
    return MenuItemDef{QString::fromLatin1(name), QString::fromLatin1(caption),
                       QString::fromLatin1(key), help, std::move(needs), {}};
}

// Makes a submenu from a command node by giving it children. With an empty list isSubmenu would be
// false and collect would count the node as a command. The help number comes last, so in the tree
// it stands after the closing brace of the children, as 390 does for mnuTransSel.
MenuItemDef sub(const char* name, const char* caption, QList<MenuItemDef> children, int help = 0)
{
    MenuItemDef m = item(name, caption, "", help);
    m.children = std::move(children);
    return m;
}

// A default node has an empty name, and that alone is the mark of a separator.
MenuItemDef sep() { return MenuItemDef{}; }

// Display order is the order written here, and allMenuCommands gives the commands in the same
// order. Names serve as lookup keys for findMenuItem and blockedTopMenus, so a new entry needs a
// name of its own.
QList<MenuItemDef> buildTree()
{
    // One command, mnuTransSort, needs all five sort windows; the list is named here to keep its
    // entry short.
    const QStringList sorts{Win::SortEquities, Win::SortDividends, Win::SortOptions, Win::SortDeposits, Win::SortProperty};
    return {
        sub("mnuFile", "&File", {
            sub("muOpen", "&Open", {
                item("mnuSelPort", "&Portfolio", "F2", 210, {Win::PFSel}),
                sep(),
                item("mnuASX", "&ASX Codes List", "F3", 810, {Win::ASXList}),
                item("mnuMiscCodes", "&Miscellaneous Codes List", "", 820, {Win::ASXList}),
                item("mnuIndCls", "&Industry Classifications", "", 0, {Win::ReportGPS, Win::IndClassJUV}),
                item("mnuBanklist", "&Bank Accounts List", "F4", 1200, {Win::BankList}),
                item("mnuSRNLst", "&S.R.N List (current portfolio)", "", 832, {Win::SRNO}),
                item("mnuHIN", "&H.I.N List", "", 830, {Win::BrokerH}),
                item("mnuBrok", "Bro&ker Details", "", 840, {Win::Broker3}),
            }),
            sep(),
            item("mnuDPaths", "&Folder Locations", "", 110, {Win::PFPath}),
            sep(),
            item("mnuPage", "Pa&ge Setup", "", 140, {Win::JUVPage}),
            item("mnuPrinter", "&Printer Setup"),
            sep(),
            item("mnuBU", "&Backup Portfolio Data", "", 900, {Win::PFBak}),
            item("mnuRd", "&Restore Data From Backup", "", 0, {Win::PFBak}),
            sep(),
            item("mnuExit", "&Exit"),
        }),
        sub("mnuEd", "&Transactions", {
            item("mnuUpdate", "&Enter Data (Equity, Deposit, Property) ", "F5", 310, {Win::PFData}),
            item("mnPCOp", "Enter Data (Put and Call &Options) ", "", 370, {Win::OptData}),
            sep(),
            item("mnuTransList", "&Transaction Lists", "F6", 390, {Win::TLType}),
            sub("mnuTransSel", "&Selective Transactions (Equities)", {
                item("mnuTransCode", "by &Code", "", 390, {Win::TranCode}),
                item("mnuTransBrok", "by &Broker", "", 390, {Win::DataLstX}),
                item("mnuTransDate", "in &Date Order", "", 390, {Win::THType, Win::DataLstX}),
                item("mnuTransHist", "&History", "", 390, {Win::DataLstX}),
            }, 390),
            sub("mnuSTPCO", "&Put-Call Options Transactions (Brief) ", {
                item("dlOCO", "Options in Code Order", "", 0, {Win::THType, Win::OptTrans}),
                item("mnuSTODO", "Options in Date  Order", "", 0, {Win::THType, Win::OptTrans}),
            }),
            sep(),
            item("mnuTransSort", "So&rt Transactions", "", 391, sorts),
            sep(),
            item("mnuAdj", "&Adjust for Bonus Issues, Splits, Cap. Returns", "", 395, {Win::Adjust}),
            sep(),
            item("mnFindInv", "&Search Portfolios for a stock", "Ctrl+F", 0, {Win::FindInv}),
        }),
        sub("mnuTools", "&Tools", {
            item("mnuCPF", "&Check Portfolios/add Industry Classifications", "", 0,
                 {Win::CheckPortfolioFiles}),
            item("mnuCombine", "&Combine Portfolios", "", 230, {Win::Combine}),
            item("pmDupPF", "&Make Duplicate Portfolio", "", 250, {Win::PFCopy}),
            sep(),
            item("mnuASXChgd", "&ASX Code Changed", "", 1008, {Win::CodeChg}),
            sep(),
            item("mnuEOY", "End of &Year Clearance", "", 397, {Win::ClearEndOfYear, Win::StatDt}),
            sep(),
            item("mnuFiles", "Display &File Names of Selected Portfolio", "", 0, {Win::PFFiles}),
            sep(),
            item("mnuPref", "&Preferences", "", 0, {Win::Pref}),
        }),
        sub("mnuMkVal", "&Market Values", {
            item("mnuNewMV", "&New Market Value File", "F7", 400, {Win::MVUpdat1}),
            item("mnTMV", "&Edit Market Value File", "", 406, {Win::MPrice}),
            item("mnRMV", "&Delete Market Value File", "", 407, {Win::MVSel}),
            sep(),
            item("mnSMV", "Edit &Static Market Values List", "", 0, {Win::StaticMV}),
            sep(),
            item("mnSMML", "Update VEMO/Metastock master list", "", 0, {Win::SMPath, Win::BuildMsFileList}),
        }),
        sub("mnuCapGn", "&Capital Gains", {
            item("mnuIndNos", "Edit &Index Numbers ", "", 610, {Win::IndexNos}),
            item("mnuAddIndex", "&Add Index Numbers To Transactions", "", 620, {Win::IndexUp}),
        }),
        sub("mnuReports", "&Reports", {
            item("mnuCurrStat", "&Current Status Report", "", 700, {Win::COStatus, Win::ShowEQYStatus}),
            item("mnuOpStat", "&Options Status Report", "", 705, {Win::COStatus, Win::ShowOptStatus}),
            sep(),
            item("mnuBnkAcBal", "&Bank Account Balances", "", 0, {Win::COStatus, Win::ShowBanks}),
            item("mnuPFS", "Portfolio Status (Classic)", "", 0, {Win::FinYear, Win::Status, Win::ShowClassicStatus}),
            item("mnHld", "Portfolio &Holdings", "", 720, {Win::Status, Win::ShowCurrHold}),
            item("mnuPFPeform", "Per&formance", "", 725, {Win::Status, Win::ShowPerform}),
            item("mnuPortInc", "Portfolio &Income", "", 0, {Win::FinYear, Win::Status, Win::ShowPFIncome}),
            item("mnuPFVal", "Portfolio &Valuation", "", 730, {Win::COStatus, Win::ShowValue}),
            item("mnuPFValInd", "Portfolio Value Summary (by &Industry)", "", 0, {Win::COStatus, Win::ShowValueInd}),
            item("mnuRealCG", "Realised &Capital Gains", "", 0, {Win::FinYear, Win::Status, Win::ShowRealCapGain}),
            item("mnuVIS", "&Unrealised Capital Gains", "", 735, {Win::COStatus, Win::ShowHowMuch}),
            item("mnuTR", "&Transaction Report", "", 0, {Win::FinYear, Win::COStatus, Win::ShowTrans}),
            item("csGSTRep", "&GST Paid Report", "", 0, {Win::FinYear, Win::COStatus, Win::ShowGSTReport}),
            item("mnuReval", "&Revaluation", "", 740, {Win::Status, Win::ShowCurrHold}),
            sep(),
            item("mnuIBDep", "&Interest Bearing Deposits", "", 770, {Win::FinYear, Win::Deposits}),
            item("mnuProp", "Proper&ty", "", 775, {Win::StatDt, Win::Property}),
            sep(),
            item("mnuRFmts", "&Edit Report Formats", "", 0, {Win::RFormat}),
        }),
        sub("mnuComms", "&Communications", {
            item("mnuOrx", "&VEMO Data Download", "", 500),
            item("msSnap", "&Snapshot", "", 710),
        }),
        sub("mnuHlp", "&Help", {
            item("mnuHplCon", "Help Contents", "F1"),
            sep(),
            item("mnuAVemo", "About VEMO", "", 0, {Win::AbtVemo}),
        }),
    };
}

// Appends the commands below `items` to `out` in display order, going into a submenu where it
// stands. Under mnuFile the commands inside muOpen, from mnuSelPort to mnuBrok, therefore come
// before mnuDPaths.
void collect(const QList<MenuItemDef>& items, QList<const MenuItemDef*>& out)
{
    // The loop variable must stay a reference: `out` receives its address, and the address of a
    // copy would dangle after the pass.
    for (const auto& m : items) {
        if (m.isSeparator())
            continue;
        // A submenu is replaced by its contents and is not itself added.
        if (m.isSubmenu())
            collect(m.children, out);
        else
            out << &m;
    }
}

// Searches depth first, testing a node before its children, and returns the first exact,
// case-sensitive match. Unlike collect it also finds submenus, so "muOpen" gives the submenu node.
const MenuItemDef* findIn(const QList<MenuItemDef>& items, const QString& name)
{
    for (const auto& m : items) {
        // Separators are not skipped, so an empty name matches the first separator reached, the
        // one after mnuSelPort.
        if (m.name == name)
            return &m;
        // Commands and separators have no children, so the call on them returns null at once and
        // the loop goes on to the next sibling.
        if (const auto* f = findIn(m.children, name))
            return f;
    }
    return nullptr;
}

} // namespace

const QList<MenuItemDef>& mainMenuTree()
{
    // A local static is built once, at the first call, and lives until the program ends. The
    // pointers given out by the lookups depend on this.
    static const QList<MenuItemDef> tree = buildTree();
    return tree;
}

const QStringList& blockedTopMenus()
{
    // These must equal the names of the top nodes in buildTree; a top menu renamed there has to be
    // renamed here as well. mnuHlp is the one left out.
    static const QStringList names{"mnuFile", "mnuEd", "mnuTools", "mnuMkVal",
                                   "mnuCapGn", "mnuReports", "mnuComms"};
    return names;
}

QList<const MenuItemDef*> allMenuCommands()
{
    QList<const MenuItemDef*> out;
    // Starting from the children keeps a top menu from being taken for a command, even if its
    // child list were empty. The list is made anew at each call, but the pointers in it are the
    // same.
    for (const auto& top : mainMenuTree())
        collect(top.children, out);
    return out;
}

const MenuItemDef* findMenuItem(const QString& name)
{
    // Null means that no node has this name, so the result must be tested before use.
    return findIn(mainMenuTree(), name);
}

} // namespace vemo
