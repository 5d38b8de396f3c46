#pragma once
// Put and call options in the year-end clearance, on the records of a file held in memory;
// the caller reads the file and writes the result in one rewrite.
//
// Closing transactions of the period (every one with all transactions) leave the file. An
// opening contract leaves it only with all its closings, and when no contract of it is open;
// while a closing stays, its opening contract stays, restated to its open contracts plus the
// contracts of the closings that stay. A bought contract of the period with nothing open and
// no closing left goes too. Kept opening contracts of one code and date are numbered 1, 2, ...
// Other kinds ("oX", "OX") stay as they are.
#include "yearend/ClearancePeriod.h"
#include "portfolio/Records.h"
#include <optional>
#include <vector>

namespace vemo {

// The opening kind a closing kind closes: "CB", "PB", "WC", "WP"; "WX" closes "WC" or "WP".
bool IsOpeningKind(QByteArrayView kind);
bool IsClosingKind(QByteArrayView kind);
bool Closes(QByteArrayView closingKind, QByteArrayView openingKind);

// An opening record restated to `contracts` contracts at its average contract cost: its
// share of the charges, GST, units and cost per unit, no closing figures, number 1. False when
// a figure does not fit.
bool RestateOpenContract(OptRecord& r, Money contracts);

// Clears, renumbers, sorts and packs `records`. Returns the number of records that left them,
// or nullopt when a figure does not fit its field.
std::optional<qint64> ClearOptionRecords(std::vector<OptRecord>& records, const ClearancePeriod& period);

} // namespace vemo
