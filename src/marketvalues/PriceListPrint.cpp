/*
 * Sets the rows of a grid two to a printed line and sends the wanted copies to the printer as one
 * document. PrintMV builds a printer object for a single call, and its run prepares font, margins
 * and column positions, prints the copies, then ends or aborts the document. The positions, the
 * line step and the current line are shared members, so run has to set them before a heading or a
 * row is placed.
 */
#include "marketvalues/PriceListPrint.h"
#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/Format.h"
#include "core/MainCaption.h"
#include "core/Sheet.h"
#include "core/ShellServices.h"
#include "print/PageSetup.h"
#include "print/ListPrint.h"
#include "print/PrintDevice.h"
#include "print/PrinterFonts.h"
#include <array>
#include <cmath>
#include <optional>

namespace vemo {

namespace {

// The rows start no higher than this line, even where the headings end above it.
constexpr int FirstRowLine = 4;
// Fractions of the printable width: code and price of the left pair, code and price of the right
// pair, then the two places the title line uses. A width of 10000 gives 1000, 2500, 5000, 6500,
// 7800 and 8800.
constexpr std::array<double, 6> Columns = {0.1, 0.25, 0.5, 0.65, 0.78, 0.88};

class PriceListPrinter {
public:
    PriceListPrinter(App& app, PrintDevice& dev, const Sheet& grid, const QString& title)
        : app_(app), dev_(dev), grid_(grid), title_(title)
    {
    }

    PriceListPrintResult run(int first, int last, int copies)
    {
        const PrintState& ps = app_.print;
        if (copies < 1)
            return result_;
        // Rows outside the grid are cut off. A range left empty still prints a page with its
        // headings and counts no rows.
        first = std::max(first, 1);
        last = std::min(last, grid_.maxRow());
        ProgressBox* box = app_.shell ? &app_.shell->taskBox() : nullptr;
        if (box)
            box->start(QStringLiteral("Market Values"), PrintingWait);
        // Held in an optional so that the busy pointer ends before the progress box closes, not
        // when run returns.
        std::optional<BusyPointer> busy(std::in_place, app_.shell);

        dev_.setOrientation(ps.RepOrient);
        dev_.setFont(printerFont(ps, true));
        dev_.setForeColor(Qt::black);
        const PrintArea area = applyPageMargins(dev_, ps);
        depth_ = area.bottom;
        right_ = area.right;
        pitch_ = printerLineStep(dev_);
        for (size_t i = 0; i < Columns.size(); ++i)
            x_[i] = CInt(area.right * Columns[i]).value_or(0);
        FitEntryPairs(dev_, std::span(x_).first<4>(), area.right, grid_, first, last,
                      {QStringLiteral("Code"), QStringLiteral("Price"), QStringLiteral("Code"), QStringLiteral("Price")});
        // Measured again after the fitting, so that the rows and the page-full test go by the font
        // then in force.
        pitch_ = printerLineStep(dev_);

        bool sent = false;
        // The heading divides by the line step, and a page without width or depth could take no
        // row.
        if (pitch_ <= 0 || area.right <= 0 || depth_ <= 0) {
            dev_.abortDoc();
            ShowFileError(*app_.prompter, PrintDevice::PrinterError,
                          QStringLiteral("The page margins leave no room to print."));
        } else {
            for (int c = 0; c < copies && dev_.ok(); ++c)
                printCopy(c, first, last);
            sent = dev_.ok() && dev_.endDoc();
            if (!sent) {
                dev_.abortDoc();
                ShowFileError(*app_.prompter, dev_.errorNumber() ? dev_.errorNumber() : PrintDevice::PrinterError,
                              dev_.errorText());
            }
        }
        result_.printed = sent;
        busy.reset();
        if (box)
            box->close();
        return result_;
    }

private:
    void printCopy(int copy, int first, int last)
    {
        // The first copy uses the page the document opens with. A later one starts its own page
        // once, even when the copy before ended on a full page, because pageDue is local to each
        // copy.
        if (copy > 0)
            dev_.newPage();
        page_ = 1;
        heading();
        bool left = true;
        bool pageDue = false;
        int rows = 0;
        for (int r = first; r <= last && dev_.ok(); ++r) {
            // A page is started only for a row that goes on it.
            if (pageDue) {
                dev_.newPage();
                ++page_;
                heading();
                pageDue = false;
            }
            place(left ? 0 : 2, grid_.textRC(r, 1));
            place(left ? 1 : 3, grid_.textRC(r, 2));
            ++rows;
            // The line moves on only after the right pair is filled: of five rows, 1 and 2 share a
            // line, 3 and 4 the next, and 5 stands alone on the left.
            if (!left) {
                ++line_;
                dev_.setCurrentY(double(pitch_) * line_);
                pageDue = PriceListPageFull(line_, depth_, pitch_, MarginLines(dev_, app_.print, pitch_));
            }
            left = !left;
        }
        // Overwritten by each copy, so the figures are those of one copy and not a sum.
        result_.rows = rows;
        result_.pages = page_;
    }

    void place(size_t column, const QString& text)
    {
        dev_.setCurrentX(x_[column]);
        dev_.print(text, false);
    }

    // Centred in the band from the left margin to x6.
    void centred(const QString& text, bool endLine)
    {
        // With x6 at 8800 and a text 2000 wide, the text starts at 3400.
        dev_.setCurrentX(std::trunc((x_[5] - std::nearbyint(dev_.textWidth(text))) / 2));
        dev_.print(text, endLine);
    }

    void heading()
    {
        dev_.setFontBold(true);
        dev_.setCurrentY(0);
        ListTitleAndPage(dev_, right_, ProgramName, 0, QStringLiteral("Page  ") + StrNumber(double(page_)), x_[4], x_[5]);
        centred(title_, true);
        dev_.newLine();
        place(0, QStringLiteral("Code"));
        place(1, QStringLiteral("Price"));
        place(2, QStringLiteral("Code"));
        place(3, QStringLiteral("Price"));
        line_ = std::max(FirstRowLine, int(std::ceil(dev_.currentY() / pitch_)) + 1);
        dev_.setCurrentY(double(pitch_) * line_);
        dev_.setFontBold(false);
    }

    App& app_;
    PrintDevice& dev_;
    const Sheet& grid_;
    QString title_;
    PriceListPrintResult result_;
    qint32 depth_ = 0, right_ = 0;
    int pitch_ = 0;
    std::array<double, 6> x_{};
    int page_ = 1;
    int line_ = FirstRowLine;
};

} // namespace

bool PriceListPageFull(int line, int depth, int pitch, int marginLines)
{
    if (pitch <= 0)
        return true;
    return line >= depth / pitch - marginLines;
}

PriceListPrintResult PrintMV(App& app, PrintDevice& dev, const Sheet& grid, const QString& title,
                             int first, int last, int copies)
{
    return PriceListPrinter(app, dev, grid, title).run(first, last, copies);
}

} // namespace vemo
