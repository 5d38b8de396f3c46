#include "options/OptionListPrint.h"
#include "options/OptionList.h"
#include "portfolio/AsxCodeList.h"
#include "print/PagePlan.h"
#include "print/PageSetup.h"
#include "print/PrintColumns.h"
#include "print/PrintDevice.h"
#include "print/PrinterFonts.h"
#include "print/ReportStyles.h"
#include "core/App.h"
#include "core/Dates.h"
#include "core/FileHelpers.h"
#include "core/Format.h"
#include "core/ShellServices.h"
#include <QHash>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace vemo {

namespace {

bool printedCol(int c)
{
    return c >= OptCol::Date && c <= OptCol::ProfitLoss && c != OptCol::Expiry && c != OptCol::Strike
        && c != OptCol::Contract && c != OptCol::Spare3 && c != OptCol::Spare22;
}

double fractionOf(int c)
{
    switch (c) {
    case OptCol::Date: return 0.001;
    case OptCol::Type: return 0.065;
    case OptCol::Open: return 0.105;
    case OptCol::Contracts: return 0.17;
    case OptCol::Price: return 0.25;
    case OptCol::Costs: return 0.31;
    case OptCol::GST: return 0.37;
    case OptCol::Total: return 0.44;
    case OptCol::AveContract: return 0.51;
    case OptCol::UnitsPerContract: return 0.58;
    case OptCol::TotalUnits: return 0.65;
    case OptCol::AveUnitCost: return 0.72;
    case OptCol::BuyContract: return 0.79;
    case OptCol::BuyCost: return 0.86;
    case OptCol::BuyDate: return 0.93;
    default: return 1;
    }
}

// The seven columns of the history in date order: where each stands on the page, and whether
// its text starts there (date, contract, particulars, memo) or ends there (the figures).
constexpr int OptDateSeqCols = 7;
constexpr std::array<double, OptDateSeqCols + 1> OptDateSeqFractions{0, 0.001, 0.07, 0.15, 0.2, 0.7, 0.8, 0.9};
bool optDateSeqEndsAt(int c) { return c == 3 || c == 5 || c == 6; }

class OptListPrinter {
public:
    OptListPrinter(App& app, PrintDevice& dev, const Sheet& grid) : app_(app), dev_(dev), grid_(grid) {}

    // The type the list's figures print in with printer font 2 at `points`, laid out as they
    // print, nothing printed (the history in date order prints at the size chosen).
    double measure(const OptListPrintRange& range, double points)
    {
        PrintState& ps = app_.print;
        if (range.dateSeq)
            return points;
        readNames(false);
        dev_.setOrientation(ps.RepOrient);
        PrintFont font = printerFont(ps, true);
        font.size = points;
        dev_.setFont(font);
        const PrintArea area = applyPageMargins(dev_, ps);
        w_ = area.right;
        h_ = area.bottom;
        if (w_ <= 0 || h_ <= 0)
            return points;
        for (int c = 1; c <= OptCol::Count; ++c)
            x_[size_t(c)] = double(float(w_ * fractionOf(c)));
        layOut(range);
        const double scale = cols_.scale();
        dev_.setFontScale(1);
        dev_.takeSmallType();
        return points * scale;
    }

    OptListPrintResult run(const OptListPrintRange& range)
    {
        PrintState& ps = app_.print;
        if (!StartPrintWithFont(app_, ps.Font2Name, QStringLiteral("Font2")))
            return {};
        BusyPointer busy(app_.shell);
        dateSeq_ = range.dateSeq;
        if (!dateSeq_)
            readNames();
        dev_.setOrientation(ps.RepOrient);
        dev_.setFont(printerFont(ps, true));
        dev_.setForeColor(Qt::black);
        bold1_ = ps.Font1Bold;
        const PrintArea area = applyPageMargins(dev_, ps);
        w_ = area.right;
        h_ = area.bottom;
        l_ = std::nearbyint(std::nearbyint(dev_.textHeight(QStringLiteral("R"))) * 1.1);
        if (l_ <= 0 || w_ <= 0 || h_ <= 0)
            return finish(false, PrintDevice::PrinterError, QStringLiteral("The page margins leave no room to print."));
        for (int c = 1; c <= OptCol::Count; ++c)
            x_[size_t(c)] = double(float(w_ * (dateSeq_ ? (c <= OptDateSeqCols ? OptDateSeqFractions[size_t(c)] : 1)
                                                         : fractionOf(c))));
        page_ = 1;
        if (dateSeq_)
            return runDateSeq();
        layOut(range);
        heading();
        pageLines_ = linesLeft();
        planRows(range);
        QString lastCode;
        bool totals = false;
        int blankAt = -1;  // the plan's blank line after the total printed last
        for (int r = 3; r <= grid_.maxRow() && dev_.ok(); ++r) {
            if (range.selectedOnly && (r < range.first || r > range.last) && !grid_.isNoteRow(r))
                continue;
            dev_.setFontBold(false);
            dev_.setFontItalic(false);
            if (grid_.isNoteRow(r)) {
                // What was left out, whole, across the page (a total's mark right under it, and
                // the space after its total where the page has room for it).
                note(r);
                if (grid_.isMarkRow(r) && blankAt >= 0 && !plan_.dropped(size_t(blankAt), false, linesLeft()))
                    ++n_;
                toLine();
                continue;
            }
            if (blankRow(r))
                continue;
            // The page turns before a line it has no room for, never after the last.
            if (onPage_ > 0 && linesLeft() < 1)
                turnPage();
            const bool marked = r < grid_.maxRow() && grid_.isMarkRow(r + 1);
            const QString label = grid_.textRC(r, OptCol::Date).trimmed();
            if (label == QLatin1String("Total:") || label == QLatin1String("TOTALS")) {
                totals = true;
                // The total and its mark on one page; the plan kept it with the row above it.
                keepRoom(r, 1 + (marked ? MarkLinesUnder(dev_, grid_, r, w_) : 0));
                dev_.setFontBold(true);
                dev_.setFontItalic(true);
            } else {
                const QString code = grid_.textRC(r, OptCol::Code).toUpper().trimmed();
                double codeEnd = -1;  // where the code's line ends, when it heads this row
                // A code's last row and its totals on one page: a total never opens a page
                // away from what it adds up.
                keepRoom(r, code != lastCode ? 3 : 2);
                if (code != lastCode) {
                    dev_.setFontBold(true);
                    dev_.setCurrentX(x_[OptCol::Date]);
                    dev_.print(codeLine(r, code), false);
                    codeEnd = dev_.currentX();
                    dev_.setFontBold(false);
                    lastCode = code;
                }
                const QString detail = detailOf(r);
                if (!detail.trimmed().isEmpty()) {
                    // After the code's line where it reaches past the costs; on a line of its
                    // own where the page has no room for both.
                    const double width = dev_.textWidth(detail);
                    double x = x_[OptCol::Costs];
                    if (codeEnd >= 0) {
                        x = std::max(x, codeEnd + dev_.textWidth(QStringLiteral("   ")));
                        if (x + width > w_) {
                            dev_.newLine();
                            ++n_;
                            toLine();
                            x = x_[OptCol::Costs];
                        }
                    }
                    dev_.setCurrentX(std::max(0.0, std::min(x, w_ - width)));
                    dev_.print(detail, true);
                } else {
                    dev_.newLine();
                }
                ++n_;
                toLine();
            }
            for (int c = OptCol::Date; c <= OptCol::ProfitLoss; ++c) {
                const QString t = grid_.textRC(r, c);
                if (!printedCol(c) || t.isEmpty())
                    continue;
                dev_.setCurrentX(c == OptCol::Date ? x_[size_t(c)] : x_[size_t(c)] - dev_.textWidth(t));
                dev_.print(t, false);
            }
            ++n_;
            ++onPage_;
            // The space after a total where the page has room for it (after its mark, if any).
            blankAt = totals && planAt_[size_t(r)] >= 0 ? planAt_[size_t(r)] + 1 : -1;
            if (totals && !marked && blankAt >= 0 && !plan_.dropped(size_t(blankAt), false, linesLeft()))
                ++n_;
            totals = false;
            toLine();
        }
        if (onPage_ > 0 && linesLeft() < 1)
            turnPage();
        toLine();
        PrintPageFooter(dev_, x_[OptCol::Date], 7);
        const bool sent = dev_.ok() && dev_.endDoc();
        return finish(sent, dev_.errorNumber(), dev_.errorText());
    }

private:
    // The history in date order: every row in its report style and its cells' colours; the
    // first row stands for the column headings and is followed by a blank line.
    OptListPrintResult runDateSeq()
    {
        spaceDateSeqColumns();
        heading();
        // The page turns where it has no room for the next line, or for the last line and the
        // maker's line under it: never after the last.
        const int last = grid_.maxRow();
        const auto linesOf = [this](int r) { return grid_.isNoteRow(r) ? int(NoteLines(dev_, grid_, r, w_).size()) : 1; };
        const auto roomFor = [this](int needs) {
            if (linesLeft() < needs) {
                ++page_;
                n_ = 1;
                heading();
            }
        };
        for (int r = 1; r <= last && dev_.ok(); ++r) {
            SetPrinterFont(dev_, app_.repStyle, r == 1 ? ReportElement::ColumnHeadings : ReportElement::BodyText);
            if (grid_.isNoteRow(r)) {
                // What was left out, whole, across the page.
                const int lines = linesOf(r);
                int line = 0;
                PrintNoteRow(dev_, grid_, r, 0, w_, [&] {
                    ++n_;
                    ++line;
                    roomFor(r == last && line + 1 == lines ? 2 : 1);
                    SetPrinterFont(dev_, app_.repStyle, ReportElement::BodyText);
                    toLine();
                    return dev_.ok();
                });
            } else {
                dateSeqRow(r);
            }
            if (r == 1) {
                dev_.newLine();
                ++n_;
            }
            ++n_;
            if (r < last)
                roomFor(r + 1 == last && linesOf(last) == 1 ? 2 : 1);
            toLine();
        }
        // The maker's line a line below the last, right under it where the page has no room.
        toLine();
        if (linesLeft() >= 2)
            dev_.newLine();
        PrintPageFooter(dev_, x_[OptCol::Date], 7);
        const bool sent = dev_.ok() && dev_.endDoc();
        return finish(sent, dev_.errorNumber(), dev_.errorText());
    }

    void dateSeqRow(int r)
    {
        for (int c = 1; c <= std::min(grid_.maxCol(), OptDateSeqCols); ++c) {
            // The grid shows its headings in the heading bar and leaves row 1 empty.
            const QString t = dateSeqText(r, c);
            if (t.isEmpty())
                continue;
            dev_.setForeColor(QColor::fromRgba(grid_.fontRC(r, c).colour));
            dev_.setCurrentX(optDateSeqEndsAt(c) ? x_[size_t(c)] - dev_.textWidth(t) : x_[size_t(c)]);
            dev_.print(t, false);
        }
    }

    // The text of a history cell as printed: the headings stand for the empty first row.
    QString dateSeqText(int r, int c) const
    {
        const QString t = grid_.textRC(r, c);
        return r == 1 && t.trimmed().isEmpty() ? grid_.colText(c) : t;
    }

    // The contract numbers start where the open counts end, so a wide contract number (or
    // its heading) would run into the count: the count's column ends far enough right that
    // the widest of each never meet, and the particulars start after it.
    void spaceDateSeqColumns()
    {
        if (std::min(grid_.maxCol(), OptDateSeqCols) < 4)
            return;
        double contract = 0, open = 0;
        for (int r = 1; r <= grid_.maxRow(); ++r) {
            if (grid_.isNoteRow(r))
                continue;
            if (r <= 2)
                SetPrinterFont(dev_, app_.repStyle, r == 1 ? ReportElement::ColumnHeadings : ReportElement::BodyText);
            contract = std::max(contract, dev_.textWidth(dateSeqText(r, 2)));
            open = std::max(open, dev_.textWidth(dateSeqText(r, 3)));
        }
        const double gap = 2 * dev_.textWidth(QStringLiteral(" "));
        x_[3] = std::max(x_[3], x_[2] + contract + gap + open);
        x_[4] = std::max(x_[4], x_[3] + gap);
        dev_.setFont(printerFont(app_.print, true));  // the page heading's font, as before
    }

    PagePlan plan_;
    std::vector<int> planAt_;  // by row: its place in the plan, -1 for none

    void toLine() { dev_.setCurrentY(double(n_) * l_); }

    // The lines left from line n_ down to the margin reduction.
    int linesLeft() const
    {
        return int(std::ceil((h_ - l_ * MarginLines(dev_, app_.print, l_)) / l_ - 0.0001)) - n_;
    }

    void turnPage()
    {
        ++page_;
        n_ = 1;
        heading();
        dev_.setFontBold(false);
        toLine();
    }

    // Note row r (what was left out) whole, across the page: before each line the page turns
    // where it has no room for it (for the last of the notes under the last row, with the
    // maker's line under it).
    void note(int r)
    {
        const int at = planAt_[size_t(r)];
        int line = 0;
        const auto room = [&] {
            if (onPage_ > 0 && linesLeft() < (at >= 0 ? plan_.lineNeeds(size_t(at), line) : 1))
                turnPage();
            toLine();
            return dev_.ok();
        };
        PrintNoteRowLines(dev_, grid_, r, 0, w_, room, [&] {
            ++n_;
            ++onPage_;
            ++line;
        });
    }

    // The page turns before row r where the plan asks it (what stands with the row, and what
    // closes the listing under its last total), or where it has fewer than `least` lines left;
    // a page that holds no row yet takes it.
    void keepRoom(int r, int least)
    {
        if (onPage_ == 0)
            return;
        const int at = planAt_[size_t(r)];
        const int room = linesLeft();
        if ((at >= 0 && plan_.turnsBefore(size_t(at), true, room, pageLines_)) || room < least)
            turnPage();
    }

    void heading()
    {
        onPage_ = 0;
        if (page_ > 1)
            dev_.newPage();
        if (!bold1_)
            dev_.setFontBold(true);
        dev_.setCurrentY(0);
        const QString title = dateSeq_ ? OptDateSeqListingTitle : OptListingTitle;
        // The title centred, its date after it, both clear of the page number.
        const QString top = title + QStringLiteral("    ") + FormatDmy(app_.today());
        const double gap = dev_.textWidth(QStringLiteral("  "));
        double pageAt = w_ - 2 * dev_.textWidth(QStringLiteral("XXXXXXXXXX"));
        const double x = std::max(0.0, std::min(double(qint64(std::nearbyint(w_ - dev_.textWidth(title))) / 2),
                                                pageAt - gap - dev_.textWidth(top)));
        pageAt = std::max(pageAt, x + dev_.textWidth(top) + gap);
        dev_.setCurrentX(x);
        dev_.print(top, false);
        dev_.setCurrentX(pageAt);
        dev_.print(QStringLiteral("Page  ") + StrNumber(double(page_)), true);
        PrintCentred(dev_, app_.pf.PFName, w_);
        dev_.setCurrentX(x_[OptCol::Date]);
        dev_.print(QStringLiteral(" "), true);
        if (!bold1_)
            dev_.setFontBold(false);
        // The first free line, under a portfolio name that took more lines too.
        const auto below = [this](int n) { return std::max(n, int(std::ceil(dev_.currentY() / l_ - 0.01))); };
        if (dateSeq_) {
            n_ = below(4);
            toLine();
            return;
        }
        // The column headings: the grid's two heading rows, wrapped where the fit asks.
        dev_.setFontBold(true);
        cols_.printHeadings(dev_, [this] { dev_.newLine(); });
        n_ = below(4 + std::max(2, cols_.headingLines()));
        toLine();
    }

    // The printed columns: the date starts at its place, the figures end at theirs.
    static TextPlace placeOf(int k) { return {k == 1 ? TextPlace::Start : TextPlace::End, 0}; }

    // Each column as far from the one before as its widest figure and heading need; every
    // font smaller where the page cannot hold them.
    void layOut(const OptListPrintRange& range)
    {
        std::vector<int> printed;
        std::vector<double> at;
        for (int c = OptCol::Date; c <= OptCol::ProfitLoss; ++c)
            if (printedCol(c)) {
                printed.push_back(c);
                at.push_back(x_[size_t(c)]);
            }
        PrintColumns cols(at, w_, 0);
        const PrintFont kept = dev_.font();
        QString lastCode;
        for (int r = 3; r <= grid_.maxRow(); ++r) {
            if ((range.selectedOnly && (r < range.first || r > range.last)) || grid_.isNoteRow(r) || blankRow(r))
                continue;
            const QString label = grid_.textRC(r, OptCol::Date).trimmed();
            const bool total = label == QLatin1String("Total:") || label == QLatin1String("TOTALS");
            // A code's line, bold from the date's place, stays on the page too.
            if (const QString code = grid_.textRC(r, OptCol::Code).toUpper().trimmed(); !total && code != lastCode) {
                dev_.setFontBold(true);
                dev_.setFontItalic(false);
                cols.addLine(dev_, {{1, codeLine(r, code)}}, placeOf);
                lastCode = code;
            }
            dev_.setFontBold(total);
            dev_.setFontItalic(total);
            std::vector<std::pair<int, QString>> texts;
            for (size_t k = 0; k < printed.size(); ++k)
                texts.emplace_back(int(k) + 1, grid_.textRC(r, printed[k]));
            cols.addLine(dev_, texts, placeOf);
        }
        dev_.setFontBold(true);
        dev_.setFontItalic(false);
        for (size_t k = 0; k < printed.size(); ++k)
            cols.addHeading(int(k) + 1, {grid_.textRC(1, printed[k]).trimmed(), grid_.textRC(2, printed[k]).trimmed()},
                            placeOf(int(k) + 1), dev_);
        dev_.setFont(kept);
        cols.fitTo(dev_);
        for (size_t k = 0; k < printed.size(); ++k)
            x_[size_t(printed[k])] = cols.at(int(k) + 1);
        l_ = std::max(1.0, std::nearbyint(std::nearbyint(dev_.textHeight(QStringLiteral("R"))) * 1.1));
        cols_ = std::move(cols);
    }

    // A row of the grid with nothing in it (the one after the last total, the one before the
    // notes): printed as nothing.
    // The rows printed as the page plan takes them: a row over two lines (its detail or code
    // line, its figures), a total with its mark, kept with the row above, and the space after
    // it; the notes under the last row, which may run on, and the maker's line.
    void planRows(const OptListPrintRange& range)
    {
        std::vector<PlanRow> rows;
        planAt_.assign(size_t(std::max(grid_.maxRow(), 0) + 1), -1);
        const int first = range.selectedOnly ? std::max(3, range.first) : 3;
        const int last = range.selectedOnly ? std::min(grid_.maxRow(), range.last) : grid_.maxRow();
        for (int r = first; r <= last; ++r) {
            if (grid_.isNoteRow(r) || blankRow(r))
                continue;
            const QString label = grid_.textRC(r, OptCol::Date).trimmed();
            const bool total = label == QLatin1String("Total:") || label == QLatin1String("TOTALS");
            PlanRow p;
            p.kind = total ? PlanKind::Total : PlanKind::Row;
            p.lines = total ? 1 + MarkLinesUnder(dev_, grid_, r, w_) : 2;
            planAt_[size_t(r)] = int(rows.size());
            rows.push_back(p);
            if (total)
                rows.push_back({PlanKind::Blank, 1, 0, true});
        }
        for (int r = 3; r <= grid_.maxRow(); ++r)
            if (grid_.isNoteRow(r) && !grid_.isMarkRow(r)) {
                planAt_[size_t(r)] = int(rows.size());
                const QStringList lines = NoteLines(dev_, grid_, r, w_);
                rows.push_back({PlanKind::Note, int(lines.size()), 0, true, true, LabelLines(lines)});
            }
        rows.push_back({PlanKind::Note, 1, 0, true});
        plan_ = PagePlan(std::move(rows));
    }

    bool blankRow(int r) const
    {
        for (int c = 1; c <= grid_.maxCol(); ++c)
            if (!grid_.textRC(r, c).trimmed().isEmpty())
                return false;
        return true;
    }

    // The line that heads a code's rows: the code, its name, the strike and the expiry.
    QString codeLine(int r, const QString& code) const
    {
        return code + QStringLiteral("  ") + names_.value(code) + QStringLiteral("   STRIKE $ ")
            + grid_.textRC(r, OptCol::Strike).trimmed() + QStringLiteral("   EXPIRES ")
            + grid_.textRC(r, OptCol::Expiry).trimmed();
    }

    QString detailOf(int r) const
    {
        QString d;
        const QString broker = grid_.textRC(r, OptCol::Broker).trimmed();
        if (!broker.isEmpty())
            d += QStringLiteral("Broker ") + broker + QStringLiteral("   ");
        const QString contract = grid_.textRC(r, OptCol::Contract).trimmed();
        if (!contract.isEmpty())
            d += QStringLiteral("Contract No: ") + contract + QStringLiteral("  ");
        d += grid_.textRC(r, OptCol::Memo).trimmed();
        const QString kind = grid_.textRC(r, OptCol::Type).trimmed();
        if (kind == QLatin1String("BC") || kind == QLatin1String("BP"))
            d += QStringLiteral(" Cancels out ") + grid_.textRC(r, OptCol::Cancels).trimmed();
        return d;
    }

    // The security names, read once for the printout (or for each measure of it): the first
    // record of a code gives its name. A list that
    // is missing gives no names; one that cannot be read is told first (the listing then shows
    // no names), never taken for one without the codes.
    void readNames(bool tell = true)
    {
        const FileError e = ScanAsxCodeList(app_.settings.DataPath, [this](const AsxRecord& r) {
            const QString code = r.Code.trimmed();
            if (!names_.contains(code))
                names_.insert(code, r.SecName.trimmed());
            return true;
        });
        if (e && tell && app_.prompter)
            ShowFileError(*app_.prompter, e);
    }

    OptListPrintResult finish(bool sent, int errorNumber, const QString& errorText)
    {
        ClosePrintJob(app_, dev_, sent, errorNumber, errorText);
        return {sent, sent ? page_ : 0};
    }

    App& app_;
    PrintDevice& dev_;
    const Sheet& grid_;
    QHash<QString, QString> names_;
    std::array<double, OptCol::Count + 1> x_{};
    PrintColumns cols_;
    double w_ = 0, h_ = 0, l_ = 0;
    int page_ = 1;
    int n_ = 6;
    int onPage_ = 0;  // the rows and note lines on the page in hand
    int pageLines_ = 0;  // the lines a page holds under its heading
    bool bold1_ = false;
    bool dateSeq_ = false;
};

} // namespace

OptListPrintResult PrintOptionList(App& app, PrintDevice& dev, const Sheet& grid, const OptListPrintRange& range)
{
    OptListPrinter p(app, dev, grid);
    return p.run(range);
}

double OptionListPoints(App& app, PrintDevice& dev, const Sheet& grid, const OptListPrintRange& range, double points)
{
    OptListPrinter p(app, dev, grid);
    return p.measure(range, points);
}

} // namespace vemo
