#pragma once
// The trading list: the share trades of a portfolio in the trading grid, one row per record
// in the order given, a " Total:" row after each run of one code, "TOTALS" over every code
// (not in a one-code list) and the closing "Total BUYS" and "Total SELLS" rows.
#include "lists/TransListRows.h"
#include <functional>
#include <vector>

namespace vemo {

// Kinds of trade by their type: "B" and "1".."9" buy, "S" sale, "M" adjustment memo.
enum class TradeKind { Buy, Sale, Memo, Other };
TradeKind TradeKindOf(const QString& tranType);

// Fills the trading grid `s` below its heading row (which SetUpTradingHeadings wrote) with
// the records of `items` that `scope` admits, in their order. The row of items[i] carries
// the tag i + 1. `progress` is told how many records were gone through, now and then.
// Returns the number of rows of records written. The totals rows are the totals of `source`.
qint64 ListTrading(Sheet& s, const std::vector<TradeItem>& items, const ListScope& scope,
                   const ListLook& look, const std::function<void(qint64)>& progress = {},
                   const ListSource& source = {});

// The cells and colours of one trade row as the list shows a record.
void ShowTradeRow(Sheet& s, int row, const TradeItem& item, const ListLook& look);

// The cells Units .. Gain of a trade row: units, prices and amounts always, the index and
// buy columns only when they hold a value.
void ShowTradeFigures(Sheet& s, int row, const EqyRecord& e, const ListLook& look);

// Hides or shows the index columns as the list leaves them after a listing.
void ApplyIndexColumns(Sheet& s, bool hideIndexCols);

// An amount rounded to the cents its two-decimal text shows.
Money Cents(Money m);

} // namespace vemo
