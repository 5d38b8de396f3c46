#pragma once
// The property grid: per property a heading row with its name, its transactions (in the
// report only purchases, sales and loans), in the report the subtotals of each group of
// expenses and of the rent, a "Totals " row with the net income and an empty row; then one
// "OVERALL TOTALS" row.
#include "ledgers/LedgerRows.h"
#include "portfolio/Records.h"

namespace vemo {

namespace ProCol {
constexpr int Item = 1, Code = 2, Date = 3, Type = 4, Details = 5, Purchase = 6, Sale = 7, Loan = 8,
              Expenses = 9, Gst = 10, Income = 11, Net = 12, Count = 12;
}

struct PropertySheetOptions {
    LedgerMode mode = LedgerMode::Report;
    LedgerPeriod period;
    bool skipDeleted = false;
    const ReportStyleState* look = nullptr;
    const QHash<QString, QString>* names = nullptr;
    LedgerSource source;  // "OVERALL TOTALS" is the total of its file; not read, it shows "not read"
};

// Twelve columns with their headings, blanks kept (a report has none over Item, Date and T).
void SetPropertyColumns(Sheet& s, LedgerMode mode);
// " PROPERTY REPORT" or " PROPERTY TRANSACTIONS", with a period followed by "   1/7/03 to 30/6/04".
QString PropertyCaption(LedgerMode mode, const LedgerPeriod& period);

// Rebuilds every row below the empty first row from `entries` (in file order, which the sort
// keeps by property and type). In the list each transaction row shows its entry's number in
// column 1 and carries the entry's index + 1 as its row tag; the report has no such rows.
// A group of expenses (or the rent) gets its subtotal row only when it took a record.
void LoadPropGrid(Sheet& s, const std::vector<LedgerEntry<ProRecord>>& entries,
                  const PropertySheetOptions& options);

} // namespace vemo
