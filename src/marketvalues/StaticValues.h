#pragma once
// The fixed values list StaticMV.dat in the data folder: one line "CODE,amount" per security
// whose value seldom changes. The market-value update takes a code's value from it; the
// window StaticMV edits it in a grid of two columns, code and amount.
#include "marketvalues/PriceLists.h"
#include "core/FileIO.h"
#include "core/Money.h"
#include <QString>
#include <QStringList>
#include <optional>

namespace vemo {

class Sheet;

inline const QString StaticValuesFile = QStringLiteral("StaticMV.dat");
// The amount as the grid shows it and as the file holds it.
inline const QString StaticShownFormat = QStringLiteral("#,##0.00#");
inline const QString StaticFileFormat = QStringLiteral("#######.00#");

// The list read once (a missing file gives no values). With `unusable`, what of it cannot be
// used goes there, each a line to tell: a file that is there but cannot be read (a read that
// fails part-way gives no value at all), a line that is not one code and one amount, an amount
// that is no number. `err` gets the failure of the read.
CodeValues ReadStaticValues(const QString& dataPath, QStringList* unusable = nullptr, FileError* err = nullptr);
// The fixed value of one code: 0 for a blank code, a missing file or a code not listed.
Money GetStaticMarketValue(const QString& dataPath, const QString& code);

// Two columns headed "Code" and "Amount", both right-aligned and vertically centred.
void SetUpStaticSheet(Sheet& s);
// Rows first..last aligned as the grid shows them.
void AlignStaticRows(Sheet& s, int first, int last);
// Fills the grid from the file: one row per line of one code and an amount that is a number
// (code in capitals, amount rounded to three decimals), then one empty row. A line the grid
// cannot show (not one code and one amount, a blank code, an amount that is no number or does
// not fit) goes, as the file holds it, into `unshown`: the window tells it and a save keeps it.
// A missing file leaves one empty row and is no error; a file that cannot be read leaves the
// grid as it was.
FileError LoadStaticValues(const QString& dataPath, Sheet& s, QStringList* unshown = nullptr);
// Writes each row with a code and an amount, in grid order, as "CODE,amount" (amount in
// StaticFileFormat), then the lines `kept` as they were, replacing the file atomically.
FileError SaveStaticValues(const QString& dataPath, const Sheet& s, const QStringList& kept = {});

// An amount typed into the grid: nothing when it is not a number; the value rounded to
// three decimals otherwise. A blank text is left to the caller (accepted as it is).
std::optional<Money> TypedStaticAmount(const QString& text);
// Stores an amount in a grid cell: the value with its shown text.
void SetStaticAmount(Sheet& s, int row, Money amount);

} // namespace vemo
