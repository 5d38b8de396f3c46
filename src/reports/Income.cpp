#include "reports/Income.h"
#include "portfolio/DivHeadings.h"
#include "core/LinksAwayQuestion.h"
#include "reports/DividendSums.h"
#include "reports/PeriodReport.h"
#include "reports/PositionCells.h"
#include "ledgers/LedgerRows.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Records.h"
#include "print/ReportStyles.h"
#include "core/App.h"
#include "core/Dates.h"
#include "core/FileHelpers.h"
#include "core/LeftOutRows.h"
#include <QHash>
#include <algorithm>
#include <vector>

namespace vemo {

namespace {

constexpr int Columns = 10;

class IncomeBuilder {
public:
    explicit IncomeBuilder(PeriodReportBuild& b) : b_(b), app_(b.app), s_(b.SS1) {}

    void run()
    {
        PrintState& ps = app_.print;
        if (ps.RepOrient != 1 && ps.RepOrient != 2)
            ps.RepOrient = 2;
        s_.setShowGridLines(app_.repStyle.RepGridLines);
        s_.setMaxCol(Columns);
        s_.setMaxRow(1);
        b_.report.IncomeTotalRow = 0;
        FileError e = build();
        if (e && app_.prompter)
            ShowFileError(*app_.prompter, e);
    }

private:
    // One row of the deposits: a code's records in the period, as they follow one another.
    struct DepositLine {
        QString code, date;
        Money income, expenses;
        // A code with interest or expenses in the period; deposits and withdrawals alone show nothing.
        bool shown() const { return !(income - expenses).isZero() || !expenses.isZero(); }
    };

    FileError build();
    FileError dividends(const std::vector<DivRecord>& records);
    void closeGroup(const QString& code);
    std::vector<DepositLine> depositLines(const std::vector<DepRecord>& records) const;
    FileError deposits(const std::vector<DepRecord>& records);
    void depositRow(const DepositLine& line, const QHash<QString, QString>& names);

    int appendRow(int element, int gap = 1)
    {
        const int row = s_.maxRow() + gap;
        s_.setMaxRow(row);
        ApplyReportFonts(s_, app_.repStyle, row, element);
        s_.setActiveCell(row, 1);
        return row;
    }
    void texts(int row, std::initializer_list<std::pair<int, const char*>> cells)
    {
        for (const auto& [col, text] : cells)
            s_.setText(row, col, QString::fromLatin1(text));
    }
    void amount(int row, int col, Money m) { PutAmount(s_, row, col, m, SignedAmountFormat); }
    // Columns 4 to 10 of a dividend, code total or dividends total row; columns 5 to 9 stay
    // empty for a zero amount unless `zeros`.
    void amounts(int row, Money received, const DividendSums& d, Money other, bool zeros)
    {
        amount(row, 4, received);
        const Money middle[] = {d.unfranked, d.franked, d.imputed, d.withTax, other};
        for (int k = 0; k < 5; ++k)
            if (zeros || !middle[k].isZero())
                amount(row, 5 + k, middle[k]);
        amount(row, 10, d.received);
    }
    void red(int row, int col, int element)
    {
        s_.setSelection(row, col, row, col);
        AdjFnt(b_, element, DarkRedBgr);
    }
    // Title and total rows are twice as high in every build: each starts from an emptied grid.
    void doubleHeight(int row)
    {
        const int h = s_.rowHeight(row);
        s_.setRowHeight(row, 2 * (h > 0 ? h : DefaultReportRowHeight));
    }
    void graphItem(const QString& code, Money value)
    {
        PeriodBuildState& g = b_.report.build;
        g.DivGraphItems.append({code.leftJustified(8, QLatin1Char(' '), true), float(value.toDouble())});
        ++g.DivGraphCount;
    }
    bool inPeriod(const FixedText<8>& date) const { return InReportPeriod(app_.report, date.bytes()); }

    PeriodReportBuild& b_;
    App& app_;
    Sheet& s_;
    DividendSums group_, total_;
    Money otherTotal_;  // the groups' extended amounts, included or not
    Money depositNet_;  // the net of every deposit code

    Money incomeTotal_, expensesTotal_;
    QString divPath_, depPath_;
    // The dividend or deposit file is behind a link into a folder away.
    bool divNotRead_ = false, depNotRead_ = false;
};

FileError IncomeBuilder::build()
{
    const QString name = app_.pf.DivFile.trimmed();
    std::vector<DivRecord> divs;
    divPath_ = dataFile(app_.settings.DataPath, name);
    if (FileError e = RecordFile<DivRecord>(divPath_).readAll(divs))
        return e;
    // Behind a link into a folder away the dividends are not known, never none.
    divNotRead_ = divs.empty() && IsLeftOut(divPath_);
    std::vector<DepRecord> deps;
    FileError depError;
    if (!app_.pf.DepFile.trimmed().isEmpty()) {
        depPath_ = dataFile(app_.settings.DataPath, app_.pf.DepFile.trimmed());
        depError = RecordFile<DepRecord>(depPath_).readAll(deps);
        depNotRead_ = !depError && deps.empty() && IsLeftOut(depPath_);
    }
    // An empty dividend file (every year-end clearance leaves one until the first dividend)
    // hides nothing: only where the deposits show nothing either is there no report.
    if (divs.empty() && !depError && !divNotRead_ && !depNotRead_) {
        const std::vector<DepositLine> lines = depositLines(deps);
        if (std::none_of(lines.begin(), lines.end(), [](const DepositLine& l) { return l.shown(); })) {
            if (app_.prompter && NoDataIsTrue(app_.prompter, dataFile(app_.settings.DataPath, name), QStringLiteral("Dividends")))
                app_.prompter->message(QStringLiteral("No Dividend data in file ") + app_.settings.DataPath + name,
                                       QStringLiteral("Dividends"));
            return {};
        }
    }
    if (FileError e = dividends(divs))
        return e;
    if (depError)
        return depError;
    return deposits(deps);
}

FileError IncomeBuilder::dividends(const std::vector<DivRecord>& records)
{
    ApplyReportFonts(s_, app_.repStyle, 1, ReportElement::SubHeadings);
    s_.setActiveCell(1, 1);
    texts(1, {{1, "Dividends"}});
    texts(appendRow(ReportElement::ColumnHeadings), {{1, "Code"}, {2, "Security"}, {3, "Date"}, {4, "Dividend"},
                                                    {5, "Unfranked"}, {6, "Franked"}, {7, "Imputed"},
                                                    {8, "Withholding"}, {9, "Other"}, {10, "Net Cash"}});
    texts(appendRow(ReportElement::ColumnHeadings),
          {{1, ""}, {4, "Received"}, {5, ""}, {7, "Credit."}, {8, "Tax"}, {10, "Total"}});
    s_.setMaxRow(s_.maxRow() + 1);

    CodeNameMap names;
    if (!records.empty())
        if (FileError e = names.read(app_.settings.DataPath))
            return e;
    const std::array<ExtDivHead, 7>& divHeads = DivHeadingsToRead(app_);
    bool first = true;
    QString previous;
    for (const DivRecord& r : records) {
        if (isMarkedDeleted(r.RecStatus) || r.TranType != "D")
            continue;
        const QString code = r.Code.trimmed();
        // A record outside the period still ends the code before it.
        if (!first && code != previous)
            closeGroup(previous);
        if (!inPeriod(r.TranDate))
            continue;
        Money included;
        const DividendSums d = DividendSums::of(r, divHeads, &included);
        group_.add(d);
        total_.add(d);

        const int row = appendRow(ReportElement::BodyText);
        s_.setText(row, 1, code);
        s_.setText(row, 2, names.name(r.Code.trimmedBytes()));
        s_.setText(row, 3, YmdToShortDisplay(r.TranDate.toString()));
        amounts(row, d.received + d.withTax, d, included, false);
        previous = code;
        first = false;
    }
    // An empty file has no group to close: its section is the headings and a total of nothing.
    if (!records.empty())
        closeGroup(previous);

    const int row = appendRow(ReportElement::OverallTotals);
    doubleHeight(row);
    texts(row, {{1, "Total"}, {2, "Dividends"}, {3, ""}});
    s_.setTotalsRow(row, {divPath_});
    if (divNotRead_) {
        for (int c = 4; c <= Columns; ++c)
            s_.setText(row, c, NotReadText);
    } else {
        amounts(row, total_.received, total_, otherTotal_, true);
    }
    s_.setMaxRow(row + 2);
    s_.setActiveCell(row, 1);
    return {};
}

// One code's total row, its graph item and an empty row. Under a period a code with nothing
// in it gets none and keeps its sums.
void IncomeBuilder::closeGroup(const QString& code)
{
    if (!app_.report.AllTrans && group_.isZero())
        return;
    otherTotal_ += group_.other();
    const int row = appendRow(ReportElement::SubTotals);
    texts(row, {{1, "Total"}, {2, ""}, {3, ""}});
    s_.setTotalsRow(row, {divPath_});
    amounts(row, group_.received, group_, group_.other(), false);
    graphItem(code, group_.received);
    group_ = DividendSums{};
    appendRow(ReportElement::BodyText);
}

std::vector<IncomeBuilder::DepositLine> IncomeBuilder::depositLines(const std::vector<DepRecord>& records) const
{
    std::vector<DepositLine> lines;
    DepositLine line;
    bool newCode = true;
    QByteArray previous;  // the stored code of the last record counted
    for (const DepRecord& r : records) {
        if (isMarkedDeleted(r.RecStatus) || !inPeriod(r.TranDate))
            continue;
        const QByteArray code = r.Code.bytes().toByteArray();
        if (!newCode && code != previous) {
            lines.push_back(line);
            line = DepositLine{};
        }
        line.code = r.Code.trimmed();
        line.date = YmdToShortDisplay(r.TranDate.toString());
        line.income += r.IntReceived;
        line.expenses += DepositCostsPaid(r);
        previous = code;
        newCode = false;
    }
    if (!newCode)
        lines.push_back(line);
    return lines;
}

FileError IncomeBuilder::deposits(const std::vector<DepRecord>& records)
{
    if (!records.empty() || depNotRead_) {
        QHash<QString, QString> names;
        if (FileError e = ReadMiscNames(app_.settings.DataPath, names))
            return e;
        const int title = s_.maxRow();
        ApplyReportFonts(s_, app_.repStyle, title, ReportElement::SubHeadings);
        s_.setActiveCell(title, 1);
        texts(title, {{1, "Term Deposits"}});
        texts(appendRow(ReportElement::ColumnHeadings),
              {{1, "Code"}, {2, "Security"}, {3, "Date"}, {5, "Expenses"}, {6, "Income"}, {10, "Net Cash"}});
        SValHeadings(b_);
        texts(appendRow(ReportElement::ColumnHeadings), {{1, ""}, {10, "Total"}});
        s_.setMaxRow(s_.maxRow() + 1);

        for (const DepositLine& line : depositLines(records))
            depositRow(line, names);

        const int row = appendRow(ReportElement::OverallTotals, 2);
        texts(row, {{1, "Total"}, {2, "Term Deposits"}});
        s_.setTotalsRow(row, {depPath_});
        if (depNotRead_) {
            for (const int c : {5, 6, 10})
                s_.setText(row, c, NotReadText);
        } else {
            amount(row, 5, expensesTotal_);
            amount(row, 6, incomeTotal_);
            amount(row, 10, depositNet_);
            if (depositNet_.raw() < 0)
                red(row, 10, ReportElement::SubTotals);
        }
    }

    const int row = appendRow(ReportElement::OverallTotals, 2);
    doubleHeight(row);
    texts(row, {{1, "Total"}, {2, "Income"}, {3, ""}, {4, ""}, {5, ""}, {6, ""}, {7, ""}, {8, ""}, {9, ""}});
    s_.setTotalsRow(row);  // of every file the report reads
    // Every part of it from files left out: missing, not 0.
    const bool read = (!divNotRead_) || !records.empty();
    if (read)
        amount(row, 10, total_.received + depositNet_);
    else
        s_.setText(row, 10, NotReadText);
    return {};
}

void IncomeBuilder::depositRow(const DepositLine& line, const QHash<QString, QString>& names)
{
    const Money net = line.income - line.expenses;
    incomeTotal_ += line.income;
    expensesTotal_ += line.expenses;
    depositNet_ += net;
    if (!line.shown())
        return;
    const int row = appendRow(ReportElement::BodyText);
    s_.setText(row, 1, line.code);
    s_.setText(row, 2, names.value(line.code));
    s_.setText(row, 3, line.date);
    amount(row, 5, line.expenses);
    amount(row, 6, line.income);
    amount(row, 10, net);
    if (net.raw() < 0)
        red(row, 10, ReportElement::BodyText);
    graphItem(line.code, net);
}

} // namespace

void ShowPFIncome(PeriodReportBuild& b)
{
    IncomeBuilder(b).run();
}

} // namespace vemo
