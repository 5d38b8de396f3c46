#pragma once
// Parcel numbers of share records brought together from several groups: the portfolios being
// combined, or the records of a new code and those changed to it. Within one group a parcel
// is its code, its date (TranDate of a buy "B" or first instalment "1", BuyDate of a sale "S"
// or later instalment "2".."9") and its SeqNo; the same three in two groups are two parcels.
#include "portfolio/Records.h"
#include "core/FileIO.h"
#include <vector>

namespace vemo {

// Numbers the parcels of each code and date from 1, in the order of their group, then of
// their old number, so that no two groups share a number; every sale and later instalment
// takes its parcel's new number. Other records ("M") keep theirs. `groups[i]` is the group of
// records[i]. Returns false, changing nothing, when a code and date would have more parcels
// than a SeqNo can number.
bool RenumberParcels(std::vector<EqyRecord>& records, const std::vector<int>& groups);

// The error of a share file `path` whose parcels RenumberParcels could not number.
FileError TooManyParcels(const QString& path);

} // namespace vemo
