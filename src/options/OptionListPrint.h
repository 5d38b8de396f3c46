#pragma once
// The printed option transaction listing: the list's grid on the printer page, with a bold
// heading line for each code (its name from the security code list, the strike and expiry),
// a detail line per transaction, bold italic totals rows and the company line at the end.
#include "print/PrinterFonts.h"
#include "core/Sheet.h"
#include <QString>

namespace vemo {

struct App;
class PrintDevice;

inline const QString OptListingTitle = QStringLiteral("CALL and PUT TRANSACTION LISTING ");
inline const QString OptDateSeqListingTitle = QStringLiteral("CALL and PUT TRANSACTION LISTING (Date Sequence)");
inline const QString OptCodeSeqListingTitle = QStringLiteral("CALL and PUT TRANSACTION LISTING (Code Sequence)");

struct OptListPrintRange {
    bool selectedOnly = false;  // PrnSelected
    int first = 0, last = 0;    // PrintFromRow, PrintToRow
    bool dateSeq = false;       // the grid holds the history in date order ("OptDateSeq")
};

struct OptListPrintResult {
    bool printed = false;
    int pages = 0;
};

// One copy of the editable list's grid, or, with `dateSeq`, of the history in date order (its seven columns, every row, in the report styles and the cells' colours;
// the range does not apply). Refused with a message when printer font 2 was
// never chosen; a printer failure is told with the file-error message.
OptListPrintResult PrintOptionList(App& app, PrintDevice& dev, const Sheet& grid, const OptListPrintRange& range);
// The type, in points, the list prints its figures in with printer font 2 at `points`: that size
// where its columns hold them, else smaller. Measured on `dev` (PrintDevice::measuring), nothing
// printed; the size advice asks it before it proposes one.
double OptionListPoints(App& app, PrintDevice& dev, const Sheet& grid, const OptListPrintRange& range, double points);

} // namespace vemo
