#pragma once
// The page set-up and the printed page: the page margins and the print margin reduction,
// where they are stored, the picture of the page that the page set-up window draws and lets
// the user drag, and the two routines every report printer uses at the foot of a page.
#include "core/PrintState.h"
#include "core/FileIO.h"
#include "print/PrintDevice.h"
#include <QString>
#include <optional>

namespace vemo {

class PrintDevice;

// The printer's page for the orientation in force, in twips: the sheet, and the area the
// printer can print on, which starts `printableLeft` and `printableTop` in from the sheet's edges
// (-1: centred on the sheet).
struct PageGeometry {
    double pageWidth = 0, pageHeight = 0;
    double printableWidth = 0, printableHeight = 0;
    double printableLeft = -1, printableTop = -1;
};
PageGeometry geometryOf(const PrintDevice& dev);

// ---- The region a print job uses ----

// The part of the page a list or report prints on, in the device's coordinates after
// applyPageMargins(): x from 0 to right, y from 0 to bottom.
struct PrintArea {
    qint32 left = 0, top = 0;   // the origin, from the printable area's corner
    qint32 right = 0;           // R: from the left margin to the right one
    qint32 bottom = 0;          // B: from the top margin to the bottom one
};
// The margins in force: a margin never set in the page set-up takes the place the page
// set-up shows for it on first use, so an unset margin never makes the page empty. The
// margins stand where the page set-up's picture of the sheet shows them (PPTop and PPLft from
// the sheet's edges, PPBot and PPRht as shares of the sheet), and no nearer its edges than the
// printer prints: each margin counted once, whatever the printer's own.
PrintArea printAreaFor(const PageGeometry& g, const PrintState& ps);
// Computes the area for the device's page and moves the device's origin to its corner.
PrintArea applyPageMargins(PrintDevice& dev, const PrintState& ps);

// Prints "Vemo Investor Software" in `points`-point bold italic black from `x` on the current
// line (or as far left of it as ends it by `right`, where that is given) and moves to the next
// line; font size, bold and italic are restored afterwards.
void PrintPageFooter(PrintDevice& dev, double x = 1, double points = 7, double right = 0);

struct App;
// The start of a printout measured in one printer font: the status panel shows
// "PRINTING  -  WAIT". A font never chosen (`fontName` empty) is told, "<which> has to be set
// before the report can be printed." titled `which`, the panel shows SavedPanel again and the
// answer is false.
bool StartPrintWithFont(App& app, const QString& fontName, const QString& which);
// The end of a print job: a job that was not sent (`sent` false) is dropped and its failure
// told with the file-error message (the printer error when `errorNumber` is 0); the status
// panel shows SavedPanel again.
void ClosePrintJob(App& app, PrintDevice& dev, bool sent, int errorNumber, const QString& errorText);

// After a printout sent: where its type had to be smaller than the printer font chosen
// (PrintDevice::noteSmallType), the user is told the size it printed in, and, on a portrait
// page, how large a landscape page would print it; once for the copies of one print command.
// Takes the device's note.
void TellSmallType(App& app, PrintDevice& dev);
// `points` 0: only the column headings (`headingPoints`) print under the size chosen; `cause`
// says what was too wide for the page; `fewerSheets`, that the type is a little smaller still
// so that the printout takes fewer sheets.
QString SmallTypeText(double points, double landscapePoints, bool toKeepPage = false, double headingPoints = 0,
                      bool tooWide = true, SmallTypeCause cause = SmallTypeCause::Figures, bool fewerSheets = false);

// How many lines of the current font (the height of "R" times 1.3, both rounded) fit
// between the current print position and `bottom`; 0 or less when the position is already
// at or below it.
int GetPrinterLinesPerPage(const PrintDevice& dev, qint32 bottom);
// The line step used above, in twips; 0 when the font has no height.
int printerLineStep(const PrintDevice& dev);

// The size of the default printer font, in points: the print margin reduction is counted in
// its lines.
constexpr double MarginLinePoints = 9;
// The lines of `step` twips (the device's line step where 0) that the print margin reduction
// (PrnMarginLines) takes off the foot of a page: its lines at the default printer font size in
// the device's face, whole lines of `step` that fit in them (one at least where any are asked
// for), and never more than PrnMarginLines.
// It stands for the lines a printer may push over to a new page, which the type chosen does
// not change: a large type loses no more of its page to it than the default type does.
int MarginLines(const PrintDevice& dev, const PrintState& ps, double step = 0);

// ---- Stored settings ----

// Writes PPTop, PPBot, PPLft, PPRht and Orient (= RepOrient) to section JUVPage (the
// settings loader reads them back, all but Orient).
void SavePageMargins(const PrintState& ps);

// VemoPt.dat in the program folder holds PrnMarginLines (the settings loader reads it).
QString MarginLinesFile(const QString& sysPath);
// Rewrites the file whole (" 8 " and CR LF).
FileError WriteMarginLinesFile(const QString& sysPath, qint16 lines);
// The answer typed for the margin reduction: its number, rounded (halves to even); 8 for
// anything outside 1 to 25, not a number, empty or cancelled.
qint16 ParseMarginLines(const std::optional<QString>& answer);
constexpr qint16 DefaultMarginLines = 8;

// The standard number-to-text form of a single-precision value: one blank for the sign,
// no leading zero before the point (" .9", " 850").
QString SingleStr(float v);

// ---- The picture of the page ----

// The page at one third of its size, in picture units (twips of the picture), with the
// four margin lines the user can drag. The window draws it and feeds it the mouse.
class PagePicture {
public:
    static constexpr double Scale = 3;
    static constexpr double Tolerance = 15;  // how near a press must be to take a line

    // Sizes the picture to the page and places the lines from the stored margins (or
    // where they go on first use).
    void showPage(const PageGeometry& g, const PrintState& ps);

    double width() const { return width_; }
    double height() const { return height_; }
    bool landscape() const { return width_ > height_; }
    QString title() const;  // "Printer Page (Portrait)" / "Printer Page (Landscape)"

    double top = 0, bottom = 0, left = 0, right = 0;

    // Dragging. The line taken: 'T', 'B', 'L', 'R' or 0.
    char lineTaken() const { return line_; }
    bool dragging() const { return dragging_; }
    bool changed() const { return changed_; }
    void setChanged(bool c) { changed_ = c; }
    // Where the line being dragged is drawn now (its two ends).
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;

    void mouseDown(double x, double y);
    // True when the line moved.
    bool mouseMove(double x, double y);
    void mouseUp();
    void endDrag() { dragging_ = false; }

    void defaultMargins();

    // The margins the lines stand for, as the page set-up stores them on closing.
    void storeInto(PrintState& ps) const;

private:
    double width_ = 0, height_ = 0;
    char line_ = 0;
    bool dragging_ = false;
    bool changed_ = false;
};

} // namespace vemo
