#pragma once
// The printouts of the transaction history list: the history printed with the program's own
// page layout from the window's trading and dividend sheets, and the grid print of both
// sheets ("P&rint Special"), each headed by the order of the list.
#include "lists/TransListPrint.h"
#include "print/SheetPrinter.h"
#include <QString>
#include <vector>

namespace vemo {

// What a history list was built with; its titles go by these, not by a later TranListKey.
struct HistoryListBuilt {
    QString listKey;             // "History", "ByBroker" or "DateSeq"
    bool AllTrans = true;
    QString RangeFrom, RangeTo;  // yyyymmdd, read for "DateSeq" when AllTrans is false
};

// "TRANSACTION HISTORY - Code/Date " ("History"), "TRANSACTIONS - By Broker" ("ByBroker"),
// "TRANSACTIONS - Date Sequence" ("DateSeq"); empty for any other key.
QString HistoryPrintTitle(const QString& listKey);

// How the history prints its two grids (PrintGridListing).
GridListingLayout HistoryListingLayout(const HistoryListBuilt& list);

// One copy of the printed history, a print job of its own: the trading section (unless
// PrnTrades is false), then the dividends from a page of their own (unless PrnDivs is
// false), page numbers running on; bold italic total rows, a bold heading with the security
// name from ASXCodes.lst (read once) wherever the code changes, and "Vemo Investor Software"
// under each section. Refuses with the font message when printer font 2 was never chosen; a
// printer or file failure is reported with the file-error messages.
ListingResult PrintTransactionReport(App& app, const Sheet& trading, const Sheet& dividends,
                                     const HistoryListBuilt& list, bool PrnTrades, bool PrnDivs,
                                     const NewPrintJob& newJob);

// The period of a list limited to one, "(1/7/03 to 30/6/04)"; empty otherwise.
QString HistoryPeriodText(const HistoryListBuilt& list);
// The page heading of one sheet in the grid print, as literal text: the portfolio name, two
// blanks, "EQUITIES" or "DIVIDENDS", " - " and the list's order, then the period after a
// blank when the list was limited to one ("Family  DIVIDENDS - Date Sequence (1/7/03 to 30/6/04)").
QString HistorySpecialHeader(const HistoryListBuilt& list, const QString& PFName, bool dividends);
// The grid print of both sheets, trading first: printer font 2, the heading bold, underlined
// and centred, landscape unless RepOrient is 1 (portrait).
std::vector<SheetPrintPart> HistorySpecialParts(const App& app, const Sheet& trading, const Sheet& dividends,
                                                const HistoryListBuilt& list);

} // namespace vemo
