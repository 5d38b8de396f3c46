#pragma once
// The search of every portfolio for one security: which portfolios hold it and how many units,
// listed in a four-column grid with an overall total, and the printed list.
#include "core/FileIO.h"
#include "core/Money.h"
#include <QString>
#include <functional>
#include <vector>

namespace vemo {

struct App;
class PrintDevice;
class Sheet;

inline const QString SearchTitle = QStringLiteral("Search All Portfolios");

struct SearchRow {
    int portfolio = 0;
    QString name;   // the register's name, or "No Name for Portfolio No.<n>"
    Money holding;  // the exact sum of the Holding of the code's live records
};

struct SearchResult {
    QString code;                    // trimmed, upper case
    std::vector<SearchRow> rows;     // portfolios holding more than 0 units, in number order
    Money total;                     // the sum of the rows' holdings
    std::vector<FileError> skipped;  // files that could not be read (the search went on)
    // Share files behind links into a folder that is away: neither read nor taken for empty.
    std::vector<files::LinkAway> leftOut;
};

// The name of portfolio n in the register names `names` (index = number, trimmed), or
// "No Name for Portfolio No." followed by n.
QString GetPFName(const std::vector<QString>& names, int n);

// Reads the register and the share file of every portfolio numbered 1 to 99 that has one;
// changes nothing. A register or share file that cannot be read, or is not whole records, is
// put in `skipped` and the search goes on (a damaged register gives the names of its whole
// records). `progress` is told the number of each portfolio as it is examined.
SearchResult SearchPortfolios(const QString& dataPath, const QString& code,
                              const std::function<void(int)>& progress = {});

// A number of units as the list shows it: rounded to three decimals, no trailing zeros, no
// zero before the point, one blank in front (" 1500", " 2.5", " .25"). A positive holding too
// small for three decimals shows its four (" .0004").
QString HoldingText(Money units);

// The empty list: four columns with their headings, widths shared out of `width` (the grid's
// width in sheet units), one empty row.
void SetUpSearchSheet(Sheet& sheet, int width);
// The result in the list: a row per portfolio, or the "not held" message (of the portfolios
// read, where files were left out); an empty row and "Overall Total" when two or more
// portfolios hold the code; the columns' alignments; the marks of the files left out.
void FillSearchSheet(Sheet& sheet, const SearchResult& result);

// The search as the window runs it: the skipped files in one list message, a line for each
// with its error's text, then the list filled, and the files left out told. Returns the result.
SearchResult RunSearch(App& app, const QString& code, Sheet& sheet,
                       const std::function<void(int)>& progress = {});

// One printed copy of the list: "Results of Search for " and the code, today's date, the
// headings and every row of the grid at their four places, in printer font 1. False when the
// printer failed (the failure is reported with the file-error messages).
bool PrintSearchResults(App& app, PrintDevice& dev, const Sheet& sheet, const QString& code);

} // namespace vemo
