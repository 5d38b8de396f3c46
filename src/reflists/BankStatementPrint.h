#pragma once
// The printed bank statement: the ledger grid as shown, with the program's own page layout
// (title with the account and today's date, over more lines where the page is too narrow for
// it, "Page  n" beside it or under it, the grid's column headings in bold, the rows from the
// second line under them, "Vemo Investor Software" below the last row).
#include <QtGlobal>

namespace vemo {

struct App;
class PrintDevice;
class Sheet;

struct BankStatementResult {
    bool printed = false;  // a document was ended and sent
    int pages = 0;
    int rows = 0;          // grid rows printed
    int rowsPerPage = 0;   // rows the first page holds
};

// True when a page is full once the line counter reaches `line`: the lines left above the
// bottom limit are no more than the print margin reduction.
inline bool StatementPageFull(int line, int lineHeight, qint32 bottom, int marginLines)
{
    return qint64(lineHeight) * line >= qint64(bottom) - qint64(lineHeight) * marginLines;
}
// How many rows a page holds, its rows starting on line `firstLine` (5 under a title of one line).
int StatementRowsPerPage(qint32 bottom, int lineHeight, int marginLines, int firstLine = 5);

// Prints one copy of the statement of `grid` (all rows, or with PrnSelected the rows of its
// selection) for the account in BankNames. Refuses with a message when printer font 1 was
// never chosen; a printer failure is reported with the file-error messages. The status panel
// shows "PRINTING  -  WAIT" meanwhile and SavedPanel afterwards.
BankStatementResult PrintBankAC(App& app, PrintDevice& dev, const Sheet& grid);

} // namespace vemo
