#pragma once
// The two sheets of the transaction history list: the trading sheet (26 columns) with a
// subtotal per code ("History") or a heading and subtotal per broker ("ByBroker"), or the
// trades of a period ("DateSeq"), then "TOTALS"; and the dividend sheet (16 columns) with a
// total per code ("History") and "TOTALS". Read-only: every cell is display text (numbers
// kept beside it), a total row has an empty Item cell and an empty Code cell, which the
// printout goes by.
#include "lists/TransListRows.h"
#include "reflists/Brokers.h"
#include "core/Prompter.h"
#include <array>
#include <functional>
#include <vector>

namespace vemo {

enum class HistoryKey { History, ByBroker, DateSeq, Other };
HistoryKey HistoryKeyOf(const QString& tranListKey);

// The holder number and broker name of each holder-number row 1..6 of a portfolio, looked up
// once: the row's H.I.N., and the company of the first broker of brokers.dat whose code is
// the row's broker code (trimmed, either case), or "No Broker Details".
struct HistoryBrokers {
    std::array<QString, HinRowCount> hin;
    std::array<QString, HinRowCount> name;
    QString unmatchedName;  // the name for a broker number no row holds
    // The heading of a trade's broker field: the holder number and the broker name.
    std::pair<QString, QString> headingOf(const QString& brokerField) const;
};
inline const QString NoBrokerDetails = QStringLiteral("No Broker Details");
// Reads HIN<n>.dat (`hinPath`) and brokers.dat (program folder `sysPath`). A file that cannot
// be read (a line of too few fields) gives its error, naming it, and counts as empty; what the
// other file holds is still used.
FileError ReadHistoryBrokers(const QString& hinPath, const QString& sysPath, HistoryBrokers& out);

// What the loaders go by, and the messages they give once per opening of the window.
struct HistoryContext {
    HistoryKey key = HistoryKey::History;
    bool AllTrans = true;
    QString RangeFrom, RangeTo;  // yyyymmdd, "DateSeq" with AllTrans false
    QString PFName;
    QString eqyPath, divPath;  // the files read, named where they are left out
    ListLook look;  // rowFont = printer font 2; totalRowHeight = the emphasised row height
    HistoryBrokers brokers;  // "ByBroker"
    Prompter* prompter = nullptr;
    std::function<void(qint64 done, qint64 count)> progress;
    bool noTradingDataShown = false;
    bool noDividendDataShown = false;
};

// The heading rows, as the window sets the sheets up: 26 trading headings; the ten dividend
// headings and the six extended headings in columns 11 to 16.
void SetUpHistoryTradingSheet(Sheet& s, const ListLook& look);
void SetUpHistoryDividendSheet(Sheet& s, const ListLook& look, const QString (&extHeadings)[6]);

// The emphasised row height: the plain height x 1.5, a half to the even neighbour.
int EmphasisedRowHeight(int plainHeight);

// Fills the trading sheet from the trades in the key's order (the "Item" of a row is its place
// in `trades`, from 1); records marked "X" are left out. An empty list says "No trading data
// for " and the portfolio name once. A sum beyond the range of money shows "Overflow" and is
// reported once.
void LoadTradingSheet(Sheet& s, const std::vector<EqyRecord>& trades, HistoryContext& ctx);

// Fills the dividend sheet from the dividends in file order ("History", "ByBroker") or date
// order ("DateSeq"); the "Item" is the place in `divs`, from 1; records marked "X" are left
// out. Its messages as the trading sheet's, with "No Dividend data for ".
void LoadDividendSheet(Sheet& s, const std::vector<DivRecord>& divs, HistoryContext& ctx);

} // namespace vemo
