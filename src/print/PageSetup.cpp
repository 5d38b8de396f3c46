/*
 * Turns stored page margins into the area a printout may use, and carries the small tasks around a
 * print job: the footer line, the status panel, the notice about smaller type, line counts and
 * storage of the settings. A margin of 0 in PrintState means none was set, and both the print area
 * and the on-screen picture then fall back on the same default lines. Top and left margins are
 * distances in twips, while bottom and right are fractions of the sheet's height and width. The
 * picture works in units of its Scale: it is filled from the settings, altered by dragging, and
 * copied back into them, and a separate step writes them out.
 */
#include "print/PageSetup.h"
#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/ShellServices.h"
#include "print/PrintDevice.h"
#include "print/PrinterFonts.h"
#include "core/FileIO.h"
#include "core/Format.h"
#include "core/Ini.h"
#include <QDir>
#include <algorithm>
#include <cmath>

namespace vemo {

namespace {

const QString PageSection = QStringLiteral("JUVPage");

// Nearest whole number, halves to even; 0 when it does not fit.
qint32 roundLong(double v) { return CLng(v).value_or(0); }

// Where the printable area starts on the sheet.
double printableLeft(const PageGeometry& g)
{
    // A negative offset counts as not known: the printable area is then taken as centred, so a
    // sheet 12240 wide with 11520 printable starts at 360.
    return g.printableLeft >= 0 ? g.printableLeft : (g.pageWidth - g.printableWidth) / 2;
}
double printableTop(const PageGeometry& g)
{
    return g.printableTop >= 0 ? g.printableTop : (g.pageHeight - g.printableHeight) / 2;
}

// The line positions the picture shows when no margin was ever set, in picture units: top and
// left at the edges of the printable area, bottom and right 1000 inside its other edges.
struct FirstUse {
    double top, bottom, left, right;
};
FirstUse firstUseLines(const PageGeometry& g)
{
    const double s = PagePicture::Scale;
    const double top = printableTop(g), left = printableLeft(g);
    return {top / s, (top + g.printableHeight) / s - 1000, left / s, (left + g.printableWidth) / s - 1000};
}

} // namespace

// The fields are filled by position, so this order has to match the declaration of PageGeometry.
PageGeometry geometryOf(const PrintDevice& dev)
{
    return {dev.pageWidth(), dev.pageHeight(), dev.scaleWidth(), dev.scaleHeight(), dev.printableLeft(),
            dev.printableTop()};
}

// Works from the sheet's edges first, cuts the result to the printable area, then expresses it
// relative to that area. With a sheet 12240 wide, 11520 printable from 360, PPLft 720 and PPRht
// 0.94, the area starts at 720 and ends at 11505.6, which gives left 360 and right 10786.
PrintArea printAreaFor(const PageGeometry& g, const PrintState& ps)
{
    const FirstUse f = firstUseLines(g);
    const double s = PagePicture::Scale;
    // The margins on the sheet, in twips from its top and left edges.
    const double top = ps.PPTop != 0 ? ps.PPTop : roundLong(f.top * s);
    const double left = ps.PPLft != 0 ? ps.PPLft : roundLong(f.left * s);
    // The fraction is applied to the whole sheet, not to its printable part, so the margin moves
    // with the paper size.
    const double bottom = ps.PPBot != 0 ? double(ps.PPBot) * g.pageHeight : f.bottom * s;
    const double right = ps.PPRht != 0 ? double(ps.PPRht) * g.pageWidth : f.right * s;
    // Inside the area the printer prints on.
    const double edgeTop = printableTop(g), edgeLeft = printableLeft(g);
    const double from = std::max(top, edgeTop), to = std::min(bottom, edgeTop + g.printableHeight);
    const double start = std::max(left, edgeLeft), end = std::min(right, edgeLeft + g.printableWidth);
    PrintArea a;
    a.left = roundLong(start - edgeLeft);
    a.top = roundLong(from - edgeTop);
    // From here on right and bottom are a width and a height, measured from the new origin, not
    // positions on the sheet. Margins that cross make them zero or negative, as nothing here
    // limits them.
    a.right = roundLong(end - start);
    a.bottom = roundLong(to - from);
    return a;
}

PrintArea applyPageMargins(PrintDevice& dev, const PrintState& ps)
{
    const PageGeometry g = geometryOf(dev);
    const PrintArea a = printAreaFor(g, ps);
    dev.moveOrigin(a.left, a.top);
    // The same margins on the page turned: what a printout too wide for this page would have.
    const PageGeometry turned{g.pageHeight, g.pageWidth, g.printableHeight, g.printableWidth, g.printableTop,
                              g.printableLeft};
    // Top and left keep their twips on the turned page, while the bottom and right fractions are
    // taken of its swapped sides, so the turned width has to be computed afresh and cannot be
    // derived from `a`.
    dev.setTurnedWidth(printAreaFor(turned, ps).right);
    return a;
}

// Prints the maker's line in its own type and then puts back size, bold, italic and scale; the
// colour stays black for whatever prints next. A `right` of 0 or less leaves `x` as given.
void PrintPageFooter(PrintDevice& dev, double x, double points, double right)
{
    const PrintFont kept = dev.font();
    // The maker's line keeps its size in a printout whose type was made smaller to fit.
    const double scale = dev.fontScale();
    dev.setFontScale(1);
    dev.setFontSize(points);
    dev.setFontBold(true);
    dev.setFontItalic(true);
    dev.setForeColor(Qt::black);
    const QString maker = QStringLiteral("Vemo Investor Software");
    // The width is measured only after the font is set, since it depends on it. With x 9000, right
    // 10000 and a text 2500 wide, the line starts at 7500; a text wider than the page starts at 0.
    dev.setCurrentX(right > 0 ? std::max(0.0, std::min(x, right - dev.textWidth(maker))) : x);
    dev.print(maker);
    dev.setFontSize(kept.size);
    dev.setFontBold(kept.bold);
    dev.setFontItalic(kept.italic);
    dev.setFontScale(scale);
}

// On success the waiting text stays in the status panel until ClosePrintJob puts SavedPanel back;
// on refusal it is put back here, so the caller has nothing to close.
bool StartPrintWithFont(App& app, const QString& fontName, const QString& which)
{
    if (app.shell)
        app.shell->setStatusPanel(PrintingWait);
    if (!fontUnset(fontName))
        return true;
    if (app.prompter)
        app.prompter->message(which + QStringLiteral(" has to be set before the report can be printed.\r\n")
                                  + QStringLiteral("Select Fonts for both Font1 and Font2 then retry."),
                              which);
    if (app.shell)
        app.shell->setStatusPanel(app.print.SavedPanel);
    return false;
}

// The error number and text count only when `sent` is false, and a number of 0 is reported as a
// general printer error. The notice about smaller type is given only for a document that went out.
void ClosePrintJob(App& app, PrintDevice& dev, bool sent, int errorNumber, const QString& errorText)
{
    if (!sent) {
        dev.abortDoc();
        if (app.prompter)
            ShowFileError(*app.prompter, errorNumber ? errorNumber : PrintDevice::PrinterError, errorText);
    } else {
        TellSmallType(app, dev);
    }
    if (app.shell)
        app.shell->setStatusPanel(app.print.SavedPanel);
}

QString SmallTypeText(double points, double landscapePoints, bool toKeepPage, double headingPoints, bool tooWide,
                      SmallTypeCause cause, bool fewerSheets)
{
    const auto size = [](double p) { return QString::number(p, 'f', 1); };
    // No body size means that only the column headings were made smaller.
    if (points <= 0)
        return QStringLiteral("The column headings of this printout are too wide for the page at the printer fonts "
                              "chosen: they are printed in %1 point type.")
            .arg(size(headingPoints));
    const QString what = cause == SmallTypeCause::Headings ? QStringLiteral("column headings")
        : cause == SmallTypeCause::Names                   ? QStringLiteral("names")
                                                           : QStringLiteral("figures");
    // Names whose lines the smaller type keeps (they would wrap further at the size chosen).
    const QString names = cause == SmallTypeCause::Names ? QStringLiteral(" to stand each on one line") : QString();
    // Smaller still than the page needs: why.
    const QString smaller = toKeepPage ? QStringLiteral("keeps its last rows from taking a page of their own")
                                       : QStringLiteral("takes fewer sheets");
    // Keeping the last rows on the page takes precedence over saving sheets as the reason given.
    // `tooWide` decides only between the first two wordings; with neither reason set, the width is
    // always named as the cause.
    QString text = (toKeepPage || fewerSheets) && tooWide
        ? QStringLiteral("The %1 of this printout are too wide for the page at the printer fonts chosen%2, and "
                         "a little smaller type %3: it is printed in %4 point type.")
              .arg(what, names, smaller, size(points))
        : toKeepPage
        ? QStringLiteral("This printout is printed in %1 point type, a little under the printer font chosen, "
                         "so that its last rows do not take a page of their own.")
              .arg(size(points))
        : QStringLiteral("The %1 of this printout are too wide for the page at the printer fonts chosen%2: "
                         "it is printed in %3 point type.")
              .arg(what, names, size(points));
    // Sizes are compared as printed, to a tenth: headings at 8.04 beside a body at 8.0 would both
    // read 8.0, so nothing is added.
    if (headingPoints > 0 && size(headingPoints) != size(points))
        text += QStringLiteral(" Its column headings are printed in %1 point type.").arg(size(headingPoints));
    // Only where the landscape page prints it larger as the user reads the sizes, to a tenth.
    if (landscapePoints > points && size(landscapePoints) != size(points))
        text += NL + QStringLiteral("A landscape page holds it in %1 point type: choose Landscape in the Page Setup "
                                    "and print it again.")
                         .arg(size(landscapePoints));
    return text;
}

// The record is taken from the device even where there is no prompter to show it.
void TellSmallType(App& app, PrintDevice& dev)
{
    const PrintDevice::SmallType t = dev.takeSmallType();
    if ((t.points <= 0 && t.headingPoints <= 0) || !app.prompter)
        return;
    // A turned size of 0 suppresses the advice to choose landscape, which makes sense only for
    // orientation 1.
    const QString text = SmallTypeText(t.points, t.orientation == 1 ? t.turnedPoints : 0, t.toKeepPage, t.headingPoints,
                                       t.tooWide, t.cause, t.fewerSheets);
    // The whole text is compared, so a copy that comes out at another size is told again.
    if (text == app.print.SmallTypeTold)
        return;  // told for the copy before
    app.print.SmallTypeTold = text;
    app.prompter->message(text, QStringLiteral("Print"));
}

// The step is 1.3 times the rounded text height of the current font: a height of 240 gives 312. A
// result that CInt cannot hold gives 0, which callers must test before dividing by it.
int printerLineStep(const PrintDevice& dev)
{
    const double h = std::nearbyint(dev.textHeight(QStringLiteral("R")));
    return CInt(h * 1.3).value_or(0);
}

// The reduction is counted in lines of the default type size, so larger type gives up fewer of its
// own lines for about the same height of paper. A `step` of 0 or less stands for the current
// font's step.
int MarginLines(const PrintDevice& dev, const PrintState& ps, double step)
{
    const int lines = ps.PrnMarginLines;
    if (lines <= 0)
        return 0;
    if (step <= 0)
        step = printerLineStep(dev);
    const double h = std::nearbyint(dev.lineHeightAt(MarginLinePoints));
    const double defaultStep = CInt(h * 1.3).value_or(0);
    if (step <= defaultStep || defaultStep <= 0)
        return lines;
    // A reduction asked for leaves at least a line free.
    return std::clamp(int(std::floor(double(lines) * defaultStep / step + 1e-9)), 1, lines);
}

// Counts whole lines from the current print position down to `bottom`, so it gives a full page
// only when called at the top: 1000 left at a step of 312 holds 3.
int GetPrinterLinesPerPage(const PrintDevice& dev, qint32 bottom)
{
    const int step = printerLineStep(dev);
    if (step == 0)
        return 0;
    const double room = std::nearbyint(double(bottom) - dev.currentY());
    return int(std::trunc(room / step));
}

// ---- Stored settings ----

QString SingleStr(float v)
{
    // The shortest decimal that reads back as the same single, then the standard form.
    return StrNumber(QString::number(double(v), 'g', 7).toDouble());
}

void SavePageMargins(const PrintState& ps)
{
    // Failures are not reported: the margins stay in force for this run.
    WriteVemoIni(PageSection, QStringLiteral("PPTop"), StrNumber(double(ps.PPTop)));
    // The fractions are singles and go through SingleStr; widened directly to double, 0.9 would be
    // stored as 0.89999998 or so.
    WriteVemoIni(PageSection, QStringLiteral("PPBot"), SingleStr(ps.PPBot));
    WriteVemoIni(PageSection, QStringLiteral("PPLft"), StrNumber(double(ps.PPLft)));
    WriteVemoIni(PageSection, QStringLiteral("PPRht"), SingleStr(ps.PPRht));
    WriteVemoIni(PageSection, QStringLiteral("Orient"), StrNumber(double(ps.RepOrient)));
}

QString MarginLinesFile(const QString& sysPath)
{
    return files::resolve(dataFile(sysPath, QStringLiteral("VemoPt.dat")));
}

// Unlike the margins, a failure here is handed back to the caller.
FileError WriteMarginLinesFile(const QString& sysPath, qint16 lines)
{
    const QByteArray line = (StrNumber(double(lines)) + QStringLiteral(" \r\n")).toLatin1();
    return files::writeAtomic(MarginLinesFile(sysPath), line);
}

// A missing answer, an overflow or a number outside 1 to 25 gives the default. Rounding comes
// before the range test, so 25.4 is accepted as 25 while 25.6 becomes 26 and is refused.
qint16 ParseMarginLines(const std::optional<QString>& answer)
{
    if (!answer)
        return DefaultMarginLines;
    bool overflow = false;
    const double v = Val(*answer, &overflow);
    const auto n = overflow ? std::nullopt : CInt(v);
    if (!n || *n < 1 || *n > 25)
        return DefaultMarginLines;
    return *n;
}

// ---- The picture ----

void PagePicture::showPage(const PageGeometry& g, const PrintState& ps)
{
    // The page size comes first because the bottom and right lines below are fractions of it.
    width_ = g.pageWidth / Scale;
    height_ = g.pageHeight / Scale;
    const FirstUse f = firstUseLines(g);
    top = ps.PPTop != 0 ? ps.PPTop / Scale : f.top;
    bottom = ps.PPBot != 0 ? ps.PPBot * height_ : f.bottom;
    left = ps.PPLft != 0 ? ps.PPLft / Scale : f.left;
    right = ps.PPRht != 0 ? ps.PPRht * width_ : f.right;
}

QString PagePicture::title() const
{
    return landscape() ? QStringLiteral("Printer Page (Landscape)")
                       : QStringLiteral("Printer Page (Portrait)");
}

// Picks the line under the pointer and copies it to x1, y1, x2, y2, the line that moves during the
// drag. Where top and bottom are both within Tolerance, top is taken, and left likewise goes
// before right. A press away from every line leaves no drag, so later moves and the release do
// nothing.
void PagePicture::mouseDown(double x, double y)
{
    dragging_ = false;
    line_ = 0;
    auto near = [](double pos, double at) {
        return pos - Tolerance <= at && at <= pos + Tolerance;
    };
    if (near(top, y)) {
        line_ = 'T';
        x1 = 1, y1 = top, x2 = width_, y2 = top;
    } else if (near(bottom, y)) {
        line_ = 'B';
        x1 = 1, y1 = bottom, x2 = width_, y2 = bottom;
    }
    // Near a corner the vertical line is the one that moves.
    if (near(left, x)) {
        line_ = 'L';
        x1 = left, y1 = 1, x2 = left, y2 = height_;
    } else if (near(right, x)) {
        line_ = 'R';
        x1 = right, y1 = 1, x2 = right, y2 = height_;
    }
    dragging_ = line_ != 0;
}

// Moves only the drag line; the margins keep their values until the button is released. True means
// that the line has a new position.
bool PagePicture::mouseMove(double x, double y)
{
    if (!dragging_)
        return false;
    changed_ = true;
    // Outside the page the line stays at its last place inside, which is what a release there
    // stores.
    if (x < 1 || x > width_ || y < 1 || y > height_)
        return false;
    if (line_ == 'L' || line_ == 'R')
        x1 = x2 = x;
    else
        y1 = y2 = y;
    return true;
}

void PagePicture::mouseUp()
{
    // Both ends of the drag line share the coordinate that moves, so one end is enough. A press
    // released without a move stores the margin's old value again.
    if (dragging_) {
        switch (line_) {
        case 'T': top = y1; break;
        case 'B': bottom = y1; break;
        case 'L': left = x1; break;
        case 'R': right = x1; break;
        default: break;
        }
    }
    dragging_ = false;
}

// Needs the page size from showPage. On a sheet 15840 twips high the top margin later stores as
// 792 and the bottom as 0.9.
void PagePicture::defaultMargins()
{
    top = 0.05 * height_;
    bottom = 0.9 * height_;
    left = 0.05 * width_;
    right = 0.94 * width_;
    changed_ = true;
}

// The reverse of showPage: top and left go back to twips, bottom and right to fractions of the
// page. Without a page size the fractions become 0, which reads as not set and also avoids
// dividing by zero. Nothing is written to disk here; SavePageMargins does that.
void PagePicture::storeInto(PrintState& ps) const
{
    ps.PPTop = roundLong(Scale * top);
    ps.PPLft = roundLong(Scale * left);
    ps.PPBot = height_ > 0 ? float(bottom / height_) : 0.f;
    ps.PPRht = width_ > 0 ? float(right / width_) : 0.f;
}

} // namespace vemo
