#pragma once
// Equity adjustments: a bonus issue, share split, call or capital return applied to chosen
// purchase parcels of one security. The holdings of a code as the adjustment window lists
// them, the units each parcel will hold (NEW), the totals of the marked rows, and the
// adjustment itself: parcels rewritten, part-sold parcels split into their sold and their
// remaining part, instalment parcels adjusted record by record, one memo record added, the
// file sorted, and a block of the audit trail DORI<n>.ADJ written.
#include "portfolio/Records.h"
#include "core/FileIO.h"
#include "core/Money.h"
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vemo {

class Sheet;
struct CurrentPortfolio;

// The kinds by the index of their button.
namespace AdjKinds {
constexpr int BonusIssue = 0;
constexpr int ShareSplit = 2;
constexpr int Call = 3;
constexpr int CapitalReturn = 4;
} // namespace AdjKinds

// "BONUS ISSUE", "SHARE SPLIT", "CALL" or "CAPITAL RETURN"; "" for any other index.
QString AdjKindName(int kindIndex);
bool IsRatioKind(int kindIndex);  // bonus issue or share split

// The audit trail of the current portfolio, without folder: DORI<n>.ADJ.
QString AdjustmentLogName(const CurrentPortfolio& pf);

// ---- The holdings grid ----------------------------------------------------------------

// Columns of the holdings grid; row 1 holds the headings, the parcels follow, then TOTAL.
namespace HoldCol {
constexpr int Select = 1, Date = 2, New = 3, Holding = 4, OrigBuy = 5, UnitPrice = 6, Costs = 7,
              TotalCost = 8, Index = 9, RecNo = 10, Instalment = 11;
constexpr int Count = 11;
} // namespace HoldCol

// A parcel as listed, by which it is found again before it is changed.
struct ListedParcel {
    qint64 recNo = 0;           // record number in the equity file, from 1
    QString code;               // trimmed, upper case
    QString tranDate;           // yyyymmdd
    std::int16_t seqNo = 0;
    Money holding;
    bool operator==(const ListedParcel&) const = default;
};

struct HoldingsListing {
    std::vector<ListedParcel> parcels;  // in grid order, from row 2
    int totalRow = 0;                   // the TOTAL row
    bool hasInstalments = false;        // a first-instalment parcel is listed
};

// Lists in `grid` (rows from 2 replaced) every purchase parcel ("B" or "1") of `code` that
// still holds units, in file order, then the TOTAL row. A first-instalment parcel shows the
// cost of its units held with its later instalments paid on them. `priceFmt2` is the
// Costs pattern.
HoldingsListing ListHoldings(Sheet& grid, const std::vector<EqyRecord>& records, const QString& code,
                             const QString& priceFmt2);
// The headings of row 1, with the grid's eleven columns.
void SetUpHoldingsGrid(Sheet& grid);

// ---- NEW values and the totals of the marked rows -----------------------------------------

// NEW of a parcel marked by a click: a bonus issue rounded down, a share split unrounded;
// nothing for a call or a capital return, or while a ratio side is 0.
std::optional<Money> NewUnitsOnClick(int kindIndex, Money holding, Money ratioNew, Money ratioHeld);
// NEW of a parcel marked by "Select All": the same, taken to the nearest whole unit (a
// fraction above 0.49999 rounds up).
std::optional<Money> NewUnitsSelectAll(int kindIndex, Money holding, Money ratioNew, Money ratioHeld);

// 1 when the remainder of the units over the right side of the ratio is at least half of
// that side, else 0; 0 when the side rounds to 0.
int EntitlementRoundsUp(Money units, Money ratioHeld);

// What UpdateSelectionTotals shows for the marked rows ("YES" in SELECT) of the grid.
struct SelectionTotals {
    Money unitsSelected;      // their Holding
    Money costSelected;       // their Total Cost
    QString unitsLabel;       // Label11
    QString newLabel;         // Label12
    QString costLabel;        // Label16
    QString totalSelect;      // the TOTAL row's SELECT cell, when not empty
    QString totalNew;         // the TOTAL row's NEW cell, when not empty
};
// nullopt when the grid has no more than two rows.
std::optional<SelectionTotals> ComputeSelectionTotals(const Sheet& grid, int kindIndex, Money ratioNew,
                                                      Money ratioHeld);

// ---- The adjustment ----------------------------------------------------------------------

struct AdjustmentTerms {
    QString code;          // AdjCode, trimmed, upper case
    QString date;          // AdjDate as shown, d/m/yy
    QString name;          // the security's name as shown
    int kindIndex = AdjKinds::BonusIssue;
    Money ratioNew, ratioHeld;
    Money amount;          // call per share, or the capital returned in all
    Money unitsSelected;   // units of the marked parcels
    QString priceFmt2 = QStringLiteral("#######.00##");
    QString priceFmt4 = QStringLiteral("########.00###");
};

struct MarkedHolding {
    ListedParcel parcel;
    Money newUnits;  // NEW
};

// The description line of a block and the lines of one record, as the audit trail holds them.
QString AdjustmentDescription(const AdjustmentTerms& terms);
// A value too wide for its room starts a new line at its column, so one record may take
// more than one line.
QStringList AdjustmentLine(const QString& label, const QString& date, const QString& holding,
                           const QString& bought, const QString& unitPrice, const QString& costs,
                           const QString& totalCost);

enum class AdjustOutcome {
    Done,
    Changed,  // a marked parcel is no longer what was listed: nothing was changed
    Empty,    // the equity file holds no record: nothing was changed
    NoTrail,  // the adjustment stands, but neither its trail nor the old file could be written
};

// The adjustment on the records of an equity file in memory, in file order: on success they
// become the new file, sorted, and `block` the lines to append to the audit trail.
AdjustOutcome AdjustRecords(std::vector<EqyRecord>& records, const AdjustmentTerms& terms,
                            const std::vector<MarkedHolding>& marked, QStringList& block);

// The adjustment on the files: the new equity file replaces the old atomically, then the
// block is appended to the audit trail; when that append fails the old equity file is put
// back, so a failure leaves both files as they were. `outcome` says what happened when no
// error is returned; with the append's error it is NoTrail when the old file could not be
// put back either, so the adjustment stands without its trail.
// What the user is told after NoTrail: the adjustment stands, without its lines in `logPath`.
QString AdjustmentWithoutTrailMessage(const QString& logPath);

FileError ApplyAdjustment(const QString& equityPath, const QString& logPath, const AdjustmentTerms& terms,
                          const std::vector<MarkedHolding>& marked, AdjustOutcome& outcome);

// ---- The audit trail as a list -----------------------------------------------------------

// The lines of the audit trail, without their line ends; none for a missing file.
FileError ReadAdjustmentLog(const QString& path, QStringList& lines);
// Replaces the whole file (atomically) with the lines, each ending in CR LF.
FileError SaveAdjustmentLog(const QString& path, const QStringList& lines);

} // namespace vemo
