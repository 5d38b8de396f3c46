#include "ledgers/LedgerPrint.h"
#include "print/PagePlan.h"
#include "print/PageSetup.h"
#include "print/PrintColumns.h"
#include "print/PrintDevice.h"
#include "print/PrinterFonts.h"
#include "print/ReportStyles.h"
#include "core/App.h"
#include "core/Dates.h"
#include "core/Format.h"
#include "core/ShellServices.h"
#include <algorithm>
#include <array>
#include <functional>
#include <cmath>
#include <optional>

namespace vemo {

namespace {

namespace El = ReportElement;
const QString TenBlanks(10, QLatin1Char(' '));

// Where a text stands against its column's anchor.
enum class Place { Start, End, CentredInZI };

// What both printouts share: the start and end of a job, the page geometry, the anchors of
// the twelve columns, the company line.
class LedgerPrinter {
public:
    LedgerPrinter(App& app, PrintDevice& dev, const Sheet& grid) : app_(app), ps_(app.print), dev_(dev), grid_(grid) {}

protected:
    // The printer font the printout is measured in must have been chosen; both printouts
    // name it "Font2".
    bool fontChosen(const QString& name) { return StartPrintWithFont(app_, name, QStringLiteral("Font2")); }

    // Orientation, base font, the origin at the margins, the line pitch, the "ZI" width and
    // the anchors. False when the margins leave no room.
    bool setUp(const PrintFont& base, const std::array<double, 12>& fractions)
    {
        busy_.emplace(app_.shell);
        dev_.setOrientation(ps_.RepOrient);
        dev_.setFont(base);
        dev_.setForeColor(Qt::black);
        dev_.setDrawWidth(1);
        const PrintArea area = applyPageMargins(dev_, ps_);
        width_ = area.right;
        depth_ = area.bottom;
        pitch_ = printerLineStep(dev_);
        zi_ = std::nearbyint(dev_.textWidth(QStringLiteral("ZI")));
        for (size_t i = 0; i < fractions.size(); ++i)
            anchor_[i + 1] = i + 1 == fractions.size() ? double(width_) : std::nearbyint(width_ * fractions[i]);
        client_ = app_.pf.PFName.trimmed();
        date_ = FormatMediumDate(app_.today());
        if (pitch_ > 0 && width_ > 0 && depth_ > 0)
            return true;
        finish(false, PrintDevice::PrinterError, QStringLiteral("The page margins leave no room to print."));
        return false;
    }

    TextPlace textPlace(Place how) const
    {
        switch (how) {
        case Place::Start: return {TextPlace::Start, 0};
        case Place::End: return {TextPlace::End, 0};
        case Place::CentredInZI: return {TextPlace::Centre, zi_ / 2};
        }
        return {};
    }
    void place(int col, const QString& text, Place how)
    {
        dev_.setCurrentX(cols_.x(col, dev_.textWidth(text), textPlace(how)));
        dev_.print(text, false);
    }

    // Each column as far from the one before as its widest entry and heading need, every row
    // measured in the font it prints in (`rowFont`), the headings in `headingFont`; every font
    // smaller where the page cannot hold them.
    void layOut(int firstRow, const std::function<void(int r)>& rowFont, const std::function<void()>& headingFont,
                const std::function<bool(int c)>& skipped)
    {
        cols_ = PrintColumns(std::vector<double>(anchor_.begin() + 1, anchor_.end()), width_, 0);
        const PrintFont kept = dev_.font();
        const int last = std::min(grid_.maxCol(), 12);
        const auto texts = [&](int r) {
            std::vector<std::pair<int, QString>> t;
            for (int c = 2; c <= last; ++c)
                if (!skipped(c))
                    t.emplace_back(c, r ? grid_.textRC(r, c) : grid_.colText(c).trimmed());
            return t;
        };
        for (int r = firstRow; r <= grid_.maxRow(); ++r) {
            if (grid_.isNoteRow(r))
                continue;  // printed whole, across the page
            rowFont(r);
            cols_.addLine(dev_, texts(r), [this](int c) { return textPlace(cellPlace(c)); });
        }
        headingFont();
        cols_.addLine(dev_, texts(0), [this](int c) { return textPlace(headingPlace(c)); });
        dev_.setFont(kept);
        cols_.fitTo(dev_);
        for (int c = 1; c <= 12; ++c)
            anchor_[size_t(c)] = cols_.at(c);
        pitch_ = std::max(1, printerLineStep(dev_));
    }

    // The rows as the page plan takes them: a line each with the mark under it, a property's
    // or code's heading with the row under it, a total (as its builder flagged it) with the
    // last row it adds up, a blank row asking for no room; a note row's lines may run on; the
    // company line (after a blank line, `spaced`) under the last.
    void planRows(int firstRow, bool spaced)
    {
        std::vector<PlanRow> rows;
        planAt_.assign(size_t(std::max(grid_.maxRow(), 0) + 1), -1);
        for (int r = std::max(firstRow, 1); r <= grid_.maxRow(); ++r) {
            if (grid_.isMarkRow(r))
                continue;
            PlanRow p;
            if (grid_.isNoteRow(r)) {
                p.kind = PlanKind::Note;
                const QStringList lines = NoteLines(dev_, grid_, r, double(width_));
                p.lines = int(lines.size());
                p.labels = LabelLines(lines);
                p.runsOn = true;
            } else {
                p.lines = 1 + MarkLinesUnder(dev_, grid_, r, double(width_));
                p.kind = emptyRow(r)                        ? PlanKind::Blank
                       : grid_.isTotalsRow(r)               ? PlanKind::Total
                       : kindOf(r) == RowKind::Heading      ? PlanKind::Title
                                                            : PlanKind::Row;
            }
            planAt_[size_t(r)] = int(rows.size());
            rows.push_back(p);
        }
        if (spaced)
            rows.push_back({PlanKind::Blank, 1, 0, true});
        rows.push_back({PlanKind::Note, 1, 0, true});
        plan_ = PagePlan(std::move(rows));
    }

    // The lines left on the page from y down to the margin reduction.
    int linesLeft(double y) const
    {
        return int(std::ceil((double(depth_) - double(pitch_) * MarginLines(dev_, ps_, pitch_) - y) / pitch_));
    }
    // Whether row r, a blank row, is left out where the page has `left` lines (at the top of a
    // page, or at its foot).
    bool dropped(int r, int left) const
    {
        const int at = r < int(planAt_.size()) ? planAt_[size_t(r)] : -1;
        return at >= 0 && plan_.dropped(size_t(at), page_ > 1 && onPage_ == 0, left);
    }
    // Whether the page turns before row r, `left` lines left: it has rows, and no room for the
    // row with what must stand on the page under it.
    bool turnsBefore(int r, int left) const { return onPage_ > 0 && left < 1 + keptUnder(r); }
    // Whether the blank line before the company line prints, `left` lines left.
    bool spacePrints(int left) const { return !plan_.dropped(plan_.size() - 2, false, left); }

    // The page number at `at`, or after the texts before it on the line where they reach
    // further; on the line under them where the page has no room for it there. Ends the line.
    void pageNumber(double at)
    {
        const QString t = pageText();
        const double y = dev_.currentY();
        double x = std::max(at, dev_.currentX() + dev_.textWidth(QStringLiteral("  ")));
        if (x + dev_.textWidth(t) > width_) {
            x = width_ - dev_.textWidth(t);
            dev_.setCurrentY(y + textLine());
        }
        dev_.setCurrentX(x);
        dev_.print(t, false);
        dev_.setCurrentY(y);
        dev_.newLine();
    }
    double textLine() const { return dev_.textHeight(); }
    // Code, T (heading) and Details start at their anchors; every other heading ends there.
    static Place headingPlace(int col) { return col == 2 || col == 4 || col == 5 ? Place::Start : Place::End; }
    static Place cellPlace(int col)
    {
        return col == 4 ? Place::CentredInZI : headingPlace(col);
    }

    // The kinds of row, told by their code, date, type and details.
    enum class RowKind { Heading, Label, Other };
    RowKind kindOf(int r) const
    {
        const bool code = !grid_.textRC(r, 2).trimmed().isEmpty();
        const bool date = !grid_.textRC(r, 3).trimmed().isEmpty();
        const bool type = !grid_.textRC(r, 4).trimmed().isEmpty();
        const bool details = !grid_.textRC(r, 5).trimmed().isEmpty();
        if (code && !date && !type && details)
            return RowKind::Heading;
        if (!code && !date && !type && details)
            return RowKind::Label;
        return RowKind::Other;
    }

    void companyLine() { PrintPageFooter(dev_, anchor_[2], 8); }

    // The lines that must stand on the page under row r (the page plan's): the mark under it,
    // and where the row opens what stands together, the rest of it.
    int keptUnder(int r) const
    {
        const int at = r < int(planAt_.size()) ? planAt_[size_t(r)] : -1;
        if (at < 0)
            return 0;
        const int own = plan_.row(size_t(at)).lines;
        return (plan_.keptWithPrevious(size_t(at)) ? own : plan_.keptLines(size_t(at))) - 1;
    }
    bool emptyRow(int r) const
    {
        for (int c = 1; c <= grid_.maxCol(); ++c)
            if (!grid_.textRC(r, c).trimmed().isEmpty())
                return false;
        return true;
    }
    // Note row `r` (what was left out) whole, from the left edge across the page, in the body
    // font: before each line `roomFor(needs)` turns the page where it has no room for `needs`
    // lines (the last line's with the company line under it), and `lineDone` moves on after it.
    void note(int r, const std::function<bool(int)>& roomFor, const std::function<void()>& lineDone)
    {
        const int at = r < int(planAt_.size()) ? planAt_[size_t(r)] : -1;
        int line = 0;
        // A page heading on the way leaves its own font.
        const auto room = [&] {
            const bool ok = roomFor(at >= 0 ? plan_.lineNeeds(size_t(at), line) : 1);
            SetPrinterFont(dev_, app_.repStyle, El::BodyText);
            return ok;
        };
        const auto done = [&] {
            lineDone();
            ++onPage_;
            ++line;
        };
        PrintNoteRowLines(dev_, grid_, r, 0, width_, room, done);
    }

    LedgerPrintResult end()
    {
        const bool sent = dev_.ok() && dev_.endDoc();
        finish(sent, dev_.errorNumber(), dev_.errorText());
        return result_;
    }

    void finish(bool sent, int errorNumber, const QString& errorText)
    {
        result_.printed = sent;
        result_.pages = sent ? page_ : 0;
        busy_.reset();
        ClosePrintJob(app_, dev_, sent, errorNumber, errorText);
    }

    QString pageText() const { return QStringLiteral("Page  ") + StrNumber(double(page_)); }

    // A new page (after the first) with its title from anchor 2 at the top.
    void startPage(const QString& title, bool endLine)
    {
        onPage_ = 0;
        if (page_ > 1)
            dev_.newPage();
        dev_.setCurrentY(0);
        SetPrinterFont(dev_, app_.repStyle, El::Title);
        dev_.setCurrentX(anchor_[2]);
        dev_.print(title, endLine);
    }

    App& app_;
    PrintState& ps_;
    PrintDevice& dev_;
    const Sheet& grid_;
    LedgerPrintResult result_;
    std::optional<BusyPointer> busy_;
    qint32 width_ = 0, depth_ = 0;
    int pitch_ = 0;
    double zi_ = 0;
    std::array<double, 13> anchor_{};  // 1..12
    PrintColumns cols_;
    PagePlan plan_;
    std::vector<int> planAt_;  // by row: its place in the plan, -1 for none
    QString client_, date_;
    int page_ = 1;
    int onPage_ = 0;  // the rows and note lines on the page in hand
};

class DepositPrinter : public LedgerPrinter {
public:
    DepositPrinter(App& app, PrintDevice& dev, const Sheet& grid, const QString& title, LedgerMode mode)
        : LedgerPrinter(app, dev, grid), title_(title), report_(mode == LedgerMode::Report)
    {
    }

    LedgerPrintResult run()
    {
        if (!fontChosen(ps_.Font1Name))
            return result_;
        if (fontSizeValue(ps_.Font1Size).value_or(0) == 0)
            ps_.Font1Size = QStringLiteral("9");  // kept for the rest of the run
        if (!setUp(printerFont(ps_, false), {0.001, 0.001, 0.13, 0.15, 0.18, 0.52, 0.60, 0.68, 0.76, 0.86, 0.93, 1}))
            return result_;
        layOut(2, [this](int r) { rowFont(r); }, [this] { SetPrinterFont(dev_, look(), El::ColumnHeadings); },
               [this](int c) { return skipped(c); });
        planRows(2, false);
        page_ = 1;
        header();
        // The page turns before a line it has no room for, never after the last.
        const auto roomFor = [this](int needs) {
            if (onPage_ > 0 && linesLeft(dev_.currentY()) < needs) {
                ++page_;
                header();
            }
            return dev_.ok();
        };
        for (int r = 2; r <= grid_.maxRow() && dev_.ok(); ++r) {
            if (grid_.isNoteRow(r)) {
                note(r, roomFor, [this] { dev_.newLine(); });
                continue;
            }
            const int left = linesLeft(dev_.currentY());
            if (dropped(r, left))
                continue;
            if (turnsBefore(r, left)) {
                ++page_;
                header();
            }
            rowFont(r);
            for (int c = 2; c <= grid_.maxCol(); ++c) {
                if (skipped(c))
                    continue;
                dev_.setForeColor(QColor::fromRgb(grid_.fontRC(r, c).colour));
                place(c, grid_.textRC(r, c), cellPlace(c));
            }
            dev_.newLine();
            ++onPage_;
        }
        companyLine();
        return end();
    }

private:
    const ReportStyleState& look() const { return app_.repStyle; }
    bool skipped(int c) const { return report_ && (c == 4 || c == 11 || c == 12); }
    void rowFont(int r)
    {
        const RowKind kind = kindOf(r);
        SetPrinterFont(dev_, look(), kind == RowKind::Heading ? El::SubHeadings
                                     : kind == RowKind::Label ? El::SubTotals
                                                              : El::BodyText);
    }

    void header()
    {
        startPage(title_, true);
        SetPrinterFont(dev_, look(), El::ClientHeading);
        dev_.setCurrentX(0);
        dev_.print(client_, false);
        dev_.setCurrentX(dev_.currentX() + dev_.textWidth(TenBlanks));
        SetPrinterFont(dev_, look(), El::ReportDate);
        dev_.print(date_, false);
        SetPrinterFont(dev_, look(), El::BodyText);
        pageNumber(anchor_[11]);
        dev_.newLine();
        dev_.newLine();
        SetPrinterFont(dev_, look(), El::ColumnHeadings);
        for (int c = 2; c <= grid_.maxCol(); ++c) {
            const QString h = grid_.colText(c).trimmed();
            if (!h.isEmpty() && !skipped(c))
                place(c, h, headingPlace(c));
        }
        dev_.newLine();
        dev_.newLine();
        // The rule under the headings; it is no reason to stop printing.
        const QColor kept = dev_.foreColor();
        dev_.setForeColor(Qt::black);
        dev_.setDrawWidth(3);
        const int last = report_ ? grid_.maxCol() - 2 : grid_.maxCol();
        dev_.line(anchor_[1], dev_.currentY(), anchor_[size_t(std::clamp(last, 1, 12))], dev_.currentY());
        dev_.setDrawWidth(1);
        dev_.setForeColor(kept);
        dev_.newLine();
    }

    QString title_;
    bool report_;
};

class PropertyPrinter : public LedgerPrinter {
public:
    PropertyPrinter(App& app, PrintDevice& dev, const Sheet& grid, LedgerMode mode)
        : LedgerPrinter(app, dev, grid),
          title_(mode == LedgerMode::Report ? QStringLiteral("Property Report") : QStringLiteral("Property Transactions"))
    {
    }

    LedgerPrintResult run()
    {
        const MsgAnswer a = app_.prompter->message(QStringLiteral("Start new page for each Property ?"),
                                                   QStringLiteral("Property Listing"), MsgButtons::YesNoCancel);
        if (a == MsgAnswer::Cancel) {
            result_.cancelled = true;
            return result_;
        }
        const bool pagePerProperty = a == MsgAnswer::Yes;
        if (!fontChosen(ps_.Font2Name))
            return result_;
        if (fontSizeValue(ps_.Font2Size).value_or(0) == 0)
            ps_.Font2Size = QStringLiteral("9");  // kept for the rest of the run
        PrintFont base = printerFont(ps_, true);
        base.bold = false;
        base.italic = false;
        size_ = base.size;
        if (!setUp(base, {0.001, 0.001, 0.12, 0.16, 0.21, 0.45, 0.53, 0.62, 0.71, 0.79, 0.87, 1}))
            return result_;
        layOut(
            1,
            [this](int r) {
                dev_.setFontSize(size_);
                dev_.setFontBold(kindOf(r) == RowKind::Heading);
            },
            [this] {
                dev_.setFontSize(size_);
                dev_.setFontBold(true);
            },
            [this](int c) { return skipped(c); });
        planRows(1, true);
        page_ = 1;
        header();
        // The page turns before a line it has no room for, never after the last.
        const auto roomFor = [this](int needs) {
            if (onPage_ > 0 && linesLeft(double(line_) * pitch_) < needs) {
                ++page_;
                header();
            }
            dev_.setCurrentY(double(line_) * pitch_);
            return dev_.ok();
        };
        bool firstHeading = true;
        for (int r = 1; r <= grid_.maxRow() && dev_.ok(); ++r) {
            if (grid_.isNoteRow(r)) {
                note(r, roomFor, [this] { ++line_; });
                continue;
            }
            // A property that starts a page of its own needs no room kept on this one.
            const bool ownPage = pagePerProperty && !firstHeading && kindOf(r) == RowKind::Heading;
            const int left = linesLeft(double(line_) * pitch_);
            if (dropped(r, left))
                continue;
            if (!ownPage && turnsBefore(r, left)) {
                ++page_;
                header();
            }
            dev_.setFontSize(size_);
            dev_.setFontBold(false);
            switch (kindOf(r)) {
            case RowKind::Heading:
                if (pagePerProperty && !firstHeading) {
                    ++page_;
                    header();
                }
                firstHeading = false;
                dev_.setFontSize(size_);
                dev_.setFontBold(true);
                break;
            case RowKind::Label:
                break;  // italic stays as it was
            case RowKind::Other:
                dev_.setFontItalic(false);
                break;
            }
            for (int c = 2; c <= grid_.maxCol(); ++c)
                if (!skipped(c))
                    place(c, grid_.textRC(r, c), cellPlace(c));
            ++line_;
            ++onPage_;
            dev_.setCurrentY(double(line_) * pitch_);
        }
        // The company line a line below the last, right under it where the page has no room
        // for that.
        if (spacePrints(linesLeft(double(line_) * pitch_)))
            ++line_;
        dev_.setCurrentY(double(line_) * pitch_);
        companyLine();
        return end();
    }

private:
    const ReportStyleState& look() const { return app_.repStyle; }
    bool skipped(int c) const { return (c == 3 || c == 12) && grid_.colHidden(c); }

    // The scale of the top line: the rows' type made smaller to fit the columns is no reason for
    // the title, the name, the date and the page number (in the report style's type, smaller than
    // the rows' at a large printer font) to print under the readable size; they keep it where the
    // line holds them so, and are as small as the line asks otherwise (the size then told).
    double headerScale()
    {
        const double fit = dev_.fontScale();
        const PrintFont kept = dev_.font();
        double scale = fit, width = 0;
        for (const auto& [element, text] : {std::pair{int(El::Title), title_}, std::pair{int(El::ClientHeading), client_},
                                            std::pair{int(El::SubHeadings), date_}, std::pair{int(El::BodyText), pageText()}}) {
            SetPrinterFont(dev_, look(), element);
            const double size = dev_.font().size > 0 ? dev_.font().size : 10;
            scale = std::max(scale, std::min(1.0, PrintColumns::ReadablePoints / size));
            dev_.setFontScale(1);
            width += dev_.textWidth(text) + dev_.textWidth(TenBlanks);
        }
        dev_.setFont(kept);
        dev_.setFontScale(fit);
        const double least = width > 0 ? std::min(scale, double(width_) / width) : scale;
        return std::max(fit, least);
    }

    void header()
    {
        const double fit = dev_.fontScale();
        dev_.setFontScale(headerScale());
        startPage(title_, false);
        dev_.setCurrentX(dev_.currentX() + dev_.textWidth(TenBlanks));
        SetPrinterFont(dev_, look(), El::ClientHeading);
        dev_.print(client_, false);
        dev_.setCurrentX(dev_.currentX() + dev_.textWidth(TenBlanks));
        SetPrinterFont(dev_, look(), El::SubHeadings);
        dev_.print(date_, false);
        SetPrinterFont(dev_, look(), El::BodyText);
        pageNumber(anchor_[10]);
        dev_.setFontScale(fit);
        line_ = std::max(3, int(std::ceil(dev_.currentY() / pitch_)) + 1);
        dev_.setCurrentY(double(line_) * pitch_);
        // The headings in the type they were measured in.
        dev_.setFontSize(size_);
        dev_.setFontBold(true);
        for (int c = 2; c <= grid_.maxCol(); ++c) {
            const QString h = grid_.colText(c);
            if (!h.isEmpty() && !skipped(c))
                place(c, h, headingPlace(c));
        }
        dev_.setFontBold(false);
        line_ += 2;
        dev_.setCurrentY(double(line_) * pitch_);
    }

    QString title_;
    double size_ = 9;
    int line_ = 5;
};

} // namespace

LedgerPrintResult PrintDepositReport(App& app, PrintDevice& dev, const Sheet& grid, const QString& caption,
                                     LedgerMode mode)
{
    return DepositPrinter(app, dev, grid, caption, mode).run();
}

LedgerPrintResult PrintPropReport(App& app, PrintDevice& dev, const Sheet& grid, LedgerMode mode)
{
    return PropertyPrinter(app, dev, grid, mode).run();
}

} // namespace vemo
