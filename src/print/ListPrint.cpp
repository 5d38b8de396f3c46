#include "print/ListPrint.h"
#include "print/PageSetup.h"
#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/Format.h"
#include "print/PrintColumns.h"
#include "print/PrinterFonts.h"
#include <algorithm>
#include <cmath>

namespace vemo {

int ListLinesPerPage(qint32 bottom, int lineHeight, int marginLines)
{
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

double ListPrint::at(double fraction) const { return std::nearbyint(right * fraction); }

void ListPrint::put(double x, const QString& text, bool endLine)
{
    dev_.setCurrentX(x);
    dev_.print(text, endLine);
}

void ListPrint::toLine(int n)
{
    line = n;
    dev_.setCurrentY(double(lh) * line);
}

} // namespace vemo
