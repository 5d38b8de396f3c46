#pragma once
// The share trades and dividends of the year-end clearance, on the records of a file held in
// memory; the caller reads the file and writes the result in one rewrite.
//
// A sale of the period leaves the file; so does its parcel ("B" or "1", found by code, parcel
// date and sequence number) together with its later instalments, once no sale of that parcel
// is left. A parcel that stays is restated as a purchase of its holding plus the units of the
// sales that stay with it, so those sales keep their link. With all transactions every sale
// goes and every parcel is judged by its holding. Kept parcels of one code and date are then
// numbered 1, 2, ... and their sales and instalments follow them.
#include "yearend/ClearancePeriod.h"
#include "portfolio/Records.h"
#include <optional>
#include <vector>

namespace vemo {

// Clears, renumbers, sorts and packs `records`. Returns the number of records that left them,
// or nullopt when a figure does not fit its field (then `records` must not be written).
std::optional<qint64> ClearEquityRecords(std::vector<EqyRecord>& records, const ClearancePeriod& period);

// The dividends of the period leave the records (every one with all transactions); the rest
// are sorted and packed. Returns the number that left.
qint64 ClearDividendRecords(std::vector<DivRecord>& records, const ClearancePeriod& period);

// A kept parcel as a purchase of `units` at its own date and average unit cost: its share of
// the charges and of the GST, and no sale data. A later instalment ("2" to "9") likewise for the units of its
// parcel, with no holding of its own. False when a figure does not fit.
bool RestateParcel(EqyRecord& r, Money units);

} // namespace vemo
