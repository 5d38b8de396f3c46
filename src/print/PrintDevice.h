#pragma once
// The printer as every print routine sees it: a page with a current position, a current
// font and a coordinate origin, all in twips (1440 to the inch). It wraps a paged paint device
// (a printer, or a PDF file) and a QPainter that is opened on the first output and closed by
// endDoc().
//
// Coordinates: (0, 0) is the top-left corner of the printable area until moveOrigin() puts
// it elsewhere; scaleWidth()/scaleHeight() are the printable area's size and are not changed
// by moving the origin. Text is placed with its top at currentY.
//
// A typical page of a report:
//     dev.setOrientation(app.print.RepOrient);
//     dev.setFont(font1);
//     dev.moveOrigin(margins.left, margins.top);
//     dev.setCurrentX(0); dev.print(title);            // prints, then moves to the next line
//     dev.setCurrentX(pos); dev.print(cell, false);    // stays on the line
//     dev.newLine();
//     if (GetPrinterLinesPerPage(dev, bottom) < 1) dev.newPage();
//     ...
//     dev.endDoc();                                    // sends the job; check ok()
#include "core/Sheet.h"
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QRectF;
class QPageSize;
class QPageLayout;

namespace vemo {

// A printer font is a grid font; the device prints in its own fore colour.
using PrintFont = SheetFont;

// What took a printout's type under the size chosen: its figures too wide for the page, its
// column headings (their widest words), or its names kept on their lines.
enum class SmallTypeCause { Figures, Headings, Names };

// What a device needs to know of the job it prints on, beyond painting.
struct PrintTarget {
    QString fileName;                // a file printed into; named when it cannot be written
    std::function<bool()> failed;    // true when the finished job failed
    std::function<void()> abort;     // drops the job
    std::function<void()> printed;   // after a job that printed and did not fail
};

class PrintDevice {
public:
    static constexpr double TwipsPerInch = 1440;
    // Error number of a printer that cannot be used.
    static constexpr int PrinterError = 482;

    // Prints on `device`, which the caller keeps alive.
    explicit PrintDevice(QPagedPaintDevice& device, PrintTarget target = {});
    // Prints into a PDF file at `path` (A4 unless told), without printer margins.
    static std::unique_ptr<PrintDevice> pdf(const QString& path);
    static std::unique_ptr<PrintDevice> pdf(const QString& path, const QPageSize& size);
    // A device that only measures: the page `layout` (a printer's page and margins), every
    // text measured as a PDF at 1200 dots to the inch measures it; nothing it prints goes
    // anywhere.
    static std::unique_ptr<PrintDevice> measuring(const QPageLayout& layout);

    ~PrintDevice();  // ends an open document
    PrintDevice(const PrintDevice&) = delete;
    PrintDevice& operator=(const PrintDevice&) = delete;

    QPagedPaintDevice& device() { return *device_; }

    // 1 portrait, 2 landscape. Set before the first output of a page; a change while a
    // document is open takes effect on the next page.
    int orientation() const;
    void setOrientation(int orient);

    // The whole sheet of paper and its printable area, in twips, for the orientation in force.
    double pageWidth() const;
    double pageHeight() const;
    double scaleWidth() const;
    double scaleHeight() const;
    // Where the printable area starts, in twips from the sheet's left and top edges.
    double printableLeft() const;
    double printableTop() const;

    // Makes the point (left, top) of the printable area the origin (0, 0).
    void moveOrigin(double left, double top);
    double originLeft() const { return originX_; }
    double originTop() const { return originY_; }

    double currentX() const { return curX_; }
    double currentY() const { return curY_; }
    void setCurrentX(double x) { curX_ = x; }
    void setCurrentY(double y) { curY_ = y; }

    // Fonts. Setting a part leaves the others as they are.
    const PrintFont& font() const { return font_; }
    void setFont(const PrintFont& f) { font_ = f; }
    void setFontName(const QString& name) { font_.name = name; }
    void setFontSize(double points) { font_.size = points; }
    void setFontBold(bool b) { font_.bold = b; }
    void setFontItalic(bool b) { font_.italic = b; }
    void setFontUnderline(bool b) { font_.underline = b; }
    void setFontStrikeout(bool b) { font_.strikeout = b; }
    // Every font prints (and measures) at this share of its size: a printout whose columns do
    // not fit across the page at its fonts prints smaller (PrintColumns). 1 until set; a
    // finished or dropped document sets it back to 1.
    double fontScale() const { return fontScale_; }
    void setFontScale(double scale) { fontScale_ = scale > 0 ? scale : 1; }
    // The type a printout took below the readable size because its page could not hold its
    // figures otherwise (PrintColumns): the smallest such size in points, and the size the same
    // printout takes on the page turned (landscape for portrait), 0 when none. Kept until taken.
    struct SmallType {
        double points = 0;
        double turnedPoints = 0;
        int orientation = 0;  // of the page it was printed on
        // Smaller only so that the last rows do not take a page of their own (the figures fit).
        bool toKeepPage = false;
        // The column headings' type where smaller than the figures' (than the size chosen where
        // the figures print at it, `points` 0): they print smaller where their words are too wide.
        double headingPoints = 0;
        // The figures were too wide for the page at the size chosen (with toKeepPage: before
        // the type was made smaller still for the page).
        bool tooWide = true;
        // What was too wide: the figures, the headings or the names.
        SmallTypeCause cause = SmallTypeCause::Figures;
        // A little smaller still than the page needs, so that the printout takes fewer sheets.
        bool fewerSheets = false;
    };
    void noteSmallType(const SmallType& t);
    SmallType takeSmallType();
    // The print width the page margins leave on this page and on the page turned, in twips
    // (applyPageMargins sets them).
    double turnedWidth() const { return turnedWidth_; }
    void setTurnedWidth(double w) { turnedWidth_ = w; }
    QColor foreColor() const { return fore_; }
    void setForeColor(const QColor& c) { fore_ = c; }
    // Width of drawn lines in printer dots (1/300 inch).
    int drawWidth() const { return drawWidth_; }
    void setDrawWidth(int dots) { drawWidth_ = dots < 1 ? 1 : dots; }

    // The device's resolution: the dots a printed text is made of.
    int dotsPerInch() const;

    // Size of a text in the current font, in twips. The height is one line of the font.
    double textWidth(const QString& text) const;
    double textHeight(const QString& text = QStringLiteral("R")) const;
    // The height of one line of the current face, plain, at `points`, whatever the size, style
    // and scale in force, in twips.
    double lineHeightAt(double points) const;

    // Prints `text` at the current position. With endLine the position moves to the start
    // of the next line (x = 0, y + one line); without it, to the end of the text. A line
    // that would pass the bottom of the printable area goes to a new page first.
    void print(const QString& text, bool endLine = true);
    // Ends the line without printing.
    void newLine();
    // A straight line in the text colour, current width; the position is not moved.
    void line(double x1, double y1, double x2, double y2);
    // A picture scaled into the rectangle (x, y, width, height); the position is not moved.
    void image(double x, double y, double width, double height, const QImage& picture);

    // Lets `paint` draw into the box (x, y, width, height) of the page, in twips from the
    // origin; it is given the painter and the box in the painter's own units. The position
    // is not moved. A chart prints this way.
    void drawPicture(double x, double y, double width, double height,
                     const std::function<void(QPainter&, const QRectF&)>& paint);

    // Between these, what is printed only moves the position and counts the pages it takes
    // (from 1), so that a printer can tell how many sheets a layout takes before it prints;
    // endCounting returns that count and the position, fonts and colour to where they were.
    void startCounting();
    int endCounting();

    // Starts a new page; the position goes to (0, 0).
    void newPage();
    // The number of the page being printed (1 on the first), 0 before any output.
    int page() const { return page_; }
    // Ends the document and sends it; nothing happens when nothing was printed.
    // False when the job failed.
    bool endDoc();
    // Drops an open document without sending what was printed of it.
    void abortDoc();

    // False once an operation failed; the failure's number and description.
    bool ok() const { return error_ == 0; }
    int errorNumber() const { return error_; }
    QString errorText() const { return errorText_; }
    void clearError() { error_ = 0; errorText_.clear(); }

    // The longest leading part of `text` whose printed width in the current font is at most
    // `width`; empty when not even one character fits.
    QString fittedText(const QString& text, double width) const;

private:
    PrintDevice(std::unique_ptr<QPagedPaintDevice> owned, PrintTarget target);
    bool begin();  // opens the painter when needed
    QFont qfont() const;
    PrintFont scaledFont() const;  // the font as it prints, at the font scale
    double toDevX(double x) const;
    double toDevY(double y) const;
    double devPerTwip() const;
    void fail(const QString& text);

    std::unique_ptr<QPagedPaintDevice> owned_;
    QPagedPaintDevice* device_ = nullptr;
    PrintTarget target_;
    std::unique_ptr<QPainter> painter_;
    PrintFont font_;
    double fontScale_ = 1;
    SmallType smallType_;
    int counted_ = 0;  // pages counted, 0 when not counting
    struct Kept {
        PrintFont font;
        double scale = 1;
        QColor fore;
        int drawWidth = 1;
        double x = 0, y = 0;
    } countFrom_;
    double turnedWidth_ = 0;
    QColor fore_ = Qt::black;
    int drawWidth_ = 1;
    double originX_ = 0, originY_ = 0;
    double curX_ = 0, curY_ = 0;
    int page_ = 0;
    int pendingOrient_ = 0;
    int error_ = 0;
    QString errorText_;
};

// One text of a printed line laid out by columns: where it starts, whether it hangs from
// its left edge (a name) or ends at its column's right edge (an amount), and whether it is a
// number.
struct LineText {
    QString text;
    double x = 0;
    bool leftAnchored = true;
    bool number = false;
    // A name that takes more lines rather than being cut: the lines after the first, which
    // print under it from the same place.
    bool wrap = false;
    QStringList more{};
};

// Fits the texts of one line, given in column order, to their columns in the current font,
// as a spreadsheet shows them: a text may run on over empty columns but ends a blank before
// the next text of the line, or at `right`, and is cut there; a text that ends at its right
// edge and would reach back over the text before it is cut to the room left, keeping its
// right edge; a number (or a text that reads as a figure) that does not fit shows "#" across
// its room rather than a figure with digits missing; a name that wraps takes more lines
// (`more`) instead. So no text prints over another. A printout whose columns were fitted
// (PrintColumns) leaves it nothing to cut. The lines the texts take, 1 at least.
int FitLineTexts(const PrintDevice& dev, std::vector<LineText>& texts, double right);

// A text as a report prints a figure ("1,234.56", "(12.50)", "-3.5%", "$45"): cut short or
// broken it would read as another figure.
bool IsPrintedFigure(const QString& text);

// The lines of `text` at its own line breaks ("\n" or "\r\n"), one line for a text without.
QStringList TextLines(const QString& text);
// The width of a text's widest line (TextLines) in the current font.
double LinesWidth(const PrintDevice& dev, const QString& text);
// `text` as lines of at most `width` in the current font: at its own line breaks, and broken
// at its blanks. A word breaks only where it is wider than a whole line by itself (a long
// path: after a folder separator, else where the line ends); the printouts size their columns
// so that no word of theirs is. Never cut short; an empty text (or one of blanks) takes no
// line.
QStringList WrapLines(const PrintDevice& dev, const QString& text, double width);

// A note row of a grid (Sheet::isNoteRow) as printed lines of at most `width` in the current
// font (WrapLines): its texts, from its first column on.
QStringList NoteLines(const PrintDevice& dev, const Sheet& s, int row, double width);
// The lines that must stand on the page with row `row` of a grid: the mark under it (what a
// total leaves out), printed in `width`; 0 without one.
int MarkLinesUnder(const PrintDevice& dev, const Sheet& s, int row, double width);
// The lines of the notes (not marks) of a grid from row `from` on, printed in `width`: what
// follows its last row to the maker's line.
int NoteLinesFrom(const PrintDevice& dev, const Sheet& s, int from, double width);
// Those lines themselves.
QStringList NotesFrom(const PrintDevice& dev, const Sheet& s, int from, double width);
// The lines of `lines` (from 0) that label the line under them ("Folder that cannot be
// reached:"): each ends with a colon. A page plan keeps them with that line (PlanRow::labels).
std::vector<int> LabelLines(const QStringList& lines);
// Prints the texts of a line fitted by FitLineTexts over its `lines` lines, the lines of a
// wrapped name under its first: `style(k)` before text k, `nextLine` after each line.
void PrintLineTexts(PrintDevice& dev, const std::vector<LineText>& texts, int lines,
                    const std::function<void(size_t k)>& style, const std::function<void()>& nextLine);
// Prints note row `row` of `s` from `x` on the current line, whole (NoteLines up to `right`),
// in the colour of its first text, the colour in force again after it; between its lines
// `nextLine` moves on (to a new page where it must), false stopping it.
void PrintNoteRow(PrintDevice& dev, const Sheet& s, int row, double x, double right,
                  const std::function<bool()>& nextLine);
// PrintNoteRow() on pages: `room` before each line (the page turned where it has none for it,
// false stopping), `done` after each.
void PrintNoteRowLines(PrintDevice& dev, const Sheet& s, int row, double x, double right,
                       const std::function<bool()>& room, const std::function<void()>& done);

} // namespace vemo
