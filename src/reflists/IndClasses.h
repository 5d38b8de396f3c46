#pragma once
// The industry classes file IndClass.dat of the program folder: one class a line, its id
// (normally three digits), a comma and its name.
#include "core/FileIO.h"
#include <QString>
#include <QStringList>
#include <vector>

namespace vemo {

inline const QString IndClassFile = QStringLiteral("IndClass.dat");

struct IndClassLine {
    QString id;    // as read: blanks around it dropped, quotes removed
    QString name;
};

// Every class of the file, in file order. A missing file gives none and no error. A line that
// is not exactly two fields (an unclosed quote, a comma too many or too few) refuses the file
// with BadFileFormat, naming the file and the line. Blank lines are skipped.
FileError ReadIndClasses(const QString& sysPath, std::vector<IndClassLine>& out);

// The lines exactly as they stand in the file (blank lines skipped), for a pick list. A
// missing file gives none and no error.
FileError ReadIndClassLines(const QString& sysPath, QStringList& out);

// The form an id is compared in: trimmed, upper case, and a whole number of fewer than
// three digits written with three ("60" -> "060", "7" -> "007"); "" stays "".
QString ClassIdKey(const QString& id);

// The name of the class `classId` (compared in ClassIdKey form, first matching line), or
// "unknown" when the file is missing, no line has the id or the line's name is blank. A
// damaged line met before the match gives "unknown" and the error in `err` when given.
QString GetIndustryClassName(const QString& sysPath, const QString& classId, FileError* err = nullptr);

inline const QString UnknownClass = QStringLiteral("unknown");
// A class typed that is no number, wherever a class is typed.
inline const QString ClassNotNumeralsText = QStringLiteral("Invalid Industry Class - Must be numerals eg 060");
// A class that is not a main class (its last digit not 0) cannot head a report group.
inline const QString NotAMainClassText = QStringLiteral("Only a main class, one ending in 0, can be put in a report group.");

// The answer of a list window's check of an edited cell: accepted (with the text to store,
// which the check may have reformatted) or refused with a message (none for a silent refusal).
struct ListEditCheck {
    bool accept = true;
    QString text;
    QString message;
};

// An id in the form the list shows and writes: a number formatted "000" ("60" -> "060",
// "1234" unchanged); other text trimmed and unchanged.
QString FormatClassId(const QString& text);
// The check of the industry classes grid: column 1 takes a number ("Id must be numeric"),
// column 2 a name without a comma, quote or line break; blank text is always accepted.
ListEditCheck CheckIndClassEdit(int col, const QString& text);
inline const QString IndClassTitle = QStringLiteral("Industry Class");
// Sorted by id as shown (blank ids first); rows with equal ids keep their order.
void SortIndClasses(std::vector<IndClassLine>& rows);
// Replaces IndClass.dat with the rows in order, "id,name" trimmed; a row blank in both is left
// out. A text holding a comma, quote or line break refuses the write, leaving the file as it was.
FileError WriteIndClasses(const QString& sysPath, const std::vector<IndClassLine>& rows);

} // namespace vemo
