#pragma once
// The printed transaction listing and the printed adjustments list, laid out by the program
// line by line from the texts and text colours of the two grids and from the adjustments
// trail file, and the font-size advice their print commands give first.
#include "print/PrinterFonts.h"
#include "core/App.h"
#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vemo {

class PrintDevice;
class Sheet;

// What one listing prints.
struct ListingRequest {
    bool PrnTrades = true;
    bool PrnDivs = true;
    bool PrnAdjs = false;
    // Only the rows firstRow..lastRow of each section printed (the selection of the grid on
    // screen); all rows otherwise.
    bool selectedOnly = false;
    int firstRow = 0, lastRow = 0;
    bool HideIndexCols = false;
    QString adjPath;  // the adjustments trail, DataPath + AdjFile
};

// A print job of its own. Returning nullptr goes on in the job already open, on a new page
// (a PDF printer would write the new job over the file of the first).
using NewPrintJob = std::function<std::unique_ptr<PrintDevice>()>;

struct ListingResult {
    bool printed = false;  // every job was ended and sent
    int pages = 0;         // the last page number
    int jobs = 0;          // jobs opened
};

// Where the printouts of the two grids differ: the transaction listing and the history print
// the same sections, page headings, code headings, detail lines and figures with these.
struct GridListingLayout {
    QString title;         // centred on every page
    QString tradingLabel;  // the trading pages' section label ("DIVIDENDS RECEIVED" on the others)
    // Trading columns by number: where Date and T start and the others end, as fractions of
    // the print width; column 2 is where the section labels and the detail lines stand.
    std::vector<std::pair<int, double>> tradingPositions;
    int totalColumn = 2;       // a trading row whose cell here is empty is a total row
    int reformatColumn = 11;   // the trading column printed again in PriceFmt2
    bool totalsStraightToFigures = false;  // a total row has no detail line and no room check
    bool industryInHeading = true;  // the code heading names the industry class
    bool bankInDetails = true;      // the detail lines name the bank account
    bool sheetColours = true;       // texts print in their colours on the grid
    bool dividendsOwnJob = true;    // the dividends print landscape, as a job of their own
    // The page headings bold and italic as printer font 1 is, whatever row came before a
    // page break (otherwise bold when font 1 is not).
    bool headerInFont1Style = false;
};

// The two grids printed by `layout`: trading, dividends and the adjustments, each when asked
// for; otherwise as PrintTransList.
ListingResult PrintGridListing(App& app, const Sheet& trading, const Sheet& dividends, const ListingRequest& request,
                               const GridListingLayout& layout, const NewPrintJob& newJob);

// The type, in points, each section of a listing prints its figures in; 0 for one not printed.
struct ListingPoints {
    double trading = 0, dividends = 0, adjustments = 0;
};
// The sections printed, as the size question names them (PrintedPart; one alone unnamed).
std::vector<PrintedPart> ListingParts(const ListingPoints& points);
// The type, in points, each section of a listing of the two grids by `layout` prints its figures
// in with printer font 2 at `points`: that size where its columns hold them, else smaller.
// Measured on `dev` (PrintDevice::measuring), nothing printed; the size advice asks it before it
// proposes one.
ListingPoints GridListingPoints(App& app, const Sheet& trading, const Sheet& dividends, const ListingRequest& request,
                         const GridListingLayout& layout, PrintDevice& dev, double points);
GridListingLayout TransListLayout(const ListingRequest& request);

// One complete copy of "TRANSACTION LISTING ": trading, dividends (a landscape job of its
// own) and the equity adjustments, each when asked for. Refuses with the font message when
// printer font 2 was never chosen; a printer or file failure is reported with the file-error
// messages and ends the copy. The status panel shows "PRINTING  -  WAIT" meanwhile.
ListingResult PrintTransList(App& app, const Sheet& trading, const Sheet& dividends,
                             const ListingRequest& request, const NewPrintJob& newJob);

// The type, in points, the adjustments trail prints in with printer font 2 at `points`, laid out
// on `dev` as PrintAdjustments lays it, nothing printed (where there is none, the notice's).
double AdjustmentsPoints(App& app, PrintDevice& dev, const QString& adjPath, double points);

// One copy of the adjustments trail "EQUITY ADJUSTMENTS" on `dev`, which it ends.
ListingResult PrintAdjustments(App& app, PrintDevice& dev, const QString& adjPath);


// The trail's name for an equity file: "DORI12.EQY" gives "DORI12.ADJ".
QString AdjFileFor(const QString& eqyFile, const QString& current);

} // namespace vemo
