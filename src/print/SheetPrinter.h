#pragma once
// Prints a Sheet on a PrintDevice with the program's page layout, so a list or report only
// has to fill a Sheet:
//   - the page margins of the page set-up (unset margins as the page set-up first shows them);
//   - on every page: "   Page  n" at the right, the title and any sub-titles centred (over
//     more lines where one is wider than the page, never past its edges), an
//     empty line, the column headings in bold and an empty line;
//   - each column as wide as its widest text and heading, the room left shared as the sheet's
//     column widths share it (hidden columns are left out); numbers and right-aligned cells
//     ending at the column's right edge, other text starting at its left edge; where even the
//     smallest type leaves a text wider than its column, a text over more lines at its blanks
//     and a figure kept to the page, never past its edges;
//   - where the page is too narrow, the headings and then the names (every text that is not a
//     figure) over more lines, each down to its longest word; the type smaller only where the
//     figures alone are too wide, on one sheet down to PrintColumns::OneSheetPoints; columns
//     that do not fit at that go on more sheets across at the readable size, each opening with
//     the key columns (below it only a column wider than the page by itself); type smaller
//     than the font chosen is noted on the device for the user;
//   - where the last rows (a row or two, with their totals) and the maker's line would take a
//     page of their own, the type a little smaller (down to nine tenths, the user told) where
//     that keeps them on the page before, found with one more layout of the rows at most;
//   - a new page when no more than PrnMarginLines lines would be left below the next row, a
//     total's mark kept on the page of its total, a flagged total on the page of the row above
//     it, a flagged heading on the page of the row under it, the last row on the page of the
//     maker's line (rows kept together that are taller than a page go as they come);
//   - a page that continues a section (a run of heading rows the builder flagged, and the
//     grid's own heading rows, SheetPrintOptions::headingRows) repeats its heading rows;
//   - where the columns take more than one sheet across, each page says which sheet and
//     which page of it it is beside its number;
//   - "Vemo Investor Software" once, below the last row.
// Rows: all, or with PrnSelected = 1 the rows of the sheet's selection.
#include "core/PrintState.h"
#include "print/PrintDevice.h"
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vemo {

class Sheet;

struct SheetPrintOptions {
    QString title;
    std::optional<PrintFont> titleFont;  // the title's font; unset: the body font in bold
    bool titleAtLeft = false;  // the title starts at the left edge instead of centred
    QStringList subTitles;    // portfolio name, report date, ...
    bool secondFont = false;  // printer font 2 (landscape reports) in place of font 1
    int orientation = 0;      // 1 or 2; 0 = RepOrient
    bool columnHeadings = true;
    bool footer = true;
    // As the grid shows it: cells bold and italic as their fonts are.
    bool gridLook = true;
    // The leading columns (of those shown) that tell what a row is: where the columns need
    // more than one sheet across, each sheet opens with them.
    int keyColumns = 1;
    // The grid's first rows that are its column headings (a grid with none of its own): every
    // page after them repeats them under its heading.
    int headingRows = 0;
};

struct SheetPrintResult {
    bool ok = true;
    int errorNumber = 0;
    QString errorText;
    int pages = 0;        // pages of one copy
    int rowsPrinted = 0;  // rows of one copy
    int rowsPerPage = 0;  // rows the first page held
};

// Prints `copies` copies (each numbered from page 1) as one document and ends it.
SheetPrintResult PrintSheet(PrintDevice& dev, const Sheet& sheet, const PrintState& ps,
                            const SheetPrintOptions& opt, int copies = 1);

// Several sheets in one document, each from a new page with its own options and pages
// numbered from 1, the whole set `copies` times; the pages and rows of one copy of all.
struct SheetPrintPart {
    const Sheet* sheet = nullptr;
    SheetPrintOptions options;
};
SheetPrintResult PrintSheets(PrintDevice& dev, const std::vector<SheetPrintPart>& parts, const PrintState& ps,
                             int copies = 1);

} // namespace vemo
