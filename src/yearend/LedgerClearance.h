#pragma once
// Deposits and property in the year-end clearance, on the records of a file held in memory;
// the caller reads the file and writes the result in one rewrite.
#include "yearend/ClearancePeriod.h"
#include "portfolio/Records.h"
#include <optional>
#include <vector>

namespace vemo {

// Every deposit record of the period leaves; each code whose records there leave anything but
// 0 in the deposit (DepositHeldChange) gets one "C" "B/Fwd" record of that net, not posted,
// with the last rate and term of the period that are not 0, dated `periodEnd` (yyyymmdd) or,
// with all transactions, at the code's last date cleared. Entries posted to an account by an
// earlier version's rule and not turned are carried in a "B/Fwd" record of their own per
// account, which says so. The records are sorted and packed. Returns the number of records
// that left, or nullopt when a balance does not fit.
std::optional<qint64> ClearDepositRecords(std::vector<DepRecord>& records, const ClearancePeriod& period,
                                          const QString& periodEnd);

// Every purchase, disposal, expense and rent record leaves; each property still held (bought
// and not disposed of) gets one "A" "B/Fwd" purchase of its purchases plus its expenses, with
// its loans, dated at its last purchase. Rent is income, not cost, and is not carried. Records
// of other types stay. Sorted and packed; returns the number that left, or nullopt when a
// total does not fit.
std::optional<qint64> ClearPropertyRecords(std::vector<ProRecord>& records);

} // namespace vemo
