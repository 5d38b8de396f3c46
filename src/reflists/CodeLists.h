#pragma once
// The security code list ASXCodes.lst and the miscellaneous codes list: filling the grid the
// list window edits, the checks of its cells, its tools and its save.
//
// The grid: row n is record n as loaded; column 1 the code, column 2 the name (the
// description on the miscellaneous list), column 3 the industry class in "000" form
// (security code list only). Cells hold text.
#include "core/CodePick.h"
#include "core/FileIO.h"
#include "portfolio/Records.h"
#include <QString>
#include <optional>
#include <vector>

namespace vemo {

class Sheet;

struct CodeListDef {
    CodeListKind kind;
    QString key;          // the list key (RepKey) and the key of its stored layout
    QString file;         // in the data folder
    QString backup;       // the copy of the file the save keeps
    QString caption;
    QString helpId;
    int columns;
    QString changedText;  // first line of the close question
};

const CodeListDef& CodeListDefOf(CodeListKind kind);
// "ASXList" and "Miscodes"; nullopt for any other key.
std::optional<CodeListKind> CodeListKindOfKey(const QString& repKey);

inline const QString AsxListKey = QStringLiteral("ASXList");
inline const QString MiscListKey = QStringLiteral("Miscodes");

// Headings and column count of an empty grid for the list.
void SetUpCodeSheet(Sheet& s, CodeListKind kind);
// Alignment of rows first..last: code and class centred, name left, all vertically centred.
void StyleCodeRows(Sheet& s, CodeListKind kind, int first, int last);

// Fills the grid from the list file, one row per record. A missing file is an empty list.
// On a failure (a file that is not a whole number of records, a read error) the grid is left
// empty and the failure returned; the caller reports it and must not save over the file.
FileError LoadCodeList(const QString& dataPath, CodeListKind kind, Sheet& s);

// A class typed or stored, in "000" form: a numeric text formatted "000" (a longer result cut
// to three characters); nullopt for a text that is not a number (blank included).
std::optional<QString> ClassNumberText(const QString& text);

// The records a save writes: one per row with a code, in grid order; code trimmed and upper
// case, name trimmed (the miscellaneous list keeps its description as typed), class in "000"
// form ("000" for anything not a number).
std::vector<AsxRecord> AsxRecordsFromSheet(const Sheet& s);
std::vector<MiscRecord> MiscRecordsFromSheet(const Sheet& s);

// The save: copies the file to its backup, then replaces it atomically with the grid's
// records sorted by code. Returns the failure (nothing is reported here); after a failure the
// list file is as it was.
FileError SaveCodeList(const QString& dataPath, CodeListKind kind, const Sheet& s);

// The end of a cell edit: the text to store, or nullopt when the edit is refused.
// Security code list: a code is upper-cased; a class must be a number (blank allowed) and
// becomes "000" form. Miscellaneous list: taken as typed.
std::optional<QString> CheckCodeListEdit(CodeListKind kind, int col, const QString& text);

// Each word of a name with its first character in capitals and the rest in small letters;
// only a blank separates words ("WEST-END HOLDINGS" -> "West-end Holdings"). Blanks stay.
QString TitleCase(const QString& text);
// Title case for column 2 of every row; blank cells stay as they are.
void TitleCaseNames(Sheet& s);

// "Delete row 4", or "Delete items 3 to 5".
QString DeleteRowsQuestion(int first, int last);
// Deletes rows first..last; one empty row stays when nothing would remain.
void DeleteCodeRows(Sheet& s, int first, int last);

// The first row whose code equals `code` (both trimmed, compared exactly), 0 when none.
int FindCodeRow(const Sheet& s, const QString& code);

// The pick of row `row` for a receiver: code trimmed and upper case, name trimmed and upper
// case, class in "000" form on the security code list.
CodePick CodePickOfRow(const Sheet& s, CodeListKind kind, int row);

} // namespace vemo
