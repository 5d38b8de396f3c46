#pragma once
// The index numbers list: Indexnos.dat shown as a grid of quarter ends (d/m/yy) and index
// numbers (one decimal), sorted by date, and written back. Each date cell keeps the text it
// is stored as and each index cell the number itself, so a save without edits writes the
// same bytes.
#include "core/FileIO.h"
#include <QString>
#include <QStringList>
#include <optional>

namespace vemo {

class Sheet;

inline const QString IndexNumberFormat = QStringLiteral("##0.0");

// Fills rows 1.. of the two columns from the file in file order (no row for an empty file).
// A file that cannot be read whole is refused: the error is returned and no row is shown.
FileError LoadIndexList(const QString& sysPath, Sheet& sheet);

// A typed quarter end as the list shows it (d/m/yy); nothing when it is no date, or a date of
// a year the file's two digits would read back as another (before 1930, after 2029).
std::optional<QString> IndexDateText(const QString& typed);
// Why a typed date cannot be a quarter end of the list although it is a date (its year is
// outside 1930 to 2029); empty when it can, or when it is no date.
QString IndexYearRefusal(const QString& typed);
// Row r's date cell after an edit: `text` is shown and stored.
void SetIndexDate(Sheet& sheet, int row, const QString& text);
// Row r's index cell holds `value`, shown with one decimal.
void SetIndexValue(Sheet& sheet, int row, double value);

// Drops the rows whose two cells are blank and sorts the others by date, oldest first; rows
// whose date cannot be read keep their order after the dated ones.
void SortIndexRows(Sheet& sheet);

// Why row r's index number cannot be kept (UnusableIndexText, naming its quarter, or its row
// when it has no date); empty when it is a usable number.
QString IndexValueRefusal(const Sheet& sheet, int row);
// The same for `value` typed into row r.
QString IndexValueRefusal(const Sheet& sheet, int row, double value);
// Why row r cannot be saved as it is: its quarter end is no date, it has no index number, or
// its number is not usable; empty for a good row and for a blank one.
QString IndexRowRefusal(const Sheet& sheet, int row);
// What keeps each row from being saved (a quarter end that is no date and a number that is not
// usable, both), in row order, then each quarter held with different numbers: a loaded
// file's slips.
QStringList IndexListSlips(const Sheet& sheet);

// The quarters whose index number differs from a neighbouring quarter's (the dated rows
// next to it in date order) by more than a third of the smaller, each pair once and named,
// to be confirmed before saving: a lost or added decimal point looks like this.
QStringList IndexJumps(const Sheet& sheet);

// Why the list cannot be saved as it is: the first row, in row order, that IndexRowRefusal
// refuses, else the first quarter held with different numbers (naming its rows); empty when
// every row that is not blank is good.
QString IndexListRefusal(const Sheet& sheet);

// Writes the rows that are not blank as the records of Indexnos.dat, in row order, after
// copying the file as it was to Indexnos.bak; the new file replaces the old atomically. A
// list that IndexListRefusal refuses is not written: `refusal` then says why and no error is
// returned.
FileError SaveIndexList(const QString& sysPath, const Sheet& sheet, QString& refusal);

} // namespace vemo
