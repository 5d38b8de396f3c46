/*
 * Prints text and lines on a QPrinter, with positions in twips (20 to the point) and a cursor that
 * print() moves along. No explicit start is needed: print, line and newPage call begin(), which
 * opens the painter on first use. endDoc closes the document and reports success, while abortDoc
 * drops it; both put the page number and cursor back to 0. The first failure is kept in error_ and
 * errorText_ for the caller.
 */
#include "PrintDevice.h"
#include "PrintState.h"
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <QPrinterInfo>

namespace vemo {

namespace {
constexpr double TwipsPerPoint = 20;
constexpr double DotsPerInch = 300;  // the unit of drawWidth
} // namespace

// The printer is borrowed and must outlive this device.
PrintDevice::PrintDevice(QPrinter& printer) : printer_(&printer) {}

// printer_ is taken from owned_, so owned_ has to be declared before it in the class: members are
// initialised in the order of declaration.
PrintDevice::PrintDevice(std::unique_ptr<QPrinter> owned)
    : owned_(std::move(owned)), printer_(owned_.get())
{
}

std::unique_ptr<PrintDevice> PrintDevice::pdf(const QString& path)
{
    return pdf(path, QPageSize(QPageSize::A4));
}

std::unique_ptr<PrintDevice> PrintDevice::pdf(const QString& path, const QPageSize& size)
{
    auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    p->setOutputFormat(QPrinter::PdfFormat);
    p->setOutputFileName(path);
    p->setPageSize(size);
    // With no margins the printable area is the whole sheet, so scaleWidth and pageWidth agree.
    p->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    p->setPageOrientation(QPageLayout::Portrait);
    return std::unique_ptr<PrintDevice>(new PrintDevice(std::move(p)));
}

bool PrintDevice::printerInstalled()
{
    return !QPrinterInfo::availablePrinters().isEmpty();
}

PrintDevice::~PrintDevice()
{
    // An open document is ended here, not aborted. The painter must finish while its printer still
    // exists.
    if (painter_ && painter_->isActive())
        painter_->end();
}

int PrintDevice::orientation() const
{
    return printer_->pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
}

// 1 is portrait and 2 is landscape; other values are ignored without an error.
void PrintDevice::setOrientation(int orient)
{
    if (orient != 1 && orient != 2)
        return;
    const auto o = orient == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;
    if (printer_->pageLayout().orientation() == o)
        return;
    // While a page is open the change applies from the next page on.
    if (!printer_->setPageOrientation(o))
        fail(QStringLiteral("The printer cannot change its orientation."));
}

// A4 upright is 595 points wide, which gives 11900 twips; turned to landscape, the width is the
// long side.
double PrintDevice::pageWidth() const
{
    return printer_->pageLayout().fullRectPoints().width() * TwipsPerPoint;
}

double PrintDevice::pageHeight() const
{
    return printer_->pageLayout().fullRectPoints().height() * TwipsPerPoint;
}

double PrintDevice::scaleWidth() const
{
    return printer_->pageLayout().paintRectPoints().width() * TwipsPerPoint;
}

double PrintDevice::scaleHeight() const
{
    return printer_->pageLayout().paintRectPoints().height() * TwipsPerPoint;
}

// The offset is added to each position as it is drawn; the cursor itself does not move.
void PrintDevice::moveOrigin(double left, double top)
{
    originX_ = left;
    originY_ = top;
}

// At 1200 dots per inch and 1440 twips per inch this is 0.833, so 720 twips become 600 dots.
double PrintDevice::devPerTwip() const
{
    return printer_->resolution() / TwipsPerInch;
}

double PrintDevice::toDevX(double x) const { return (x + originX_) * devPerTwip(); }
double PrintDevice::toDevY(double y) const { return (y + originY_) * devPerTwip(); }

QFont PrintDevice::qfont() const
{
    QFont f(font_.name);
    f.setPointSizeF(font_.size > 0 ? font_.size : 10);
    f.setBold(font_.bold);
    f.setItalic(font_.italic);
    f.setUnderline(font_.underline);
    f.setStrikeOut(font_.strikeout);
    return f;
}

double PrintDevice::textWidth(const QString& text) const
{
    // Measured for the printer and not the screen, then divided back from dots into twips.
    QFontMetricsF fm(qfont(), printer_);
    return fm.horizontalAdvance(text) / devPerTwip();
}

double PrintDevice::textHeight(const QString& text) const
{
    QFontMetricsF fm(qfont(), printer_);
    // Empty text still counts as one line; "a\nb" counts as two.
    const int lines = int(text.count(QLatin1Char('\n'))) + 1;
    return fm.height() * lines / devPerTwip();
}

void PrintDevice::fail(const QString& text)
{
    // Later failures often follow from the first, so they do not replace its text.
    if (error_ == 0) {
        error_ = PrinterError;
        errorText_ = text;
    }
}

bool PrintDevice::begin()
{
    // After a failure nothing more is drawn, since the drawing methods stop when this returns
    // false.
    if (!ok())
        return false;
    if (painter_ && painter_->isActive())
        return true;
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_)) {
        fail(printer_->outputFileName().isEmpty()
                 ? QStringLiteral("The printer cannot be used.")
                 : QStringLiteral("Cannot write the file %1.").arg(printer_->outputFileName()));
        painter_.reset();
        return false;
    }
    page_ = 1;
    return true;
}

void PrintDevice::print(const QString& text, bool endLine)
{
    if (!begin())
        return;
    // The height of one line, whatever the text. With 240 twips a line, no offset and 16840
    // printable, a line at 16560 fits (16800), while the next, at 16800, goes to a new page. At
    // the top of a page the test is skipped, so a line taller than the page is still printed
    // there.
    const double h = textHeight();
    // A line that would run past the printable area starts a new page, as a printer does.
    if (curY_ > 0 && curY_ + originY_ + h > scaleHeight())
        newPage();
    if (!text.isEmpty()) {
        const QFont f = qfont();
        painter_->setFont(f);
        painter_->setPen(fore_);
        QFontMetricsF fm(f, printer_);
        // drawText wants the baseline, so the ascent is added to put the top of the text at curY_.
        painter_->drawText(QPointF(toDevX(curX_), toDevY(curY_) + fm.ascent()), text);
    }
    if (endLine) {
        curX_ = 0;
        curY_ += h;
    } else {
        curX_ += textWidth(text);
    }
}

void PrintDevice::newLine()
{
    // Empty text draws nothing but moves down one line, and can start the document or a new page
    // as any other line does.
    print(QString(), true);
}

void PrintDevice::line(double x1, double y1, double x2, double y2)
{
    if (!begin())
        return;
    QPen pen(fore_);
    pen.setStyle(Qt::SolidLine);
    // A drawWidth_ of 3 is 12 dots on a 1200 dpi printer, so a line keeps its thickness at any
    // resolution.
    pen.setWidthF(drawWidth_ * printer_->resolution() / DotsPerInch);
    painter_->setPen(pen);
    painter_->drawLine(QPointF(toDevX(x1), toDevY(y1)), QPointF(toDevX(x2), toDevY(y2)));
}

void PrintDevice::newPage()
{
    if (!begin())
        return;
    // If nothing has been printed yet, begin() has just opened page 1, which then stays blank.
    if (!printer_->newPage()) {
        fail(QStringLiteral("The printer cannot start a new page."));
        return;
    }
    ++page_;
    curX_ = 0;
    curY_ = 0;
}

bool PrintDevice::endDoc()
{
    // Starts from earlier failures, so a document that went wrong on the way returns false even if
    // it closes well.
    bool good = ok();
    if (painter_ && painter_->isActive()) {
        if (!painter_->end())
            good = false;
        if (printer_->printerState() == QPrinter::Error)
            good = false;
    }
    painter_.reset();
    page_ = 0;
    curX_ = 0;
    curY_ = 0;
    if (!good)
        fail(QStringLiteral("The document could not be printed."));
    return good;
}

void PrintDevice::abortDoc()
{
    if (painter_ && painter_->isActive()) {
        // The abort comes before the painter ends, because ending it first would complete the job.
        printer_->abort();
        painter_->end();
    }
    painter_.reset();
    page_ = 0;
    curX_ = 0;
    curY_ = 0;
}

QPrinter* programPrinter(PrintState& ps)
{
    // Made once and kept in ps, which owns it. Without a default printer the first one available
    // is taken; with none the result is null and the next call looks again.
    if (!ps.Printer) {
        QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull()) {
            const auto all = QPrinterInfo::availablePrinters();
            if (all.isEmpty())
                return nullptr;
            info = all.first();
        }
        ps.Printer = std::make_shared<QPrinter>(info, QPrinter::HighResolution);
    }
    return ps.Printer.get();
}

std::unique_ptr<PrintDevice> openPrintDevice(PrintState& ps)
{
    // A device supplied through OpenDevice takes precedence. Otherwise the device borrows the
    // printer kept in ps, which must outlive it, and the result is null when there is no printer.
    if (ps.OpenDevice)
        return ps.OpenDevice();
    QPrinter* p = programPrinter(ps);
    return p ? std::make_unique<PrintDevice>(*p) : nullptr;
}

} // namespace vemo
