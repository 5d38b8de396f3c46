#pragma once
// The direct printed history: the trades (in code and date order) and the dividends read
// from their files, their texts formatted and laid out line by line on landscape pages (each
// column moved as far as its texts and headings need, the headings wrapped where their
// neighbours leave them too little room, the last totals kept with the maker's line) and drawn
// with a QPainter straight onto the paged device. Nothing of the program; Qt only for the
// drawing, which is the printout's own work. The floor of the history printout benchmark.
#include <QString>
#include <string>

class QPagedPaintDevice;

namespace floors {

struct HistoryPrintSettings {
    std::string dir;  // the data folder, ends with "/"
    std::string eqyFile, divFile;
    QString fontName;      // printer font 2
    double fontSize = 9;   // points
    int marginLines = 0;   // lines kept free at the foot of every page
    QString title;         // centred on every page
    QString pfName;        // the portfolio's name under it
    std::string priceFmt2; // the pattern the Total column prints in; empty: the general form
};

// Prints both sections onto `device` (1200 dots to the inch, no margins) in one job; returns
// the number of pages.
int historyPrint(const HistoryPrintSettings& s, QPagedPaintDevice& device);
// The same into a new A4 PDF file at `path`.
int historyPrintPdf(const HistoryPrintSettings& s, const QString& path);

} // namespace floors
