#include "reflists/BankStatementPrint.h"
#include "core/App.h"
#include "core/Dates.h"
#include "core/Format.h"
#include "core/Sheet.h"
#include "core/ShellServices.h"
#include "print/PageSetup.h"
#include "print/PrintColumns.h"
#include "print/PrintDevice.h"
#include "print/PrinterFonts.h"
#include <algorithm>
#include <array>
#include <optional>
#include <cmath>

namespace vemo {

namespace {
constexpr std::array<double, 7> ColumnEnds = {0.10, 0.15, 0.50, 0.65, 0.80, 0.85, 0.90};

class Statement {
public:
    Statement(App& app, PrintDevice& dev, const Sheet& grid) : app_(app), dev_(dev), grid_(grid) {}

    BankStatementResult run()
    {
        PrintState& ps = app_.print;
        if (!StartPrintWithFont(app_, ps.Font1Name, QStringLiteral("Font1")))
            return result_;
        if (fontSizeValue(ps.Font1Size).value_or(0) == 0)
            ps.Font1Size = QStringLiteral("9");  // kept for the rest of the run
        busy_.emplace(app_.shell);

        dev_.setOrientation(ps.RepOrient);
        const PrintFont body = printerFont(ps, false);
        dev_.setFont(body);
        dev_.setForeColor(Qt::black);
        bodySize_ = body.size;
        const PrintArea area = applyPageMargins(dev_, ps);
        right_ = area.right;
        bottom_ = area.bottom;
        lh_ = printerLineStep(dev_);
        zi_ = std::nearbyint(dev_.textWidth(QStringLiteral("ZI")));
        for (size_t i = 0; i < ColumnEnds.size(); ++i)
            p_[i] = std::nearbyint(right_ * ColumnEnds[i]);
        if (lh_ > 0)
            layOut();
        bodyScale_ = dev_.fontScale();
        if (lh_ > 0 && right_ > 0)
            fitTitle();
        result_.rowsPerPage = StatementRowsPerPage(bottom_, lh_, MarginLines(dev_, ps, lh_), topLines(1) + 3);

        if (lh_ <= 0 || right_ <= 0 || bottom_ <= 0) {
            finish(false, PrintDevice::PrinterError, QStringLiteral("The page margins leave no room to print."));
            return result_;
        }
        printRows();
        closingLine();
        const bool sent = dev_.ok() && dev_.endDoc();
        finish(sent, dev_.errorNumber(), dev_.errorText());
        return result_;
    }

private:
    QString names(int i) const
    {
        const QStringList& n = app_.hand.BankNames;
        return i < n.size() ? n[i].trimmed() : QString();
    }

    void finish(bool sent, int errorNumber, const QString& errorText)
    {
        result_.printed = sent;
        result_.pages = sent ? page_ : 0;
        busy_.reset();
        ClosePrintJob(app_, dev_, sent, errorNumber, errorText);
    }

    // Column 2 starts at its position, column 6 is centred in a box "ZI" wide, the others
    // end at theirs.
    TextPlace placeOf(int c) const
    {
        return c == 2 ? TextPlace{TextPlace::Start, 0}
             : c == 6 ? TextPlace{TextPlace::Centre, zi_ / 2}
                      : TextPlace{TextPlace::End, 0};
    }
    void place(int c, const QString& text)
    {
        if (c < 1 || c > int(p_.size()))
            return;
        dev_.setCurrentX(cols_.x(c, dev_.textWidth(text), placeOf(c)));
        dev_.print(text, false);
    }

    // Each column as far from the one before as its widest entry and heading need; the fonts
    // smaller where the page cannot hold them.
    void layOut()
    {
        const int n = std::min(grid_.maxCol(), int(p_.size()));
        cols_ = PrintColumns(std::vector<double>(p_.begin(), p_.end()), right_, 0);
        const auto texts = [&](int r) {
            std::vector<std::pair<int, QString>> t;
            for (int c = 1; c <= n; ++c)
                t.emplace_back(c, r ? grid_.textRC(r, c) : grid_.colText(c).trimmed());
            return t;
        };
        const auto at = [this](int c) { return placeOf(c); };
        for (int r = 1; r <= grid_.maxRow(); ++r)
            if (!grid_.isNoteRow(r))  // printed whole, across the page
                cols_.addLine(dev_, texts(r), at);
        dev_.setFontBold(true);
        cols_.addLine(dev_, texts(0), at);
        dev_.setFontBold(false);
        cols_.fitTo(dev_);
        for (size_t i = 0; i < p_.size(); ++i)
            p_[i] = cols_.at(int(i) + 1);
        lh_ = std::max(1, printerLineStep(dev_));
    }

    // The title's parts: the account (its number, name and type) and today's date, over as
    // many lines as the page needs, in smaller type only where a word of it is wider than the page.
    void fitTitle()
    {
        titleFont(10);
        const std::vector<TitlePart> parts = {
            {QStringLiteral("Bank Account  ") + names(0), QString()},
            {names(1), QString(5, QLatin1Char(' '))},
            {names(2), QString(5, QLatin1Char(' '))},
            {FormatMediumDate(app_.today()), QString(12, QLatin1Char(' '))}};
        const double width = right_ - titleLeft();
        titleSize_ = 10 * TitleScale(dev_, parts, width);
        titleFont(titleSize_);
        titleLines_ = FitTitleLines(dev_, parts, width);
        titleStep_ = std::max(double(lh_), dev_.textHeight());
        bodyFont();
    }
    double titleLeft() const { return right_ * 0.001; }
    // The title at its own size, whatever the columns made of the body's.
    void titleFont(double size)
    {
        dev_.setFontBold(true);
        dev_.setFontSize(size);
        dev_.setFontScale(1);
    }
    void bodyFont()
    {
        dev_.setFontSize(bodySize_);
        dev_.setFontBold(false);
        dev_.setFontScale(bodyScale_);
    }
    QString pageText(int page) const { return QStringLiteral("Page  ") + StrNumber(double(page)); }
    // Where the page number of `page` starts beside the title's last line; -1 where it does
    // not fit there and takes the line under the title.
    double pageBeside(int page)
    {
        titleFont(titleSize_);
        const double titleEnd = titleLeft() + dev_.textWidth(titleLines_.value(titleLines_.size() - 1))
                              + dev_.textWidth(QStringLiteral("  "));
        bodyFont();
        const double at = std::max(double(p_[6]), titleEnd);
        return at + dev_.textWidth(pageText(page)) > right_ ? -1 : at;
    }
    // The lines the title and page number of `page` take, counted in body lines (the column
    // headings stand on the second line under them).
    int topLines(int page)
    {
        const int n = std::max(1, int(titleLines_.size())) + (pageBeside(page) < 0 ? 1 : 0);
        return std::max(2, int(std::ceil(n * titleStep_ / lh_ - 0.01)));
    }

    void heading()
    {
        if (page_ > 1)
            dev_.newPage();
        titleFont(titleSize_);
        for (int i = 0; i < titleLines_.size(); ++i) {
            dev_.setCurrentY(i * titleStep_);
            dev_.setCurrentX(titleLeft());
            dev_.print(titleLines_[i], false);
        }
        bodyFont();
        // The page number beside the title where the page holds it, else on the line under it.
        const double last = std::max(0.0, double(titleLines_.size() - 1));
        if (const double at = pageBeside(page_); at >= 0) {
            dev_.setCurrentY(last * titleStep_);
            dev_.setCurrentX(at);
        } else {
            dev_.setCurrentY((last + 1) * titleStep_);
            dev_.setCurrentX(right_ - dev_.textWidth(pageText(page_)));
        }
        dev_.print(pageText(page_), true);
        line_ = topLines(page_) + 1;
        dev_.setCurrentY(double(lh_) * line_);
        dev_.setFontBold(true);
        dev_.setFontItalic(false);
        for (int c = 1; c <= grid_.maxCol(); ++c) {
            const QString h = grid_.colText(c).trimmed();
            if (!h.isEmpty())
                place(c, h);
        }
        dev_.newLine();
        dev_.setFontBold(false);
        line_ += 2;
        dev_.setCurrentY(double(lh_) * line_);
    }

    void printRows()
    {
        int first = 1, last = grid_.maxRow();
        if (app_.print.PrnSelected) {
            const CellRange sel = grid_.selection();
            first = sel.row1 >= 1 ? sel.row1 : grid_.activeRow();
            last = sel.row2 >= first ? sel.row2 : first;
            last = std::min(last, grid_.maxRow());
        }
        page_ = 1;
        line_ = 1;
        heading();
        // NEEDS: the lines the page must hold from the next line, 0 where none follows: no
        // page of headings and the maker's line alone after the last row, which goes with it.
        const auto nextLine = [this](int needs) {
            ++line_;
            if (needs > 0 && full(line_ + needs - 1)) {
                ++page_;
                line_ = 1;
                heading();
            }
            dev_.setCurrentY(double(lh_) * line_);
            return dev_.ok();
        };
        const auto linesOf = [this](int r) {
            return grid_.isNoteRow(r) ? int(NoteLines(dev_, grid_, r, right_).size()) : 1;
        };
        // A note's label ("Folder that cannot be reached:") with the first line of what it labels.
        const auto labels = [&](int r) {
            return r < last && grid_.isNoteRow(r) && grid_.isNoteRow(r + 1)
                && NoteLines(dev_, grid_, r, right_).value(linesOf(r) - 1).trimmed().endsWith(QLatin1Char(':'));
        };
        const auto needsFor = [&](int next) {
            if (next <= last && labels(next))
                return linesOf(next) + 1;
            return next > last ? 0 : next == last && linesOf(last) == 1 ? 2 : 1;
        };
        for (int r = first; r <= last && dev_.ok(); ++r) {
            if (grid_.isNoteRow(r)) {
                // What was left out, whole, across the page.
                const int lines = linesOf(r);
                int line = 0;
                PrintNoteRow(dev_, grid_, r, 0, right_, [&] {
                    ++line;
                    const bool ok = nextLine(r == last && line + 1 == lines ? 2 : 1);
                    bodyFont();
                    return ok;
                });
                nextLine(needsFor(r + 1));
                continue;
            }
            for (int c = 1; c <= grid_.maxCol(); ++c)
                place(c, grid_.textRC(r, c));
            ++result_.rows;
            nextLine(needsFor(r + 1));
        }
    }

    bool full(int line) const { return StatementPageFull(line, lh_, bottom_, MarginLines(dev_, app_.print, lh_)); }

    // The maker's line a line below the last row, right under it where the page has no room
    // for the blank line.
    void closingLine()
    {
        if (!full(line_ + 1))
            ++line_;
        dev_.setCurrentY(double(lh_) * line_);
        PrintPageFooter(dev_, p_[1], 8);
    }

    App& app_;
    PrintDevice& dev_;
    const Sheet& grid_;
    BankStatementResult result_;
    std::optional<BusyPointer> busy_;
    double bodySize_ = 9;
    double bodyScale_ = 1;  // the body's share of its size, where the columns need it smaller
    qint32 right_ = 0, bottom_ = 0;
    int lh_ = 0;
    double zi_ = 0;
    std::array<double, 7> p_{};
    PrintColumns cols_;
    QStringList titleLines_;
    double titleSize_ = 10;
    double titleStep_ = 0;
    int page_ = 1;
    int line_ = 1;
};
} // namespace

int StatementRowsPerPage(qint32 bottom, int lineHeight, int marginLines, int firstLine)
{
    if (lineHeight <= 0)
        return 0;
    int rows = 0;
    for (int line = firstLine;; ) {
        ++rows;
        ++line;
        if (StatementPageFull(line, lineHeight, bottom, marginLines) || rows > 100000)
            return rows;
    }
}

BankStatementResult PrintBankAC(App& app, PrintDevice& dev, const Sheet& grid)
{
    return Statement(app, dev, grid).run();
}

} // namespace vemo
