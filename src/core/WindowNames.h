#pragma once
// The names of windows and shared procedures: the one place they are spelled. Windows are
// registered, opened, found and tested by these constants, never by a string of their own.
#include <QString>

namespace vemo::Win {

// ---- the shell
inline const QString Main = QStringLiteral("Main");
inline const QString Logo = QStringLiteral("Logo");
inline const QString Password = QStringLiteral("Password");
inline const QString Pref = QStringLiteral("Pref");
inline const QString PFPath = QStringLiteral("PFPath");
inline const QString DefFY = QStringLiteral("DefFY");
inline const QString AbtVemo = QStringLiteral("AbtVemo");
inline const QString RecSav = QStringLiteral("RecSav");
inline const QString TaskBox = QStringLiteral("TaskBox");

// ---- print services
inline const QString JUVPage = QStringLiteral("JUVPage");
inline const QString PFonts = QStringLiteral("PFonts");
inline const QString FontDialog = QStringLiteral("FontDialog");
inline const QString RFormat = QStringLiteral("RFormat");
inline const QString ReportForm = QStringLiteral("ReportForm");
inline const QString PrintVemo = QStringLiteral("PrintVemo");
inline const QString F1Size = QStringLiteral("F1Size");
inline const QString SaveExl = QStringLiteral("SaveExl");

// ---- the portfolio register
inline const QString PFSel = QStringLiteral("PFSel");
inline const QString PFCopy = QStringLiteral("PFCopy");
inline const QString PFFiles = QStringLiteral("PFFiles");
inline const QString SpLoss = QStringLiteral("SpLoss");
inline const QString DivHeads = QStringLiteral("DivHeads");

// ---- windows of the other subsystems, opened by the menus
inline const QString ASXList = QStringLiteral("ASXList");
inline const QString NewASX = QStringLiteral("NewASX");
inline const QString MasterUp = QStringLiteral("MasterUp");
inline const QString ReportGPS = QStringLiteral("ReportGPS");
inline const QString IndClassJUV = QStringLiteral("IndClassJUV");
inline const QString BankList = QStringLiteral("BankList");
inline const QString BankAC = QStringLiteral("BankAC");
inline const QString SRNO = QStringLiteral("SRNO");
inline const QString BrokerH = QStringLiteral("BrokerH");
inline const QString Broker3 = QStringLiteral("Broker3");
inline const QString Broker1 = QStringLiteral("Broker1");
inline const QString PFBak = QStringLiteral("PFBak");
inline const QString PFData = QStringLiteral("PFData");
inline const QString InstType = QStringLiteral("InstType");
inline const QString InstList = QStringLiteral("InstList");
// The sale mark-off window: a sale typed in PFData is written there.
inline const QString BuyList = QStringLiteral("BuyList");
inline const QString OptData = QStringLiteral("OptData");
// The option entry window holds this spelling in ActForm, not its window name.
inline const QString OptDataActForm = QStringLiteral("OPTData");
// The open contracts: picked from by a closing option entry, or marked as expired.
inline const QString OptBuys = QStringLiteral("OptBuys");
inline const QString OptTrans = QStringLiteral("OptTrans");
inline const QString TLType = QStringLiteral("TLType");
inline const QString TranCode = QStringLiteral("TranCode");
inline const QString THType = QStringLiteral("THType");
inline const QString DataList = QStringLiteral("DataList");
// The transaction lists' question after units change, and their print options.
inline const QString Recalc = QStringLiteral("Recalc");
inline const QString PTran = QStringLiteral("PTran");
inline const QString DataLstX = QStringLiteral("DataLstX");
// The history list holds this spelling in ActForm, not its window name.
inline const QString DatalstXActForm = QStringLiteral("DatalstX");
inline const QString Adjust = QStringLiteral("Adjust");
// The audit trail of the adjustments, opened by Adjust and by the transaction lists.
inline const QString AdjList = QStringLiteral("AdjList");
// "Portfolio Recalculation": current holdings or holdings as at the report's price date.
inline const QString OldPort = QStringLiteral("OldPort");
inline const QString FindInv = QStringLiteral("FindInv");
inline const QString Combine = QStringLiteral("combine");
inline const QString CodeChg = QStringLiteral("CodeChg");
inline const QString MVUpdat1 = QStringLiteral("MVUpdat1");
inline const QString MPrice = QStringLiteral("MPrice");
inline const QString MVSel = QStringLiteral("MVSel");
inline const QString StaticMV = QStringLiteral("StaticMV");
inline const QString MVMsg = QStringLiteral("MVMsg");
inline const QString OpenVemo = QStringLiteral("OpenVemo");
inline const QString SaveVemo = QStringLiteral("SaveVemo");
inline const QString GetDate = QStringLiteral("GetDate");
// The price sources: the text price file set-up, the service file choice and the service
// folders, the MetaStock folder set-up and the calendar of the MetaStock price date.
inline const QString MVText = QStringLiteral("MVText");
inline const QString MVOrvix = QStringLiteral("MVOrvix");
inline const QString OrxPath = QStringLiteral("OrxPath");
inline const QString SMPath = QStringLiteral("SMPath");
inline const QString SelectDate = QStringLiteral("SelectDate");
inline const QString IndexNos = QStringLiteral("IndexNos");
inline const QString IndexUp = QStringLiteral("IndexUp");
inline const QString COStatus = QStringLiteral("COStatus");
inline const QString Status = QStringLiteral("Status");
inline const QString FinYear = QStringLiteral("FinYear");
// The print options of the period-report window.
inline const QString PFStPnt = QStringLiteral("PFStPnt");
inline const QString StatDt = QStringLiteral("StatDt");
// The report-date dialog: no command opens it yet.
inline const QString RepDt = QStringLiteral("RepDt");
inline const QString Deposits = QStringLiteral("Deposits");
inline const QString Property = QStringLiteral("Property");

// ---- the builders of the position reports, one per report key ("CStatus", "OptStat",
// "Value", "ValueInd", "HowMuch", "TransRep", "GSTRep", "BankRep"): COStatus runs the builder
// of its key, and a Reports command stays disabled until that builder is registered
inline const QString ShowEQYStatus = QStringLiteral("ShowEQYStatus");
inline const QString ShowOptStatus = QStringLiteral("ShowOptStatus");
inline const QString ShowValue = QStringLiteral("ShowValue");
inline const QString ShowValueInd = QStringLiteral("ShowValueInd");
inline const QString ShowHowMuch = QStringLiteral("ShowHowMuch");
inline const QString ShowTrans = QStringLiteral("ShowTrans");
inline const QString ShowGSTReport = QStringLiteral("ShowGSTReport");
inline const QString ShowBanks = QStringLiteral("ShowBanks");
// The brokerage and index dialog the unrealised gains report asks before its first build.
inline const QString BkgInx = QStringLiteral("BkgInx");

// ---- the builders of the period-report window, one per report; a report whose builder is
// not registered stays disabled
inline const QString ShowCurrHold = QStringLiteral("ShowCurrHold");
inline const QString ShowPerform = QStringLiteral("ShowPerform");
inline const QString ShowClassicStatus = QStringLiteral("ShowClassicStatus");
inline const QString ShowRealCapGain = QStringLiteral("ShowRealCapGain");
inline const QString ShowPFIncome = QStringLiteral("ShowPFIncome");

// ---- shared procedures
inline const QString SortEquities = QStringLiteral("SortEquities");
inline const QString SortDividends = QStringLiteral("SortDividends");
inline const QString SortOptions = QStringLiteral("SortOptions");
inline const QString SortDeposits = QStringLiteral("SortDeposits");
inline const QString SortProperty = QStringLiteral("SortProperty");
inline const QString SortAsxCodes = QStringLiteral("SortAsxCodes");
inline const QString SortMiscCodes = QStringLiteral("SortMiscCodes");
inline const QString CheckPortfolioFiles = QStringLiteral("CheckPortfolioFiles");
// Run when a portfolio has been selected: deposit entries an earlier version posted the other
// way round are told and offered to be turned.
inline const QString CheckEarlierDeposits = QStringLiteral("CheckEarlierDeposits");
// Run by the bank window before it saves a ledger cleared to a balance forward: the deposit
// entries an earlier version posted there keep the account they were posted to.
inline const QString KeepEarlierDepositTies = QStringLiteral("KeepEarlierDepositTies");
// Run by the portfolio list before it deletes a portfolio's data files where one bank list
// serves every portfolio: the postings an earlier version made of its deposit entries are
// turned in the same change.
inline const QString TurnRemovedDeposits = QStringLiteral("TurnRemovedDeposits");
// Run by Duplicate before it copies a portfolio where one bank list serves every portfolio: the
// source's deposit entries an earlier version posted are asked about and turned first.
inline const QString TurnSourceDeposits = QStringLiteral("TurnSourceDeposits");
inline const QString ClearEndOfYear = QStringLiteral("ClearEndOfYear");
inline const QString BuildMsFileList = QStringLiteral("BuildMsFileList");
// The readers of the market-value update; a source stays disabled until its reader is
// registered.
inline const QString UpdatePricesFromFiles = QStringLiteral("UpdatePricesFromFiles");
inline const QString UpdateMvFromMetastock = QStringLiteral("UpdateMvFromMetastock");

} // namespace vemo::Win
