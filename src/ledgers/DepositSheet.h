#pragma once
// The deposits grid: one group of rows per deposit code (its heading with the code's name,
// in a report of a period a "Brought Forward" row, the transactions, a "Totals " row and a
// blank row), then one "OVERALL" row. Amounts are copied from the records; the derived ones,
// a record's total income and the balance a total's text shows, follow the deposit rules of
// the records (DepositIncome, DepositHeldChange), and a report's Deposit column is the money
// placed (DepositPlaced).
#include "ledgers/LedgerRows.h"
#include "portfolio/Records.h"

namespace vemo {

// The twelve columns.
namespace DepCol {
constexpr int Item = 1, Code = 2, Date = 3, Type = 4, Details = 5, Deposit = 6, Interest = 7,
              Expenses = 8, Gst = 9, Income = 10, Rate = 11, Period = 12, Count = 12;
}

struct DepositSheetOptions {
    LedgerMode mode = LedgerMode::Report;
    LedgerPeriod period;
    bool skipDeleted = false;                         // records marked "X" are left out
    const ReportStyleState* look = nullptr;           // the row fonts; required
    const QHash<QString, QString>* names = nullptr;   // code names for the heading rows
    LedgerSource source;  // "OVERALL" is the total of its file; not read, it shows "not read"
};

// The rate in the amount format ("5.25 "), empty for 0; the period in months ("6"), empty for 0.
QString DepositRateText(float rate);
QString DepositPeriodText(std::int16_t months);

// Twelve columns with the headings of the mode (a report has none over Item, T, Int.Rate and
// Period).
void SetDepositColumns(Sheet& s, LedgerMode mode);
// " INTEREST BEARING DEPOSIT REPORT", or with a period " Interest Bearing Deposit Report  1/7/03
// to 30/6/04"; the list likewise with "TRANSACTIONS".
QString DepositCaption(LedgerMode mode, const LedgerPeriod& period);

// Rebuilds every row below the empty first row from `entries` (in file order). Each
// transaction row shows its entry's number in column 1 and carries the entry's index + 1 as
// its row tag; no other row has a row tag. A report of a period leaves out records dated after
// its end and sums those before its start into each code's "Brought Forward" row.
void LoadDepositSheet(Sheet& s, const std::vector<LedgerEntry<DepRecord>>& entries,
                      const DepositSheetOptions& options);

} // namespace vemo
