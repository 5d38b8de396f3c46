#include "reports/PositionReportPrint.h"
#include "core/Format.h"
#include "core/PrintState.h"
#include "print/PagePlan.h"
#include "print/PageSetup.h"
#include "print/PrintColumns.h"
#include "print/PrintDevice.h"
#include "print/PrinterFonts.h"
#include "print/ReportStyles.h"
#include <QSet>
#include <array>
#include <cmath>
#include <vector>

namespace vemo {

namespace {

bool is(const QString& key, const char* name) { return key == QLatin1String(name); }

// The first four characters of a text of at least four, else empty.
QString classOf(const QString& text) { return text.size() >= 4 ? text.left(4) : QString(); }

// The valuation's heading sets, columns 1 to 11, first line and second line: holdings (also at
// the start), bank accounts, term deposits.
using ValueHeadingSet = std::array<std::array<const char*, 2>, 11>;
const std::array<ValueHeadingSet, 3> ValueHeadingSets = {{
    {{{"ASX", "Code"}, {"", "Security"}, {"Purchase", "Date"}, {"", "Units"}, {"Unit", "Cost"}, {"Total", "Cost"},
      {"Market", "Price"}, {"Market", "Value"}, {"Profit/Loss", "+/- "}, {"Profit/Loss", "%"}, {"%", "Assets"}}},
    {{{"", "Code"}, {"", "Account Type"}, {"", "Date"}, {"", ""}, {"", ""}, {"", ""}, {"", ""}, {"", "Balance"},
      {"", ""}, {"", ""}, {"", "% Assets"}}},
    {{{"", "Code"}, {"", "Deposit Type"}, {"Purchase", "Date"}, {"", ""}, {"", ""}, {"", ""}, {"", ""},
      {"", "Amount"}, {"", ""}, {"", ""}, {"", "% Assets"}}},
}};

// One copy's state and the routines of the page layout.
class Engine {
public:
    Engine(PrintDevice& dev, const PositionPrintJob& job) : dev_(dev), job_(job), heads_(job.PrnColHeads)
    {
    }

    bool start()
    {
        dev_.setOrientation(job_.ps.RepOrient);
        dev_.setFontScale(1);
        dev_.setFont(printerFont(job_.ps, false));
        dev_.setDrawWidth(1);
        const PrintArea area = applyPageMargins(dev_, job_.ps);
        W_ = area.right;
        H_ = area.bottom;
        lft_ = area.left;
        if (W_ <= 0 || H_ <= 0)
            return false;
        pos_.assign(1, 0.0);
        for (double f : PositionColumnFractions(job_.RepKey))
            pos_.push_back(f >= 1.0 ? double(W_) : std::nearbyint(W_ * f));
        col11Shown_ = !job_.SS1.colHidden(11);
        const QString& cap = job_.caption;
        const qsizetype at = cap.indexOf(QLatin1Char('@'));
        title_ = at >= 0 ? cap.left(at) : cap;
        layOut();
        return true;
    }

    void copy()
    {
        page_ = 1;
        markPrinted_ = 0;
        notesLine_ = 0;
        section_ = QStringLiteral("Start");
        noMoreBreaks_ = rulePending_ = blankAfter_ = false;
        dev_.setDrawWidth(1);
        pageHeading();
        pageLines_ = bodyLinesLeft();
        const Sheet& s = job_.SS1;
        last_ = 0;
        for (int i = 1; i <= s.maxRow(); ++i)
            if (s.rowTag(i) != ScreenOnlyRow && !s.isNoteRow(i) && !rowTexts(i).empty())
                last_ = i;
        for (int i = 1; i <= s.maxRow() && dev_.ok(); ++i)
            row(i);
        if (!dev_.ok())
            return;
        if (key(("HowMuch")) && rulePending_) {
            headingRule();
            rulePending_ = false;
        }
        PrintPageFooter(dev_);
    }

    int pages() const { return page_; }
    QString section() const { return section_; }

private:
    bool key(const char* name) const { return is(job_.RepKey, name); }
    bool valuation() const { return key("Value") || key("ValueInd"); }
    double pos(int k) const { return k >= 1 && k < int(pos_.size()) ? pos_[size_t(k)] : 0.0; }

    void select(int n)
    {
        SetPrinterFont(dev_, job_.look, n);
        style_ = n;
    }

    void line(const QString& text) { dev_.print(text, true); }
    void emptyLine()
    {
        if (dry_)
            ++dryLines_;
        else
            dev_.newLine();
    }

    // A rule in black at the current line; the text colour stays as it was.
    void rule(int from, int to)
    {
        if (dry_)
            return;
        const QColor kept = dev_.foreColor();
        dev_.setForeColor(Qt::black);
        const double y = dev_.currentY();
        dev_.line(pos(from), y, pos(to), y);
        dev_.setForeColor(kept);
    }

    // Centred on the print width, over more lines where it is wider.
    void centred(const QString& text) { PrintCentred(dev_, text, double(W_), double(lft_)); }

    // Where a cell or heading of column j starts: columns 1 and 2 (1 only for the unrealised
    // gains report) from their positions, later ones ending at theirs.
    bool leftColumn(int j) const { return key("HowMuch") ? j == 1 : j <= 2; }
    TextPlace cellPlace(int j) const { return {leftColumn(j) ? TextPlace::Start : TextPlace::End, 0}; }
    double placed(int j, const QString& text) const { return cols_.x(j, dev_.textWidth(text), cellPlace(j)); }
    // The security names of ordinary rows, which take more lines where their column is narrow.
    bool nameWraps(int j) const { return j == 2 && !key("HowMuch") && style_ == ReportElement::BodyText; }

    // The columns where the layout places them, moved as far as the report's texts and
    // headings need at the fonts in force (PrintColumns), every row measured in the style it
    // prints in, names over more lines where they must; where the page is too narrow even so,
    // the fonts made smaller, the figures larger than the rest only where the sheets counted
    // are no more for it.
    void layOut()
    {
        select(ReportElement::BodyText);
        cols_ = PrintColumns(std::vector<double>(pos_.begin() + 1, pos_.end()), double(W_),
                             dev_.textWidth(QStringLiteral(" ")));
        dry_ = true;
        // The page heading of a valuation opens its holdings.
        section_ = valuation() ? QStringLiteral("Holdings") : QStringLiteral("Start");
        const Sheet& s = job_.SS1;
        rowStyle_.assign(size_t(s.maxRow() + 1), -1);
        linesBefore_.assign(size_t(s.maxRow() + 1), 0);
        linesAfter_.assign(size_t(s.maxRow() + 1), 0);
        headingSetOf_.assign(size_t(s.maxRow() + 1), -1);
        sectionOf_.assign(size_t(s.maxRow() + 1), 0);
        int section = 0;
        QString sectionName = section_;
        for (int i = 1; i <= s.maxRow(); ++i) {
            if (s.rowTag(i) == ScreenOnlyRow || s.isNoteRow(i))
                continue;
            const QString c1 = s.textRC(i, 1), c2 = s.textRC(i, 2);
            // The blank line the valuation's closing total has above its rule.
            dryLines_ = valuation() && c2.trimmed() == QLatin1String("Portfolio Value") ? 1 : 0;
            const bool printed = act(c1, c2);
            if (section_ != sectionName) {
                sectionName = section_;
                ++section;
            }
            sectionOf_[size_t(i)] = section;
            if (!printed) {
                // The valuation's row of headings prints its section's heading set.
                if (valuation() && classOf(c1) == QLatin1String("Code"))
                    headingSetOf_[size_t(i)] = valueSetOf(section_, valueSet_);
                continue;
            }
            rowStyle_[size_t(i)] = style_;
            linesBefore_[size_t(i)] = dryLines_;
            // The blank line under a total.
            linesAfter_[size_t(i)] = (blankAfter_ ? 1 : 0)
                + (key("HowMuch") && c1.trimmed().isEmpty() && classOf(c2.trimmed()) == QLatin1String("Tota") ? 1 : 0);
            blankAfter_ = false;
            cols_.addLine(dev_, rowTexts(i), [this](int j) { return cellPlace(j); },
                          [this](int j) { return nameWraps(j); });
        }
        rulePending_ = noMoreBreaks_ = blankAfter_ = false;
        dry_ = false;

        select(ReportElement::ColumnHeadings);
        if (valuation()) {
            // Centred on a band as wide as "Profit/Loss" that ends at the column's position.
            const TextPlace band{TextPlace::Centre, -dev_.textWidth(QStringLiteral("Profit/Loss")) / 2};
            for (int set = 0; set < int(ValueHeadingSets.size()); ++set)
                for (int j = 1; j <= std::min(s.maxCol(), 11); ++j) {
                    const auto& h = ValueHeadingSets[size_t(set)][size_t(j - 1)];
                    cols_.addHeading(j, {QString::fromLatin1(h[0]), QString::fromLatin1(h[1])},
                                     j <= 2 ? cellPlace(j) : band, dev_, set);
                }
        } else {
            for (int j = 1; j <= s.maxCol(); ++j) {
                if (!columnPrinted(j))
                    continue;
                const QStringList lines = key("GSTRep") ? QStringList{s.colText(j)}
                    : j <= PrintHeadingTable::Columns   ? QStringList{heads_.at(j, 0), heads_.at(j, 1)}
                                                        : QStringList{};
                cols_.addHeading(j, lines, cellPlace(j), dev_);
            }
        }
        cols_.fitTo(dev_, [this] { return sheets(); });
        placeColumns();
    }

    void placeColumns()
    {
        for (size_t k = 1; k < pos_.size(); ++k)
            pos_[k] = cols_.at(int(k));
        planPages();
    }

    // The sheets a copy takes as the columns stand, counted, not printed.
    int sheets()
    {
        placeColumns();
        dev_.startCounting();
        copy();
        return dev_.endCounting();
    }

    // Each line the report prints as the page plan takes it: the lines a row prints (a long name
    // over more), with the blank lines and rules its class prints before it, the mark under it
    // and the blank line after a total; its kind; its section. The last row stands with the row
    // before it, and under it what closes the report.
    void planPages()
    {
        const Sheet& s = job_.SS1;
        const double width = double(W_) - pos(1);
        int last = 0;
        for (int i = 1; i <= s.maxRow(); ++i)
            if (s.rowTag(i) != ScreenOnlyRow && !s.isNoteRow(i) && !rowTexts(i).empty())
                last = i;
        last_ = last;
        std::vector<PlanRow> rows;
        planAt_.assign(size_t(s.maxRow() + 1), -1);
        select(ReportElement::BodyText);
        const double unit = printerLineStep(dev_);
        for (int i = 1; i <= s.maxRow(); ++i) {
            const int set = headingSetOf_[size_t(i)];
            const int style = rowStyle_[size_t(i)];
            if (set < 0 && style < 0)
                continue;
            PlanRow p;
            p.section = sectionOf_[size_t(i)];
            p.withPrevious = i == last;
            if (set >= 0) {
                select(ReportElement::ColumnHeadings);
                p.kind = PlanKind::Heading;
                p.lines = PlanLines(cols_.headingLines(set) + (key("Value") && set == 2 ? 0 : 1), printerLineStep(dev_), unit);
            } else {
                select(style);
                p.kind = PlanKindOfRow(style, rowTexts(i).empty(), s.isTotalsRow(i), s.isHeadingRow(i));
                std::vector<int> cols;
                std::vector<LineText> texts = lineTexts(i, cols);
                p.lines = PlanLines(linesBefore_[size_t(i)] + FitLineTexts(dev_, texts, double(W_)), printerLineStep(dev_), unit)
                        + MarkLinesUnder(dev_, s, i, width);
            }
            planAt_[size_t(i)] = int(rows.size());
            rows.push_back(p);
            // The blank line under a total, after its mark.
            if (set < 0 && linesAfter_[size_t(i)] > 0)
                rows.push_back({PlanKind::Blank, PlanLines(linesAfter_[size_t(i)], printerLineStep(dev_), unit), p.section, true});
        }
        // Under the last row the rule that closes the unrealised gains; the notes, and the maker's
        // line with the last of them, may run on.
        const int section = rows.empty() ? 0 : rows.back().section;
        const QStringList noteLines = NotesFrom(dev_, s, last_ + 1, width);
        const int notes = int(noteLines.size());
        rows.push_back({PlanKind::Note, key("HowMuch") ? 1 : 0, section, true});
        notesAt_ = rows.size();
        if (notes > 0)
            rows.push_back({PlanKind::Note, notes, section, true, true, LabelLines(noteLines)});
        rows.push_back({PlanKind::Note, 1, section, true});
        plan_ = PagePlan(std::move(rows));
        select(ReportElement::BodyText);
    }

    // Row i's texts as they print, each within its column: a long name takes more lines
    // beside the figures.
    std::vector<LineText> lineTexts(int i, std::vector<int>& cols) const
    {
        const Sheet& s = job_.SS1;
        std::vector<LineText> texts;
        for (const auto& [j, text] : rowTexts(i)) {
            LineText t{text, placed(j, text), leftColumn(j), s.isNumber(i, j)};
            t.wrap = nameWraps(j);
            texts.push_back(t);
            cols.push_back(j);
        }
        return texts;
    }

    // The cells of row i that print, by column.
    std::vector<std::pair<int, QString>> rowTexts(int i) const
    {
        const Sheet& s = job_.SS1;
        const QString c2 = s.textRC(i, 2);
        std::vector<std::pair<int, QString>> texts;
        for (int j = 1; j <= s.maxCol(); ++j) {
            const QString text = s.textRC(i, j);
            if (text.trimmed().isEmpty() || !columnPrinted(j))
                continue;
            if (j == 1 && text.trimmed() == QLatin1String("Total") && c2.trimmed().isEmpty())
                continue;
            texts.emplace_back(j, text);
        }
        return texts;
    }

    bool columnPrinted(int j) const { return !(key("TransRep") && !col11Shown_ && j >= 11); }

    // The page's heading: its number, the title, the portfolio and the date; then, unless only
    // what closes the report goes on (`columns` false), the headings of the section it goes on with.
    void pageHeading(bool columns = true)
    {
        if (page_ > 1)
            dev_.newPage();
        rowsOnPage_ = 0;
        dev_.setCurrentY(0);
        select(ReportElement::BodyText);
        const QString pageText = QStringLiteral("   Page  ") + StrNumber(double(page_));
        dev_.setCurrentX(std::nearbyint(W_ - dev_.textWidth(pageText)) - lft_);
        line(pageText);
        select(ReportElement::Title);
        centred(title_);
        select(ReportElement::ClientHeading);
        centred(job_.PFName);
        select(ReportElement::ReportDate);
        centred(job_.RepDate);
        emptyLine();

        if (!columns) {
            // The notes under the last row go on under the page's own heading.
        } else if (valuation() && opensSection_) {
            // The section's own title and headings open the page.
        } else if (valuation()) {
            continuedNote_ = true;
            valueHeadings();
            headingRule();
            continuedNote_ = false;
        } else if (key("GSTRep")) {
            select(ReportElement::ColumnHeadings);
            cols_.printHeadings(dev_, [this] { emptyLine(); });
            emptyLine();
            headingRule();
        } else if (section_ == QLatin1String("Start") || section_ == QLatin1String("Holdings")
                   || section_ == QLatin1String("HOLD")) {
            select(ReportElement::ColumnHeadings);
            cols_.printHeadings(dev_, [this] { emptyLine(); });
            emptyLine();
            headingRule();
            if (section_ != QLatin1String("Start"))
                continuation(key("TransRep") ? QStringLiteral("( Continued)")
                                             : QStringLiteral("( Holdings -continued)"));
        } else if (section_ == QLatin1String("On S") || section_ == QLatin1String("DIVI") || section_.isEmpty()) {
            continuation(QStringLiteral("(continued)"));
        }
    }

    void continuation(const QString& text)
    {
        select(ReportElement::BodyText);
        dev_.setCurrentX(pos(1));
        dev_.setFontItalic(true);
        line(text);
        emptyLine();
    }

    void valueHeadings()
    {
        if (dry_)
            return;
        select(ReportElement::ColumnHeadings);
        fillValueHeadings();
        if (section_ == QLatin1String("Start")) {
            select(ReportElement::SubHeadings);
            dev_.setCurrentX(pos(1));
            line(QStringLiteral("Holdings"));
            section_ = QStringLiteral("Holdings");
        } else if (continuedNote_) {
            select(ReportElement::BodyText);
            dev_.setCurrentX(pos(1));
            dev_.setFontItalic(true);
            line(QStringLiteral("(") + section_ + QStringLiteral("  -continued)"));
        }
        select(ReportElement::ColumnHeadings);
        cols_.printHeadings(dev_, [this] { emptyLine(); }, valueSet_);
    }

    // The heading set of a section; any other section keeps the set in force (`current`).
    static int valueSetOf(const QString& section, int current)
    {
        if (section == QLatin1String("Start") || section == QLatin1String("Holdings"))
            return 0;
        if (section == QLatin1String("Bank Accounts"))
            return 1;
        if (section == QLatin1String("Term Deposits"))
            return 2;
        return current;
    }

    void fillValueHeadings()
    {
        valueSet_ = valueSetOf(section_, valueSet_);
        const ValueHeadingSet& set = ValueHeadingSets[size_t(valueSet_)];
        for (int j = 1; j <= 11; ++j)
            for (int l = 0; l < 2; ++l)
                heads_.at(j, l) = QString::fromLatin1(set[size_t(j - 1)][size_t(l)]);
    }

    void headingRule()
    {
        if (dry_)
            return;
        dev_.setForeColor(Qt::black);
        dev_.setDrawWidth(3);
        const double y = dev_.currentY();
        dev_.line(pos(1), y, pos(job_.SS1.maxCol()), y);
        if (!(key("Value") && section_ == QLatin1String("Term Deposits")))
            emptyLine();
    }

    // What the row's texts ask for before it is printed; false when the row is not printed
    // (and no page test follows it).
    bool act(const QString& c1, const QString& c2)
    {
        const QString t1 = c1.trimmed(), t2 = c2.trimmed();
        const QString class1 = classOf(c1), class2 = classOf(t2);
        const bool empty1 = t1.isEmpty();
        auto oneOf = [](const QString& s, std::initializer_list<const char*> list) {
            for (const char* l : list)
                if (s == QLatin1String(l))
                    return true;
            return false;
        };

        if (key("CStatus")) {
            // "SALES TO DATE :-" is the sales sub-heading, as the screen shows it, and opens
            // the sales section.
            if (empty1 && oneOf(class2, {"HOLD", "On S", "SALE", "DIVI"})) {
                select(ReportElement::SubHeadings);
                section_ = class2 == QLatin1String("SALE") ? QStringLiteral("On S") : class2;
            } else if (empty1 && class2 == QLatin1String("Curr")) {
                emptyLine();
                select(ReportElement::OverallTotals);
                section_.clear();
                rulePending_ = true;
                rule(1, 9);
                emptyLine();
            } else {
                select(ReportElement::BodyText);
            }
        } else if (key("OptStat")) {
            if (!empty1) {
                select(ReportElement::BodyText);
            } else if (oneOf(class2, {"OPTI", "Call", "Puts", "Writ"})) {
                select(ReportElement::SubHeadings);
                section_ = QStringLiteral("HOLD");
            } else if (oneOf(class2, {"PROF", "and "})) {
                select(ReportElement::SubHeadings);
                section_.clear();
            } else if (oneOf(class2, {"Tota", "Taxa", "OPEN"})) {
                select(ReportElement::SubTotals);
                section_ = QStringLiteral("HOLD");
            } else if (class2 == QLatin1String("Over")) {
                select(ReportElement::OverallTotals);
                section_.clear();
            } else {
                select(ReportElement::BodyText);
            }
        } else if (valuation()) {
            const bool byIndustry = key("ValueInd") && section_ == QLatin1String("Holdings");
            if (empty1) {
                if (oneOf(t2, {"Holdings", "Bank Accounts", "Term Deposits"})) {
                    section_ = t2;
                    select(ReportElement::SubHeadings);
                } else if (t2 == QLatin1String("Portfolio Value")) {
                    rulePending_ = true;
                    emptyLine();
                    rule(1, 11);
                    emptyLine();
                } else if (byIndustry && t2 == QLatin1String("Total Equities")) {
                    select(ReportElement::OverallTotals);  // the by-industry equities total
                } else if (byIndustry) {
                    select(ReportElement::ColumnHeadings);
                }
            } else if (oneOf(class1, {"Hold", "Bank", "Term"})) {
                select(ReportElement::SubHeadings);
            } else if (class1 == QLatin1String("Code")) {
                select(ReportElement::ColumnHeadings);
                valueHeadings();
                headingRule();
                return false;
            } else if (class1 == QLatin1String("Tota")) {
                if (t2 == QLatin1String("Portfolio Value")) {
                    select(ReportElement::OverallTotals);
                    noMoreBreaks_ = true;
                    section_.clear();
                } else {
                    select(ReportElement::SubTotals);
                }
            } else if (byIndustry) {
                select(t1 == QLatin1String("Total") ? ReportElement::SubTotals : ReportElement::BodyText);
            } else {
                select(ReportElement::BodyText);
            }
        } else if (key("HowMuch")) {
            if (empty1) {
                if (class2 == QLatin1String("Code")) {
                    select(ReportElement::ColumnHeadings);
                    section_ = QStringLiteral("Code");
                } else if (class2 == QLatin1String("Tota")) {
                    select(ReportElement::SubTotals);
                    section_ = QStringLiteral("HOLD");
                } else if (class2 == QLatin1String("TOTA")) {
                    select(ReportElement::OverallTotals);
                    section_ = QStringLiteral("HOLD");
                    noMoreBreaks_ = true;
                } else if (class2 == QLatin1String("HOLD")) {
                    select(ReportElement::SubHeadings);
                    section_ = QStringLiteral("HOLD");
                } else {
                    select(ReportElement::BodyText);
                }
            } else if (t1 == QLatin1String("Total")) {
                select(ReportElement::SubTotals);
                blankAfter_ = true;
            } else if (t1 == QLatin1String("TOTALS:")) {
                select(ReportElement::OverallTotals);
                rulePending_ = true;
                rule(1, 12);
                emptyLine();
                noMoreBreaks_ = true;
            } else {
                select(ReportElement::BodyText);
            }
        } else if (key("TransRep")) {
            if (empty1) {
                // no action
            } else if (class1 == QLatin1String("Code")) {
                select(ReportElement::ColumnHeadings);
            } else if (class1 == QLatin1String("Tota")) {
                select(ReportElement::SubTotals);
                blankAfter_ = true;
                section_ = QStringLiteral("HOLD");
            } else {
                select(ReportElement::BodyText);
            }
        } else if (key("GSTRep")) {
            if (oneOf(t2, {"Equities", "Put & Call Options", "I.B. Deposits", "Property"})) {
                select(empty1 ? ReportElement::SubHeadings : ReportElement::ColumnHeadings);
            } else if (oneOf(t2, {"Total GST Equities", "Total GST Options", "Total GST I.B. Deposits",
                                  "Total GST Property"})) {
                select(ReportElement::SubTotals);
            } else if (t2 == QLatin1String("Total GST Paid")) {
                select(ReportElement::OverallTotals);
                noMoreBreaks_ = true;
                section_.clear();
            } else {
                select(ReportElement::BodyText);
            }
        } else if (!empty1) {
            select(ReportElement::BodyText);
        }
        return true;
    }

    // A note row (what the build left out): a line of its own from the left edge, in its own
    // colour, over as many lines as it takes; the section and its style go on as they were.
    void note(int i)
    {
        const Sheet& s = job_.SS1;
        // The rule that closes the unrealised gains' totals closes them above the notes.
        if (key("HowMuch") && rulePending_ && !s.isMarkRow(i)) {
            headingRule();
            rulePending_ = false;
        }
        const int kept = style_;
        select(ReportElement::BodyText);
        // The notes under the last row run on to the next page where this one is full, the last
        // of them with the maker's line; a page turns before a line it has no room for.
        const bool closing = i > last_;
        const auto roomFor = [this, i, closing] {
            const int needs = closing ? plan_.lineNeeds(notesAt_, notesLine_) : 1;
            if (rowsOnPage_ > 0 && GetPrinterLinesPerPage(dev_, H_) < needs)
                turnPage(closing ? 0 : nextPlanned(i));
            return dev_.ok();
        };
        const auto lineDone = [this, closing] {
            emptyLine();
            ++rowsOnPage_;
            notesLine_ += closing ? 1 : 0;
        };
        PrintNoteRowLines(dev_, s, i, pos(1), double(W_), roomFor, lineDone);
        if (kept >= 0)
            select(kept);
    }

    // The next row after i the plan holds, 0 for none.
    int nextPlanned(int i) const
    {
        for (int k = i + 1; k < int(planAt_.size()); ++k)
            if (planAt_[size_t(k)] >= 0)
                return k;
        return 0;
    }

    // A new page before row i (or within it), opened by the section's own title and headings
    // where row i is one of them.
    void turnPage(int i)
    {
        const int kept = style_;
        const int at = i > 0 && i < int(planAt_.size()) ? planAt_[size_t(i)] : -1;
        opensSection_ = at >= 0 && plan_.repeatedSection(size_t(at)) < 0;
        // Past the overall total, and for the notes under the last row, no column headings.
        ++page_;
        pageHeading(!noMoreBreaks_ && i > 0);
        opensSection_ = false;
        if (kept >= 0)
            select(kept);
        rowsOnPage_ = 0;
    }

    // The page turns before row i where the page cannot hold it with what stands with it, or
    // has no line left; false where row i, a blank line, is left out.
    bool keepRoom(int i)
    {
        const int at = planAt_[size_t(i)];
        if (at < 0)
            return true;
        const PagePlan::Step step = plan_.stepAt(size_t(at), page_, rowsOnPage_, bodyLinesLeft(), pageLines_);
        if (step == PagePlan::Step::Turn)
            turnPage(i);
        return step != PagePlan::Step::Drop;
    }

    // The lines of body text the page has left, the unit of the page plan.
    int bodyLinesLeft()
    {
        const int kept = style_;
        select(ReportElement::BodyText);
        const int lines = GetPrinterLinesPerPage(dev_, H_);
        if (kept >= 0)
            select(kept);
        return lines;
    }

    void row(int i)
    {
        const Sheet& s = job_.SS1;
        if (s.rowTag(i) == ScreenOnlyRow)
            return;
        if (i == markPrinted_)
            return;  // printed with its total
        if (s.isNoteRow(i))
            return note(i);
        if (!keepRoom(i))
            return;
        const QString c1 = s.textRC(i, 1), c2 = s.textRC(i, 2);
        if (valuation() && c2.trimmed() == QLatin1String("Portfolio Value")) {
            rulePending_ = true;
            rule(1, 11);
            emptyLine();
        }
        if (!act(c1, c2))
            return;

        const bool coloured = style_ == ReportElement::BodyText || style_ == ReportElement::SubTotals
            || style_ == ReportElement::OverallTotals;
        std::vector<int> cols;
        std::vector<LineText> texts = lineTexts(i, cols);
        const int lines = FitLineTexts(dev_, texts, double(W_));
        if (lines > 1 && rowsOnPage_ > 0 && GetPrinterLinesPerPage(dev_, H_) < lines)
            turnPage(i);
        PrintLineTexts(
            dev_, texts, lines,
            [&](size_t k) {
                if (coloured)
                    dev_.setForeColor(QColor::fromRgb(s.fontRC(i, cols[k]).colour));
            },
            [this] { emptyLine(); });
        ++rowsOnPage_;

        if (key("Value") && rulePending_ && c1 == QLatin1String("Total") && c2 == QLatin1String("Portfolio Value")) {
            rule(1, 11);
            dev_.setCurrentY(dev_.currentY() + dev_.textHeight(QStringLiteral("=")) / 4);
            rule(1, 11);
            rulePending_ = false;
        } else if (key("CStatus") && rulePending_) {
            rule(1, 9);
            rulePending_ = false;
        }
        // What a total leaves out stands right under it, before the space after it.
        if (i < s.maxRow() && s.isMarkRow(i + 1)) {
            note(i + 1);
            markPrinted_ = i + 1;
        }
        // The blank line under a total, where the page has room for it.
        const int blanks = (blankAfter_ ? 1 : 0)
            + (key("HowMuch") && c1.trimmed().isEmpty() && classOf(c2.trimmed()) == QLatin1String("Tota") ? 1 : 0);
        blankAfter_ = false;
        if (const int at = planAt_[size_t(i)]; blanks > 0 && at >= 0 && !plan_.dropped(size_t(at) + 1, false, bodyLinesLeft()))
            for (int k = 0; k < blanks; ++k)
                emptyLine();
    }

    PrintDevice& dev_;
    const PositionPrintJob& job_;
    PrintHeadingTable heads_;
    qint32 W_ = 0, H_ = 0, lft_ = 0;
    std::vector<double> pos_;  // [0] unused
    PrintColumns cols_;
    int valueSet_ = 0;   // the valuation heading set in force
    bool dry_ = false;   // rows are being measured, not printed
    QString title_;
    QString section_;
    int page_ = 1;
    int style_ = -1;
    bool rulePending_ = false, noMoreBreaks_ = false, blankAfter_ = false, continuedNote_ = false;
    bool col11Shown_ = true;
    int markPrinted_ = 0;  // the mark row printed with the total above it
    int last_ = 0;         // the last row printed
    int rowsOnPage_ = 0;
    std::vector<int> rowStyle_;    // by row: the style it prints in, -1 where it prints no line of texts
    std::vector<int> linesBefore_;  // by row: the blank lines its class prints before it
    std::vector<int> linesAfter_;   // by row: the blank line it prints under it
    std::vector<int> headingSetOf_; // by row: the heading set a row of headings prints, -1 for none
    std::vector<int> sectionOf_;    // by row: its section, counted from the first
    PagePlan plan_;
    int pageLines_ = 0;             // the lines under the first page's heading
    size_t notesAt_ = 0;            // the plan's notes under the last row (or the maker's line)
    int notesLine_ = 0;             // the lines of those notes printed
    std::vector<int> planAt_;       // by row: its place in the plan, -1 where it prints nothing
    bool opensSection_ = false;     // the page in hand opens with its section's title
    int dryLines_ = 0;              // those of the row being measured
};

} // namespace

std::vector<double> PositionColumnFractions(const QString& key)
{
    if (is(key, "CStatus"))
        return {0.0001, 0.08, 0.37, 0.48, 0.6, 0.68, 0.8, 0.9, 1};
    if (is(key, "OptStat"))
        return {0.0001, 0.08, 0.39, 0.47, 0.54, 0.64, 0.71, 0.8, 0.9, 0.97};
    if (is(key, "Value") || is(key, "ValueInd"))
        return {0.0001, 0.07, 0.3, 0.37, 0.45, 0.54, 0.63, 0.72, 0.81, 0.9, 0.98};
    if (is(key, "HowMuch"))
        return {0.0001, 0.12, 0.19, 0.27, 0.35, 0.42, 0.51, 0.58, 0.67, 0.76, 0.85, 0.94, 1};
    if (is(key, "TransRep"))
        return {0.0001, 0.08, 0.3, 0.39, 0.48, 0.54, 0.62, 0.7, 0.76, 0.86, 0.93, 1};
    if (is(key, "GSTRep"))
        return {0.0001, 0.1, 0.5};
    return {};
}

std::optional<QString> PositionPrintRefusal(const QString& key, const Sheet& SS1)
{
    const int places = int(PositionColumnFractions(key).size());
    if (places == 0)
        return QStringLiteral("This report has no printed layout.");
    if (SS1.maxCol() > places)
        return QStringLiteral("The report has %1 columns; its printed layout places %2.")
            .arg(SS1.maxCol())
            .arg(places);
    return std::nullopt;
}

PositionPrintResult PrintCOStatusReport(PrintDevice& dev, const PositionPrintJob& job, int copies)
{
    PositionPrintResult res;
    Engine engine(dev, job);
    if (!engine.start()) {
        res.ok = false;
        res.errorNumber = PrintDevice::PrinterError;
        res.errorText = QStringLiteral("The page margins leave no room to print.");
        return res;
    }
    for (int c = 1; c <= std::max(copies, 1) && dev.ok(); ++c) {
        if (c > 1)
            dev.newPage();
        engine.copy();
        if (c == 1)
            res.pages = engine.pages();
    }
    res.SectionName = engine.section();
    if (!dev.ok()) {
        res.ok = false;
        res.errorNumber = dev.errorNumber();
        res.errorText = dev.errorText();
        dev.abortDoc();
        return res;
    }
    if (!dev.endDoc()) {
        res.ok = false;
        res.errorNumber = dev.errorNumber();
        res.errorText = dev.errorText();
    }
    return res;
}

} // namespace vemo
