#pragma once
// The dividend list: the dividends of a portfolio in the dividend grid, one row per record
// in the order given, with the amount received, a " Total:" row after each run of one code
// and "TOTALS" over every code (not in a one-code list).
#include "lists/TransListRows.h"
#include <array>
#include <functional>
#include <vector>

namespace vemo {

// Franked + unfranked - withholding tax + each extended amount that counts.
Money AmountReceived(const DivRecord& d, const ListLook& look);
// The amounts of the grid's columns Received .. Ext1 + 5, in column order.
inline constexpr int DividendAmountCount = 11;
std::array<Money, DividendAmountCount> DividendAmounts(const DivRecord& d, const ListLook& look);
// The extended amount k (0..5) of a dividend.
Money ExtAmount(const DivRecord& d, int k);
void SetExtAmount(DivRecord& d, int k, Money m);

// Fills the dividend grid `s` below its heading row with the records of `items` that
// `scope` admits, in their order; the row of items[i] carries the tag i + 1. Returns the
// number of dividend rows written. The totals rows are the totals of `source`.
qint64 ListDivs(Sheet& s, const std::vector<DivItem>& items, const ListScope& scope,
                const ListLook& look, const std::function<void(qint64)>& progress = {},
                const ListSource& source = {});

} // namespace vemo
