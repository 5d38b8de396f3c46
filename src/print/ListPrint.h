#pragma once
// The frame of a printed list: the progress box with "PRINTING  -  WAIT" and the busy pointer
// while it prints, the page geometry in the printer font, the line counter, and the end of
// the document with a failure reported by the file-error messages. Each list prints its own
// headings and rows inside it.
#include "core/ShellServices.h"
#include "print/PrintDevice.h"
#include <QString>
#include <QStringList>
#include <optional>
#include <span>

namespace vemo {

struct App;
class PrintColumns;
class Sheet;

struct ListPrintResult {
    bool printed = false;   // a document was ended and sent
    int pages = 0;
    int entries = 0;        // grid rows printed
};

// L = B \ LH less the margin lines: the lines a page holds above the margin reduction; a page is
// full when the line counter reaches L.
int ListLinesPerPage(qint32 bottom, int lineHeight, int marginLines);
inline bool ListPageFull(int line, int linesPerPage) { return line >= linesPerPage; }

// "Page  n" as the list headings write it (a blank before the number).
QString ListPageText(int page);

// Two entries of a list to a printed line, the grid's first two columns on either side, at the
// four places `at`: moved on, or every font made smaller (PrintColumns::fitTo), so that no text
// of the rows first..last, nor the bold headings `heads`, prints over the next.
void FitEntryPairs(PrintDevice& dev, std::span<double, 4> at, double right, const Sheet& grid, int first, int last,
                   const QStringList& heads = {});

// The top line of a list's page in the current font: `title` from `x` (centred on the band from
// the left edge to `band`, where that is given) and the page number `pageText` from `pageX`, laid
// out by PrintTitleAndPage: the page number ends within the print width `right`, and the title
// never prints over it (it moves left, or takes the lines under it where the room left of the
// page number cannot hold it). Ends on the line under them.
void ListTitleAndPage(PrintDevice& dev, double right, const QString& title, double x, const QString& pageText,
                      double pageX, double band = 0);

class ListPrint {
public:
    // Shows the progress box titled `caption` and the busy pointer until it goes.
    ListPrint(App& app, PrintDevice& dev, const QString& caption);
    ~ListPrint();
    ListPrint(const ListPrint&) = delete;
    ListPrint& operator=(const ListPrint&) = delete;

    // Orientation and font set; the page geometry taken. False (reported) when the page
    // leaves no room.
    bool start(const PrintFont& font);
    // Ends the document; a failure is reported and the result says nothing was printed.
    ListPrintResult end();
    // Drops the document and reports the failure.
    void finish(int errorNumber, const QString& errorText);

    // The columns fitted to what they print (PrintColumns::fit), every font at the scale that
    // asks, and the line step taken at it.
    void fit(PrintColumns& cols);
    // FitEntryPairs() to this page, and the line step taken at the type it leaves.
    void fitPairs(std::span<double, 4> at, const Sheet& grid, int first, int last, const QStringList& heads = {});
    double at(double fraction) const;  // a fraction of the printable width, rounded
    // The lines of the line step in force that the print margin reduction takes (MarginLines).
    int marginLines() const;
    void put(double x, const QString& text, bool endLine = false);
    // ListTitleAndPage() on this page, with its page number.
    void titleAndPage(const QString& title, double x, double pageX, double band = 0);
    void toLine(int n);                 // the line counter and the print position

    ListPrintResult result;
    qint32 right = 0, bottom = 0;
    int lh = 0;     // the line step
    int page = 1;
    int line = 1;

private:
    App& app_;
    PrintDevice& dev_;
    std::optional<BusyPointer> busy_;
};

} // namespace vemo
