/*
 * Carries a printed list from page set-up to the end of the document. start sets the page measures
 * (right, bottom, lh) that the placing methods work from, so it must succeed before they are used.
 * Fitting columns can change the type size and therefore measures lh again. A failure in start or
 * end goes through finish, which drops the document and reports the error.
 */
#include "print/ListPrint.h"
#include "print/PageSetup.h"
#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/Format.h"
#include "core/Sheet.h"
#include "print/PrintColumns.h"
#include "print/PrinterFonts.h"
#include <algorithm>
#include <cmath>

namespace vemo {

int ListLinesPerPage(qint32 bottom, int lineHeight, int marginLines)
{
    // Whole lines only: bottom 1000 with line height 30 gives 33, less 3 margin lines leaves 30. A
    // height of zero gives 0 instead of a division by zero.
    return lineHeight > 0 ? int(bottom / lineHeight) - marginLines : 0;
}

QString ListPageText(int page) { return QStringLiteral("Page  ") + StrNumber(double(page)); }

ListPrint::ListPrint(App& app, PrintDevice& dev, const QString& caption) : app_(app), dev_(dev)
{
    if (app_.shell) {
        app_.shell->taskBox().start(caption, PrintingWait);
        busy_.emplace(app_.shell);
    }
}

ListPrint::~ListPrint()
{
    // Reset by hand, because a member is otherwise destroyed after this body, when the task box
    // has already closed.
    busy_.reset();
    if (app_.shell)
        app_.shell->taskBox().close();
}

bool ListPrint::start(const PrintFont& font)
{
    dev_.setOrientation(app_.print.RepOrient);
    dev_.setFont(font);
    dev_.setForeColor(Qt::black);
    const PrintArea area = applyPageMargins(dev_, app_.print);
    right = area.right;
    bottom = area.bottom;
    // Measured after setFont, since the line step depends on the font.
    lh = printerLineStep(dev_);
    if (lh > 0 && right > 0 && bottom > 0)
        return true;
    finish(PrintDevice::PrinterError, QStringLiteral("The page margins leave no room to print."));
    return false;
}

ListPrintResult ListPrint::end()
{
    if (dev_.ok() && dev_.endDoc()) {
        result.printed = true;
        result.pages = page;
        TellSmallType(app_, dev_);
        return result;
    }
    finish(dev_.errorNumber(), dev_.errorText());
    return result;
}

void ListPrint::finish(int errorNumber, const QString& errorText)
{
    dev_.abortDoc();
    result.printed = false;
    result.pages = 0;
    ShowFileError(*app_.prompter, errorNumber ? errorNumber : PrintDevice::PrinterError, errorText);
}

void ListPrint::fit(PrintColumns& cols)
{
    cols.fitTo(dev_);
    lh = std::max(1, printerLineStep(dev_));
}

void FitEntryPairs(PrintDevice& dev, std::span<double, 4> at, double right, const Sheet& grid, int first, int last,
                   const QStringList& heads)
{
    // Two pairs stand side by side; each row is measured in both, so the widths hold whichever
    // pair it lands in.
    PrintColumns cols({at[0], at[1], at[2], at[3]}, right, 0);
    for (int r = first; r <= last; ++r)
        cols.addRow(dev, {grid.textRC(r, 1), grid.textRC(r, 2), grid.textRC(r, 1), grid.textRC(r, 2)});
    if (!heads.isEmpty()) {
        const bool bold = dev.font().bold;
        dev.setFontBold(true);
        cols.addRow(dev, heads);
        dev.setFontBold(bold);
    }
    cols.fitTo(dev);
    for (size_t k = 0; k < 4; ++k)
        at[k] = cols.at(int(k) + 1);
}

void ListPrint::fitPairs(std::span<double, 4> at, const Sheet& grid, int first, int last, const QStringList& heads)
{
    FitEntryPairs(dev_, at, right, grid, first, last, heads);
    lh = std::max(1, printerLineStep(dev_));
}

int ListPrint::marginLines() const { return MarginLines(dev_, app_.print, lh); }

double ListPrint::at(double fraction) const { return std::nearbyint(right * fraction); }

void ListPrint::put(double x, const QString& text, bool endLine)
{
    dev_.setCurrentX(x);
    dev_.print(text, endLine);
}

void ListTitleAndPage(PrintDevice& dev, double right, const QString& title, double x, const QString& pageText,
                      double pageX, double band)
{
    // Keeps the page text inside the right edge: with right 1000 and a text 80.2 wide, a pageX of
    // 950 becomes 919.
    const double px = std::max(0.0, std::min(pageX, right - std::ceil(dev.textWidth(pageText))));
    // A title from x: centred on a band that puts it there, within the page.
    const double w = std::nearbyint(dev.textWidth(title));
    // With x 100 and w 300 the band is 500, and centring starts the title at (500 - 300) / 2 =
    // 100.
    const double width = band > 0 ? band : std::min(2 * x + w, right);
    PrintTitleAndPage(dev, title, pageText, px, width);
}

void ListPrint::titleAndPage(const QString& title, double x, double pageX, double band)
{
    ListTitleAndPage(dev_, right, title, x, ListPageText(page), pageX, band);
}

void ListPrint::toLine(int n)
{
    line = n;
    // Counted from the top of the page, so a changed lh moves every line number.
    dev_.setCurrentY(double(lh) * line);
}

} // namespace vemo
