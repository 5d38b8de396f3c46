#pragma once
// The printed price list: codes and prices in two pairs of columns across the page, so that
// two grid rows share a printed line; each page opens with the program title, "Page  n", the
// price list's caption and the column headings.
#include <QString>

namespace vemo {

struct App;
class PrintDevice;
class Sheet;

struct PriceListPrintResult {
    bool printed = false;  // a document was ended and sent
    int pages = 0;         // pages of one copy
    int rows = 0;          // grid rows of one copy
};

// True when the page is full once the line counter reaches `line`: the lines a page holds
// (depth / pitch less the margin lines).
bool PriceListPageFull(int line, int depth, int pitch, int marginLines);

// Prints rows first..last of the price grid (code and price as shown), `copies` copies in
// one document, each from page 1, in printer font 2 with the style of font 1, headings in
// bold. The progress box shows "PRINTING  -  WAIT" meanwhile; a printer failure is reported
// with the file-error messages.
PriceListPrintResult PrintMV(App& app, PrintDevice& dev, const Sheet& grid, const QString& title,
                             int first, int last, int copies);

} // namespace vemo
