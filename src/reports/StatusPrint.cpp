#include "reports/StatusPrint.h"
#include "core/App.h"
#include "core/Dates.h"
#include "core/FileHelpers.h"
#include "core/LeftOutRows.h"
#include "core/Format.h"
#include "core/ShellServices.h"
#include "print/PagePlan.h"
#include "print/PageSetup.h"
#include "print/PrintColumns.h"
#include "print/PrintDevice.h"
#include "print/PrinterFonts.h"
#include "print/ReportStyles.h"
#include <QPainter>
#include <QRectF>
#include <array>
#include <cmath>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

namespace vemo {

namespace {

const QString ProfitLoss = QStringLiteral("Profit/Loss");
const QString GraphHeading = QStringLiteral("GRAPH");
constexpr double WholeWidth = -1;  // the position at the print width itself

// Column positions as fractions of the print width, by report.
std::vector<double> positionFractions(const QString& key)
{
    if (key == QLatin1String("Reval"))
        return {0.001, 0.07, 0.15, 0.22, 0.3, 0.39, 0.49, 0.56, 0.63, 0.71, 0.77, 0.86, 0.96};
    if (key == QLatin1String("Perform"))
        return {0.001, 0.06, 0.3, 0.37, 0.46, 0.53, 0.62, 0.68, 0.76, 0.85, 0.93, WholeWidth};
    if (key == QLatin1String("Holdings"))
        return {0.001, 0.07, 0.36, 0.46, 0.58, 0.69, 0.81, 0.91, 0.99};
    if (key == QLatin1String("PStatusClsc"))
        return {0.001, 0.08, 0.21, 0.29, 0.37, 0.44, 0.52, 0.59, 0.67, 0.75, 0.83, 0.92, WholeWidth};
    if (key == QLatin1String("RealCG"))
        return {0.001, 0.1, 0.16, 0.225, 0.27, 0.34, 0.41, 0.47, 0.54, 0.6, 0.68, 0.725, 0.805, 0.88,
                0.95, WholeWidth};
    if (key == QLatin1String("PFIncome"))
        return {0.001, 0.1, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, WholeWidth};
    return {};
}

// The first four characters of a cell's trimmed text.
QString cut4(const QString& text)
{
    return text.trimmed().left(4);
}

enum class Place { Left, Right, Centred };

class StatusPrinter {
public:
    StatusPrinter(App& app, PrintDevice& dev, const Sheet& grid, const PeriodReport& report,
                  const QString& caption, const StatusPrintChoice& choice, StatusGraphPages* graphs)
        : app_(app), rc_(app.report), dev_(dev), grid_(grid), choice_(choice),
          graphs_(graphs), key_(app.report.RepKey)
    {
        const int stars = caption.indexOf(QStringLiteral("**"));
        title_ = stars < 0 ? caption : caption.left(stars);
        footnote_ = QStringLiteral("** Denotes holding aquired since ") + report.BeginPriceDate;
        if (rc_.RepPerform)
            choice_.PrnHoldings = true;
    }

    StatusPrintResult report()
    {
        if (!start())
            return result_;
        if (choice_.PrnSales || choice_.PrnDivs || choice_.PrnHoldings) {
            header(false);
            rows();
            afterRows();
        }
        if (choice_.PrnGraph && graphs_)
            reportGraphPages();
        return finish();
    }

    StatusPrintResult graphsOnly(const std::vector<int>& which)
    {
        if (!start())
            return result_;
        for (int g : which)
            graphPage(g);
        return finish();
    }

private:
    ShellServices* shell() const { return app_.shell; }

    bool start()
    {
        ProgressBox* box = shell() ? &shell()->taskBox() : nullptr;
        if (box)
            box->start(QStringLiteral("Report Printing"), PrintingWait);
        const PrintState& ps = app_.print;
        if (fontUnset(ps.Font2Name)) {
            closeBox();
            app_.prompter->message(QStringLiteral("Font2 has to be set before the report can be printed.")
                                       + QStringLiteral("\r\n")
                                       + QStringLiteral("Select Fonts for both Font1 and Font2 then retry."),
                                   QStringLiteral("Font2"));
            return false;
        }
        const std::vector<double> fractions = positionFractions(key_);
        if (grid_.maxCol() > int(fractions.size())) {
            closeBox();
            ShowFileError(*app_.prompter, PrintDevice::PrinterError,
                          QStringLiteral("The report has more columns than its printed page has places for."));
            return false;
        }
        busy_.emplace(shell());
        dev_.setOrientation(ps.RepOrient);
        dev_.setFontScale(1);
        const PrintArea area = applyPageMargins(dev_, ps);
        W_ = area.right;
        H_ = area.bottom;
        left_ = area.left;
        for (double f : fractions)
            x_.push_back(f == WholeWidth ? double(W_) : std::nearbyint(double(W_) * f));
        if (choice_.PrnSales || choice_.PrnDivs || choice_.PrnHoldings) {
            layOut();
            planPages();
        }
        page_ = 1;
        return true;
    }

    // The columns where the layout places them, moved as far as the report's rows and
    // headings need at the fonts in force (PrintColumns), each row measured in the style it
    // prints in, heading rows wrapped and names over more lines where they must; where the
    // page is too narrow even so, the fonts made smaller, the figures larger than the rest only
    // where the sheets counted are no more for it.
    void layOut()
    {
        cols_ = PrintColumns(x_, double(W_), 0);
        setElement(ReportElement::ColumnHeadings);
        bandHalf_ = dev_.textWidth(ProfitLoss) / 2;
        dry_ = true;
        printed_.assign(size_t(grid_.maxRow() + 1), false);
        rowElement_.assign(size_t(grid_.maxRow() + 1), -1);
        linesBefore_.assign(size_t(grid_.maxRow() + 1), 0);
        for (int r = 1; r <= grid_.maxRow(); ++r) {
            if (grid_.isNoteRow(r) || (key_ == QLatin1String("RealCG") && r <= 2))
                continue;
            dryLines_ = 0;
            if (!classify(cut4(grid_.textRC(r, 1)), cut4(grid_.textRC(r, 2))))
                continue;
            printed_[size_t(r)] = true;
            rowElement_[size_t(r)] = element_;
            linesBefore_[size_t(r)] = dryLines_;
            // A heading row (the dividends' extra headings among them) takes more lines
            // rather than making the report's type smaller.
            if (headingRow(r)) {
                headingSet(r, [this](int c) { return cellPlace(c); }, r);
                continue;
            }
            cols_.addLine(dev_, rowTexts(r), [this](int c) { return textPlace(cellPlace(c)); },
                          [this](int c) { return nameWraps(c); });
        }
        dry_ = false;
        closedByRule_ = closingRule_;
        section_.clear();
        headingRow_ = closingRule_ = revalMarker_ = false;
        // The rows a page header repeats, as it prints them (a row of headings as it stands on
        // the first page).
        setElement(ReportElement::ColumnHeadings);
        for (int r : repeatedRows())
            if (printed_[size_t(r)] && !headingSets_.count(r))
                cols_.addLine(dev_, rowTexts(r, true), [this](int c) { return textPlace(repeatPlace(c)); });
        if (key_ == QLatin1String("RealCG")) {
            for (int c = 1; c <= std::min(lastCol(), 16); ++c)
                cols_.addHeading(c, realisedGainsHeading(c), textPlace(realisedGainsPlace(c)), dev_);
        } else if (SingleGraphReport(rc_)) {
            for (int c = 1; c <= lastCol(); ++c)
                cols_.addHeading(c, gridHeading(c), textPlace(c > 2 ? Place::Right : Place::Left), dev_);
        }
        if (rc_.RepReval) {
            // The footnote, on a line of its own from column 8.
            setElement(ReportElement::BodyText);
            dev_.setFontBold(false);
            cols_.addLine(dev_, {{8, footnote_}}, [](int) { return TextPlace{}; });
        }
        cols_.fitTo(dev_, [this] { return sheets(); });
        placeColumns();
    }

    void placeColumns()
    {
        for (size_t c = 0; c < x_.size(); ++c)
            x_[c] = cols_.at(int(c) + 1);
    }

    // The sheets the report's rows take as the columns stand, counted, not printed; what the
    // printing of them changes goes back to where it was.
    int sheets()
    {
        placeColumns();
        planPages();
        const auto kept = std::make_tuple(page_, pagesPrinted_, element_, section_, repeatedStart_, sectionNow_,
                                          notesLine_, headingRow_, closingRule_, revalMarker_, firstHeader_,
                                          yBelowRow_, notes_, repeated_, rowsOnPage_);
        dev_.startCounting();
        header(false);
        rows();
        afterRows();
        const int pages = dev_.endCounting();
        std::tie(page_, pagesPrinted_, element_, section_, repeatedStart_, sectionNow_, notesLine_, headingRow_,
                 closingRule_, revalMarker_, firstHeader_, yBelowRow_, notes_, repeated_, rowsOnPage_) = kept;
        return pages;
    }

    // A heading row of the grid as a set of headings of its own (`set`), each cell placed by
    // `placeOf`.
    template <class PlaceOf>
    void headingSet(int r, PlaceOf placeOf, int set)
    {
        for (const auto& [c, text] : rowTexts(r, true))
            cols_.addHeading(c, {text}, textPlace(placeOf(c)), dev_, set);
        headingSets_.insert(r);
    }

    // A row of column headings (words, no figures) as the row's class prints it.
    bool headingRow(int r) const
    {
        // An empty row is the blank line it shows, never a set of headings of none.
        if (element_ != ReportElement::ColumnHeadings || rowTexts(r).empty())
            return false;
        for (int c = 1; c <= lastCol(); ++c)
            if (grid_.isNumber(r, c) || grid_.textRC(r, c).trimmed() == NotReadText)
                return false;
        return true;
    }

    // The names of ordinary rows take more lines where their column is narrow.
    bool nameWraps(int c) const
    {
        return element_ == ReportElement::BodyText && c == 2 && key_ != QLatin1String("RealCG");
    }

    TextPlace textPlace(Place place) const
    {
        switch (place) {
        case Place::Left: return {TextPlace::Start, 0};
        case Place::Right: return {TextPlace::End, 0};
        case Place::Centred: break;
        }
        // Centred on the point half the width of "Profit/Loss" before the position.
        return {TextPlace::Centre, -bandHalf_};
    }

    // The texts of row r that print, by column (a repeated row: trimmed).
    std::vector<std::pair<int, QString>> rowTexts(int r, bool repeated = false) const
    {
        const bool totalWord = grid_.textRC(r, 1).trimmed() == QLatin1String("Total")
                            && grid_.textRC(r, 2).trimmed().isEmpty();
        std::vector<std::pair<int, QString>> texts;
        for (int c = 1; c <= lastCol(); ++c) {
            const QString text = grid_.textRC(r, c);
            if (text.trimmed().isEmpty() || (c == 1 && totalWord && !repeated))
                continue;
            texts.emplace_back(c, repeated ? text.trimmed() : text);
        }
        return texts;
    }

    // The rows a page header may repeat above a section's rows.
    std::vector<int> repeatedRows() const
    {
        std::vector<int> rows;
        if (SingleGraphReport(rc_) || key_ == QLatin1String("RealCG"))
            return rows;
        for (int start : sectionStarts())
            for (int r = start; r < start + repeatedCount() && r <= grid_.maxRow(); ++r)
                if (!grid_.isNoteRow(r))
                    rows.push_back(r);
        return rows;
    }
    int repeatedCount() const { return key_ == QLatin1String("PFIncome") ? 4 : 2; }

    // The first rows of the sections that head their rows with headings of their own: the
    // classic status's sales and dividends, the income's dividends and term deposits.
    std::vector<int> sectionStarts() const
    {
        std::vector<int> starts{1};
        const bool classic = key_ == QLatin1String("PStatusClsc"), income = key_ == QLatin1String("PFIncome");
        for (int r = 2; (classic || income) && r <= grid_.maxRow(); ++r) {
            if (grid_.isNoteRow(r))
                continue;
            const QString c1 = cut4(grid_.textRC(r, 1));
            if (classic ? c1 == QLatin1String("SALE") || c1 == QLatin1String("DIVI") : c1 == QLatin1String("Term"))
                starts.push_back(r);
        }
        return starts;
    }
    static Place repeatPlace(int c) { return c <= 2 ? Place::Left : Place::Right; }

    void closeBox()
    {
        if (shell())
            shell()->taskBox().close();
    }

    StatusPrintResult finish()
    {
        const bool sent = dev_.ok() && dev_.endDoc();
        result_.printed = sent;
        result_.pages = sent ? pagesPrinted_ : 0;
        if (!sent) {
            const int number = dev_.errorNumber() ? dev_.errorNumber() : PrintDevice::PrinterError;
            const QString text = dev_.errorText();
            dev_.abortDoc();
            closeBox();
            busy_.reset();
            ShowFileError(*app_.prompter, number, text);
            return result_;
        }
        closeBox();
        busy_.reset();
        TellSmallType(app_, dev_);
        return result_;
    }

    double x(int c) const { return c >= 1 && c <= int(x_.size()) ? x_[size_t(c - 1)] : 0; }
    int lastCol() const { return grid_.maxCol(); }

    void setElement(int e)
    {
        element_ = e;
        SetPrinterFont(dev_, app_.repStyle, e);
    }

    double placedAt(int c, const QString& text, Place place) const
    {
        return cols_.x(c, dev_.textWidth(text), textPlace(place));
    }

    void put(int c, const QString& text, Place place)
    {
        dev_.setCurrentX(placedAt(c, text, place));
        dev_.print(text, false);
    }

    // Centred on the print width as the title is, over more lines where it is wider.
    void centred(const QString& text) { PrintCentred(dev_, text, double(W_), double(left_)); }

    void newLine()
    {
        if (dry_)
            ++dryLines_;
        else
            dev_.newLine();
    }

    void rule()
    {
        if (dry_) {
            ++dryLines_;
            return;
        }
        dev_.setForeColor(Qt::black);
        dev_.setDrawWidth(3);
        const double y = dev_.currentY();
        dev_.line(x(1), y, x(std::max(1, lastCol())), y);
        dev_.newLine();
    }

    // The page's heading; then, on a page of rows (not a graph's, nor one of the notes under the
    // last row alone: `notesOnly`), the column headings.
    void header(bool graphPage, bool notesOnly = false)
    {
        if (page_ > 1)
            dev_.newPage();
        ++pagesPrinted_;
        rowsOnPage_ = 0;
        repeated_.clear();
        dev_.setCurrentY(0);
        const QString pageText = QStringLiteral("   Page  ") + QLatin1Char(' ') + QString::number(page_);
        setElement(ReportElement::BodyText);
        const double pageAt = double(W_) - std::nearbyint(dev_.textWidth(pageText)) - left_;
        const double titleEnd = PrintTitleAndPage(dev_, title_, pageText, pageAt, double(W_), left_,
                                                  [this] { setElement(ReportElement::Title); },
                                                  [this] { setElement(ReportElement::BodyText); });
        dev_.newLine();
        // A title taller than the blank line under it leaves the portfolio name under it.
        dev_.setCurrentY(std::max(dev_.currentY(), titleEnd));
        setElement(ReportElement::ClientHeading);
        centred(app_.pf.PFName);
        setElement(ReportElement::ReportDate);
        if (rc_.RepDate.trimmed().isEmpty())
            app_.report.RepDate = FormatShortDmy(app_.today());
        centred(rc_.RepDate);
        const QString extra = graphPage ? GraphHeading : choice_.PrnHeading;
        if (!extra.isEmpty()) {
            setElement(ReportElement::ReportDate);
            centred(extra);
        }
        dev_.newLine();
        if (graphPage || notesOnly)
            return;

        setElement(ReportElement::ColumnHeadings);
        if (key_ == QLatin1String("RealCG")) {
            cols_.printHeadings(dev_, [this] { dev_.newLine(); });
            dev_.newLine();
            rule();
            firstHeader_ = false;
            return;
        }
        if (SingleGraphReport(rc_)) {
            cols_.printHeadings(dev_, [this] { dev_.newLine(); });
            dev_.newLine();
        } else if (!firstHeader_ && repeatedStart_ > 0) {
            // The headings of the section the page goes on with.
            for (int r = repeatedStart_; r < repeatedStart_ + repeatedCount(); ++r)
                repeatRow(r);
            if (key_ == QLatin1String("PFIncome"))
                rule();
            else
                dev_.newLine();
        }
        firstHeader_ = false;
        if (rc_.RepReval) {
            dev_.setFontBold(false);
            dev_.setCurrentX(x(8));
            dev_.print(footnote_, true);
        }
        if (key_ != QLatin1String("PFIncome"))
            rule();
    }

    QStringList realisedGainsHeading(int c) const
    {
        static const std::array<const char*, 16> line1 = {
            "ASX", "Buy", "Buy", "Buy", "Buy", "Indexed", "Sale", "Quantity", "Sale", "Sale", "Sale",
            "Sale", "Total", "Indexed", "Gain / Loss", "Wgt"};
        static const std::array<const char*, 16> line2 = {
            "Code", "Date", "Costs", "Cost", "Index", "Cost", "Date", "Sold", "Price", "Costs",
            "Proceeds", "Index", "Gain / Loss", "Gain / Loss", "", ""};
        return {QString::fromLatin1(line1[size_t(c - 1)]),
                c == 15 ? RealisedGainsLessText(app_) : QString::fromLatin1(line2[size_t(c - 1)])};
    }
    static Place realisedGainsPlace(int c)
    {
        if (c == 1)
            return Place::Left;
        return (c == 6 || c == 13 || c == 14) ? Place::Centred : Place::Right;
    }

    // The grid's own heading of a column, its two lines.
    QStringList gridHeading(int c) const
    {
        const QString heading = grid_.colText(c);
        const int lf = int(heading.indexOf(QLatin1Char('\n')));
        QString l1 = lf < 0 ? heading : heading.left(lf);
        if (l1.endsWith(QLatin1Char('\r')))
            l1.chop(1);
        return {l1, lf < 0 ? QString() : heading.mid(lf + 1)};
    }

    void repeatRow(int r)
    {
        if (r < 1 || r > grid_.maxRow())
            return;
        if (headingSets_.count(r)) {
            cols_.printHeadings(dev_, [this] { dev_.newLine(); }, r);
            repeated_.insert(r);
            return;
        }
        for (int c = 1; c <= lastCol(); ++c) {
            const QString text = grid_.textRC(r, c).trimmed();
            if (!text.isEmpty())
                put(c, text, repeatPlace(c));
        }
        dev_.newLine();
    }

    // The builder writes "Overall": matched in either case, or the last row would print as
    // a sub-total without its closing rule.
    static bool isOverall(const QString& c2) { return c2.compare(QLatin1String("OVER"), Qt::CaseInsensitive) == 0; }

    // Applies the row's class; false when the row is left out.
    bool classify(const QString& c1, const QString& c2)
    {
        if (key_ == QLatin1String("PStatusClsc"))
            return classicStatusRow(c1, c2);
        if (key_ == QLatin1String("Holdings")) {
            if (c1 == QLatin1String("Equi") || c1 == QLatin1String("Opti") || c1 == QLatin1String("Depo")) {
                setElement(ReportElement::SubHeadings);
            } else if (c1 == QLatin1String("Tota")
                       && (c2 == QLatin1String("EQUI") || c2 == QLatin1String("OPTI")
                           || c2 == QLatin1String("Term") || isOverall(c2))) {
                setElement(ReportElement::OverallTotals);
                if (isOverall(c2)) {
                    closingRule_ = true;
                    rule();
                }
            } else if (c1 == QLatin1String("Tota")) {
                setElement(ReportElement::SubTotals);
            } else {
                setElement(ReportElement::BodyText);
            }
        } else if (key_ == QLatin1String("Perform")) {
            if (c2 == QLatin1String("Gain"))
                setElement(ReportElement::SubHeadings);
            if (c1 == QLatin1String("Hold")) {
                if (c2.isEmpty())
                    setElement(ReportElement::SubHeadings);
            } else if (c1.isEmpty()) {
                if (c2 == QLatin1String("Tota"))
                    setElement(ReportElement::OverallTotals);
            } else {
                setElement(ReportElement::BodyText);
            }
        } else if (key_ == QLatin1String("Reval") || key_ == QLatin1String("RealCG")) {
            if (c2 == QLatin1String("TOTA")) {
                setElement(ReportElement::OverallTotals);
                newLine();
                closingRule_ = true;
                rule();
            } else {
                setElement(ReportElement::BodyText);
            }
        } else if (key_ == QLatin1String("PFIncome")) {
            if (c1 == QLatin1String("Divi") || c1 == QLatin1String("Term")) {
                setElement(ReportElement::SubHeadings);
                headingRow_ = false;
            } else if (c1.isEmpty() || c1 == QLatin1String("Code")) {
                setElement(ReportElement::ColumnHeadings);
                headingRow_ = true;
            } else if (c1 == QLatin1String("Tota")) {
                if (c2.isEmpty() || c2 == QLatin1String("Divi") || c2 == QLatin1String("Term")
                    || c2 == QLatin1String("Inco"))
                    setElement(ReportElement::SubTotals);
                headingRow_ = false;
                if (c2 == QLatin1String("Inco")) {
                    closingRule_ = true;
                    rule();
                }
            } else {
                setElement(ReportElement::BodyText);
                headingRow_ = false;
            }
        }
        return true;
    }

    bool classicStatusRow(const QString& c1, const QString& c2)
    {
        auto sectionSkipped = [this] {
            const bool sales = section_ == QLatin1String("EQUI") || section_ == QLatin1String("OPTI");
            return (sales && !choice_.PrnSales) || (section_ == QLatin1String("DIVI") && !choice_.PrnDivs);
        };
        if (c1 == QLatin1String("SALE")) {
            setElement(ReportElement::SubHeadings);
            section_ = c2;
            if (!choice_.PrnSales)
                return false;
            return true;
        }
        if (c1 == QLatin1String("Code")) {
            setElement(ReportElement::ColumnHeadings);
            return !sectionSkipped();
        }
        if (c1.isEmpty()) {
            if (c2 == QLatin1String("TOTA"))
                setElement(ReportElement::OverallTotals);
            else if (c2 == QLatin1String("Tota"))
                setElement(ReportElement::SubTotals);
            return !sectionSkipped();
        }
        if (c1 == QLatin1String("DIVI")) {
            setElement(ReportElement::SubHeadings);
            section_ = QStringLiteral("DIVI");
            if (!choice_.PrnDivs)
                return false;
            return true;
        }
        if (c1 == QLatin1String("Yiel")) {
            setElement(ReportElement::SubTotals);
            return !(section_ == QLatin1String("DIVI") && !choice_.PrnDivs);
        }
        setElement(ReportElement::BodyText);
        return !sectionSkipped();
    }

    Place cellPlace(int c) const
    {
        if (key_ == QLatin1String("RealCG"))
            return c == 1 ? Place::Left : Place::Right;
        if (c <= 2)
            return Place::Left;
        if (key_ == QLatin1String("PFIncome") && headingRow_)
            return Place::Centred;
        return Place::Right;
    }

    // A note row of the grid (what the build left out): a line of its own from the left edge,
    // whole, in its own colour; the row's class and style go on as they were.
    void note(int r)
    {
        const int kept = element_;
        setElement(ReportElement::BodyText);
        // The notes under the last row run on to the next page where this one is full, the last
        // of them with the maker's line; a page turns before a line it has no room for.
        const bool closing = !grid_.isMarkRow(r);
        const auto roomFor = [this, r, closing] {
            const int needs = closing ? plan_.lineNeeds(notesAt_, notesLine_) : 1;
            if (rowsOnPage_ > 0 && GetPrinterLinesPerPage(dev_, H_) < needs)
                turnPage(r, closing);
            return dev_.ok();
        };
        const auto lineDone = [this, closing] {
            dev_.newLine();
            yBelowRow_ = dev_.currentY();
            ++rowsOnPage_;
            notesLine_ += closing ? 1 : 0;
        };
        PrintNoteRowLines(dev_, grid_, r, x(1), double(W_), roomFor, lineDone);
        setElement(kept);
    }

    // The last row the report prints that holds a text.
    int lastPrinted() const
    {
        for (int r = int(printed_.size()) - 1; r >= 1; --r)
            if (printed_[size_t(r)] && !rowTexts(r).empty())
                return r;
        return 0;
    }

    // The page turns before row r where the page cannot hold it with what stands with it, or
    // has no line left; false where row r, a blank line, is left out.
    bool keepRoom(int r)
    {
        const int at = planAt_[size_t(r)];
        if (at < 0)
            return true;
        const PagePlan::Step step = plan_.stepAt(size_t(at), page_, rowsOnPage_, bodyLinesLeft(), pageLines_);
        if (step == PagePlan::Step::Turn)
            turnPage(r);
        return step != PagePlan::Step::Drop;
    }

    // The lines of body text the page has left, the unit of the page plan.
    int bodyLinesLeft()
    {
        SetPrinterFont(dev_, app_.repStyle, ReportElement::BodyText);
        const int lines = GetPrinterLinesPerPage(dev_, H_);
        setElement(element_);
        return lines;
    }

    // Each row the report prints as the page plan takes it: the lines it prints with the blank
    // line and rule its class prints before it and the mark under it, its kind, its section;
    // the last row with the row before it, and under it what closes the report.
    void planPages()
    {
        const double width = double(W_) - x(1);
        const int last = lastPrinted();
        const std::vector<int> starts = sectionStarts();
        std::vector<PlanRow> rows;
        planAt_.assign(size_t(grid_.maxRow() + 1), -1);
        setElement(ReportElement::BodyText);
        const double unit = printerLineStep(dev_);
        size_t section = 0;
        for (int r = 1; r <= grid_.maxRow(); ++r) {
            while (section + 1 < starts.size() && starts[section + 1] <= r)
                ++section;
            if (!printed_[size_t(r)])
                continue;
            const int element = rowElement_[size_t(r)];
            if (element >= 0)
                setElement(element);
            PlanRow p;
            p.kind = headingSets_.count(r) ? PlanKind::Heading
                                           : PlanKindOfRow(element, rowTexts(r).empty(), grid_.isTotalsRow(r),
                                                           grid_.isHeadingRow(r));
            p.lines = PlanLines(linesBefore_[size_t(r)] + rowLines(r) + (ruleUnder(r) ? 1 : 0), printerLineStep(dev_), unit)
                    + MarkLinesUnder(dev_, grid_, r, width);
            p.section = starts[section];
            p.withPrevious = r == last;
            planAt_[size_t(r)] = int(rows.size());
            rows.push_back(p);
        }
        // Under the last row what closes the report; the notes, and the maker's line with the
        // last of them, may run on.
        const int closing = rows.empty() ? 1 : rows.back().section;
        const QStringList noteLines = NotesFrom(dev_, grid_, 1, width);
        const int notes = int(noteLines.size());
        rows.push_back({PlanKind::Note, closingLines(), closing, true});
        notesAt_ = rows.size();
        if (notes > 0)
            rows.push_back({PlanKind::Note, notes, closing, true, true, LabelLines(noteLines)});
        rows.push_back({PlanKind::Note, 1, closing, true});
        plan_ = PagePlan(std::move(rows));
        setElement(ReportElement::ColumnHeadings);
    }

    // The income's rule under its second line of headings.
    bool ruleUnder(int r) const
    {
        return key_ == QLatin1String("PFIncome") && r != 1 && grid_.textRC(r - 1, 2).trimmed() == QLatin1String("Security");
    }

    // What follows the last row before the notes: the closing rule, the income's blank line.
    int closingLines() const
    {
        return (closedByRule_ ? 1 : 0) + (key_ == QLatin1String("PFIncome") ? 1 : 0);
    }

    // The lines row r takes, a long name over more.
    int rowLines(int r)
    {
        if (headingSets_.count(r))
            return std::max(1, cols_.headingLines(r));
        std::vector<LineText> texts;
        for (const auto& [c, text] : rowTexts(r)) {
            LineText t{text, placedAt(c, text, cellPlace(c)), cellPlace(c) == Place::Left, grid_.isNumber(r, c)};
            t.wrap = rowElement_[size_t(r)] == ReportElement::BodyText && c == 2 && key_ != QLatin1String("RealCG");
            texts.push_back(t);
        }
        return FitLineTexts(dev_, texts, double(W_));
    }

    // A new page before row r (or within it): the headings it repeats are those of the
    // section row r goes on with; a page of the notes under the last row (`notesOnly`) has
    // the page's heading alone.
    void turnPage(int r, bool notesOnly = false)
    {
        const int kept = element_;
        const int at = r >= 1 && r < int(planAt_.size()) ? planAt_[size_t(r)] : -1;
        // A page turned within a total's mark goes on with the section of the row above it.
        repeatedStart_ = at >= 0 ? plan_.repeatedSection(size_t(at)) : sectionNow_;
        ++page_;
        header(false, notesOnly);
        setElement(kept);
    }

    void rows()
    {
        pageLines_ = bodyLinesLeft();
        bool shown = false;  // the row before was printed
        for (int r = 1; r <= grid_.maxRow() && dev_.ok(); ++r) {
            if (grid_.isNoteRow(r)) {
                // A total's mark goes with its total; the notes of the grid after the last
                // rule, before the maker's line.
                if (!grid_.isMarkRow(r))
                    notes_.push_back(r);
                else if (shown)
                    note(r);
                continue;
            }
            shown = false;
            if (key_ == QLatin1String("RealCG") && r <= 2)
                continue;
            bool dropped = false;
            if (printed_[size_t(r)]) {
                dropped = !keepRoom(r);
                if (const int at = planAt_[size_t(r)]; at >= 0 && !dropped)
                    sectionNow_ = plan_.row(size_t(at)).section;
            }
            const QString c1 = cut4(grid_.textRC(r, 1));
            const QString c2 = cut4(grid_.textRC(r, 2));
            if (!classify(c1, c2))
                continue;
            shown = true;
            if (dropped)
                continue;
            if (headingSets_.count(r)) {
                if (!repeated_.count(r))
                    cols_.printHeadings(dev_, [this] { dev_.newLine(); }, r);
            } else {
                printRow(r);
            }
            ++rowsOnPage_;
            yBelowRow_ = dev_.currentY();
            if (ruleUnder(r))
                rule();
            // The footnote on a line of its own: on the next row's line it would print over
            // that row's figures; where the page is full, under the next row.
            if (rc_.RepReval && revalMarker_ && GetPrinterLinesPerPage(dev_, H_) >= 1) {
                dev_.setCurrentX(x(8));
                dev_.print(footnote_, true);
                revalMarker_ = false;
            }
        }
    }

    // Row r's texts in their columns, a long name over as many lines as it takes.
    void printRow(int r)
    {
        std::vector<LineText> texts;
        std::vector<int> cols;
        for (const auto& [c, text] : rowTexts(r)) {
            if (text.trimmed() == QLatin1String("Revaluation"))
                revalMarker_ = true;
            LineText t{text, placedAt(c, text, cellPlace(c)), cellPlace(c) == Place::Left, grid_.isNumber(r, c)};
            t.wrap = nameWraps(c);
            texts.push_back(t);
            cols.push_back(c);
        }
        const int lines = FitLineTexts(dev_, texts, double(W_));
        if (lines > 1 && rowsOnPage_ > 0 && GetPrinterLinesPerPage(dev_, H_) < lines)
            turnPage(r);
        PrintLineTexts(
            dev_, texts, lines,
            [&](size_t k) {
                if (element_ == ReportElement::BodyText)
                    dev_.setForeColor(QColor::fromRgb(grid_.fontRC(r, cols[k]).colour));
            },
            [this] { dev_.newLine(); });
    }

    void afterRows()
    {
        if (closingRule_) {
            if (key_ == QLatin1String("Holdings")) {
                dev_.setCurrentY(yBelowRow_);
                rule();
            } else if (key_ == QLatin1String("Reval") || key_ == QLatin1String("RealCG")
                       || key_ == QLatin1String("PFIncome")) {
                rule();
            }
        }
        if (key_ == QLatin1String("PFIncome"))
            dev_.newLine();
        for (int r : notes_)
            if (dev_.ok())
                note(r);
        PrintPageFooter(dev_);
        ++page_;
    }

    // The graph page of the report: one graph, the income graph, or the two graphs of the
    // status report as its print options ask.
    void reportGraphPages()
    {
        if (SingleGraphReport(rc_)) {
            graphPage(0);
        } else if (key_ == QLatin1String("PFIncome")) {
            if (!graphs_->graphsDrawn())
                graphs_->statusGraphs();
            graphPage(1);
        } else {
            graphs_->statusGraphs();
            const bool status = key_ == QLatin1String("PStatusClsc");
            if (!(status && !choice_.PrnSales))
                graphPage(0);
            if (!(status && !choice_.PrnDivs))
                graphPage(1);
        }
    }

    void graphPage(int index)
    {
        if (!dev_.ok())
            return;
        header(true);
        ++page_;
        if (!graphs_)
            return;
        const double top = dev_.currentY();
        const bool colour = app_.print.GraphsColour;
        StatusGraphPages* graphs = graphs_;
        dev_.drawPicture(0, top, W_, double(H_) - top, [graphs, index, colour](QPainter& p, const QRectF& box) {
            graphs->paintGraph(index, p, box, colour);
        });
    }

    App& app_;
    const ReportContext& rc_;
    PrintDevice& dev_;
    const Sheet& grid_;
    StatusPrintChoice choice_;
    StatusGraphPages* graphs_;
    QString key_;
    QString title_, footnote_;
    StatusPrintResult result_;
    std::optional<BusyPointer> busy_;
    qint32 W_ = 0, H_ = 0, left_ = 0;
    std::vector<double> x_;
    PrintColumns cols_;
    double bandHalf_ = 0;  // half the width of "Profit/Loss" in the column headings
    bool dry_ = false;     // rows are being measured, not printed
    int page_ = 1;
    int pagesPrinted_ = 0;
    int element_ = ReportElement::BodyText;
    QString section_;
    int repeatedStart_ = -1;  // the first row of the section whose headings a new page repeats
    int sectionNow_ = 1;      // the section of the row printed last
    PagePlan plan_;
    int pageLines_ = 0;  // the lines under the first page's header
    size_t notesAt_ = 0;  // the plan's notes under the last row (or the maker's line)
    int notesLine_ = 0;   // the lines of those notes printed
    std::vector<int> planAt_;  // by row: its place in the plan, -1 where it prints nothing
    bool headingRow_ = false;
    bool closingRule_ = false;
    bool revalMarker_ = false;
    bool firstHeader_ = true;
    double yBelowRow_ = 0;
    std::vector<int> notes_;  // the grid's note rows, printed after its last rule
    std::vector<bool> printed_;  // by row: the report prints it
    std::set<int> headingSets_;  // heading rows, printed as the headings of their own set
    std::set<int> repeated_;     // the heading rows the page header repeated
    int rowsOnPage_ = 0;
    std::vector<int> rowElement_;   // by row: the style its class prints it in, -1 for none
    std::vector<int> linesBefore_;  // by row: the blank lines and rules its class prints before it
    int dryLines_ = 0;              // those of the row being measured
    bool closedByRule_ = false;     // a rule closes the report under its last row
};

} // namespace

StatusPrintOptionsLook StatusPrintOptionsLookOf(const ReportContext& rc)
{
    if (rc.RepKey == QLatin1String("PFIncome"))
        return {QStringLiteral("Portfolio Income"), false, QStringLiteral("INCOME")};
    if (rc.RepPerform)
        return {QStringLiteral("Portfolio Performance Print Options"), false, QStringLiteral("PERFORMANCE")};
    if (rc.RepValue)
        return {QStringLiteral("Portfolio Value Print Options"), false, QStringLiteral("VALUE")};
    if (rc.RepHoldings)
        return {QStringLiteral("Portfolio Holdings Print Options"), false, QStringLiteral("HOLDINGS")};
    if (!rc.RepReval)
        return {QStringLiteral("Portfolio Status Print Options"), true, QString()};
    return {QStringLiteral("Portfolio Revaluation Print Options"), false, QStringLiteral("CURRENT HOLDINGS")};
}

StatusPrintChoice StatusPrintOptionsChoice(const ReportContext& rc, bool sales, bool divs, bool third,
                                           bool graph, const QString& heading)
{
    StatusPrintChoice c;
    c.PrnSales = rc.RepPerform ? false : sales;
    c.PrnDivs = rc.RepPerform ? false : divs;
    c.PrnHoldings = third;
    c.PrnGraph = graph;
    c.PrnHeading = heading;
    return c;
}

QString RealisedGainsLessText(const App& app)
{
    return QStringLiteral("Less ") + FormatMoney(app.settings.TaxDednPct, QStringLiteral("#0.0"))
         + QLatin1Char('%');
}

StatusPrintResult PrintStatusReport(App& app, PrintDevice& dev, const Sheet& SS1, const PeriodReport& report,
                                    const QString& caption, const StatusPrintChoice& choice,
                                    StatusGraphPages* graphs)
{
    return StatusPrinter(app, dev, SS1, report, caption, choice, graphs).report();
}

StatusPrintResult PrintStatusGraphs(App& app, PrintDevice& dev, const Sheet& SS1, const PeriodReport& report,
                                    const QString& caption, const std::vector<int>& which,
                                    StatusGraphPages& graphs)
{
    return StatusPrinter(app, dev, SS1, report, caption, StatusPrintChoice{}, &graphs).graphsOnly(which);
}

} // namespace vemo
