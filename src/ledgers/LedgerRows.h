#pragma once
// What the deposit and property grids share: the records they were built from, the period
// and mode they show, the amount format and its dark red for negatives, and the code names.
#include "core/FileIO.h"
#include "core/Money.h"
#include "core/Sheet.h"
#include <QHash>
#include <QString>
#include <vector>

namespace vemo {

struct ReportStyleState;

// One record of the file read and its number in that file (the item shown in column 1).
template <class R>
struct LedgerEntry {
    R rec;
    qint64 number = 0;
};

// "R": a report of code or property groups; "T": the list of transactions.
enum class LedgerMode { Report, List };
// DepMode "T" is the list; anything else is taken as the report, which is never saved.
LedgerMode LedgerModeOf(const QString& depMode);

// The period shown: every record, or RangeFrom to RangeTo (yyyymmdd, both ends in).
struct LedgerPeriod {
    bool allTrans = true;
    QString from;
    QString to;
    // A record date against the period, read as a number as the files hold it.
    bool before(const QString& ymd) const;
    bool after(const QString& ymd) const;
    bool contains(const QString& ymd) const { return allTrans || (!before(ymd) && !after(ymd)); }
};

// The file a grid's rows are read from, and whether it could not be read at all: behind a
// link into a folder that is away, its totals are not known, never none.
struct LedgerSource {
    QString path;
    bool notRead = false;
};

// "########.00 ;(########.00)": 1234.5 -> "1234.50 ", -12.5 -> "(12.50)", 0 -> ".00 ".
inline const QString LedgerAmountFormat = QStringLiteral("########.00 ;(########.00)");
// The sums inside the "Totals " and "OVERALL" texts: -12.5 -> "-12.50".
inline const QString LedgerSumFormat = QStringLiteral("########.00");
// Colour 192: red 192, green 0, blue 0.
constexpr QRgb LedgerNegativeColour = 0xFFC00000;
// The shade of an edited cell.
constexpr QRgb LedgerEditedShade = 0xFFC0C0C0;

// An amount cell in the amount format; a negative one keeps the font of its row's report
// style element in dark red.
void PutLedgerAmount(Sheet& s, const ReportStyleState& look, int row, int col, Money m, int element);
// The same, left empty when the amount is 0 (detail rows).
void PutLedgerAmountIfAny(Sheet& s, const ReportStyleState& look, int row, int col, Money m, int element);
// A record date in column `col`: shown d/m/yy, the yyyymmdd kept beside it; blank stays blank.
void PutLedgerDate(Sheet& s, int row, int col, const QString& ymd);

// The names of the miscellaneous codes (MisCodes.DAT): trimmed code -> trimmed name, the
// first record of a code winning. A missing list gives no names and is not created.
FileError ReadMiscNames(const QString& dataPath, QHash<QString, QString>& names);

} // namespace vemo
