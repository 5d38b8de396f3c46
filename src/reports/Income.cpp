#include "reports/Income.h"
#include "reports/PeriodReport.h"
#include "reports/PositionCells.h"
#include "ledgers/LedgerRows.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Records.h"
#include "print/ReportStyles.h"
#include "core/App.h"
#include "core/Dates.h"
#include "core/FileHelpers.h"
#include <QHash>
#include <array>

namespace vemo {

namespace {

constexpr quint32 DarkRedBgr = 192;
constexpr int Columns = 10;

// The amounts of one dividend, of one code's dividends or of them all.
struct DividendSums {
    Money net, franked, unfranked, imputed, withTax;
    std::array<Money, 6> ext{};  // every extended amount, included or not

    void add(const DividendSums& o)
    {
        net += o.net;
        franked += o.franked;
        unfranked += o.unfranked;
        imputed += o.imputed;
        withTax += o.withTax;
        for (size_t k = 0; k < ext.size(); ++k)
            ext[k] += o.ext[k];
    }
    Money other() const
    {
        Money m;
        for (const Money& e : ext)
            m += e;
        return m;
    }
    bool isZero() const
    {
        if (!net.isZero() || !franked.isZero() || !unfranked.isZero() || !imputed.isZero() || !withTax.isZero())
            return false;
        for (const Money& m : ext)
            if (!m.isZero())
                return false;
        return true;
    }
};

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
        bool empty = false;
        FileError e = dividends(empty);
        if (!e && !empty)
            e = deposits();
        if (e && app_.prompter)
            ShowFileError(*app_.prompter, e);
    }

private:
    FileError dividends(bool& empty);
    void closeGroup(const QString& code);
    FileError deposits();
    void depositRow();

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
    void amountIfAny(int row, int col, Money m)
    {
        if (!m.isZero())
            amount(row, col, m);
    }
    void red(int row, int col, int element)
    {
        s_.setSelection(row, col, row, col);
        AdjFnt(b_, element, DarkRedBgr);
    }
    // Title and total rows are twice as high in the build made while the window opens.
    void doubleHeight(int row)
    {
        if (b_.report.ReportBuilt != 0)
            return;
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

    // The deposit code in hand.
    QString depCode_, depName_, depDate_;
    Money depIncome_, depExpenses_, incomeTotal_, expensesTotal_;
};

FileError IncomeBuilder::dividends(bool& empty)
{
    const QString name = app_.pf.DivFile.trimmed();
    std::vector<DivRecord> records;
    if (FileError e = RecordFile<DivRecord>(dataFile(app_.settings.DataPath, name)).readAll(records))
        return e;
    if (records.empty()) {
        empty = true;
        app_.prompter->message(QStringLiteral("No Dividend data in file ") + app_.settings.DataPath + name,
                               QStringLiteral("Dividends"));
        return {};
    }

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
    if (FileError e = names.read(app_.settings.DataPath))
        return e;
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
        DividendSums d;
        d.franked = r.Franked;
        d.unfranked = r.Unfranked;
        d.imputed = r.ImputedCredit;
        d.withTax = r.WithTax;
        d.ext = {r.ExtDiv1, r.ExtDiv2, r.ExtDiv3, r.ExtDiv4, r.ExtDiv5, r.ExtDiv6};
        Money included;
        for (size_t k = 0; k < d.ext.size(); ++k)
            if (app_.pf.ExtDivHeads[k].flag == 1)
                included += d.ext[k];
        d.net = r.Franked + r.Unfranked - r.WithTax + included;
        group_.add(d);
        total_.add(d);

        const int row = appendRow(ReportElement::BodyText);
        s_.setText(row, 1, code);
        s_.setText(row, 2, names.name(r.Code.trimmedBytes()));
        s_.setText(row, 3, YmdToShortDisplay(r.TranDate.toString()));
        amount(row, 4, d.net + d.withTax);
        amountIfAny(row, 5, d.unfranked);
        amountIfAny(row, 6, d.franked);
        amountIfAny(row, 7, d.imputed);
        amountIfAny(row, 8, d.withTax);
        amountIfAny(row, 9, included);
        amount(row, 10, d.net);
        previous = code;
        first = false;
    }
    closeGroup(previous);

    const int row = appendRow(ReportElement::OverallTotals);
    doubleHeight(row);
    texts(row, {{1, "Total"}, {2, "Dividends"}, {3, ""}});
    amount(row, 4, total_.net);
    amount(row, 5, total_.unfranked);
    amount(row, 6, total_.franked);
    amount(row, 7, total_.imputed);
    amount(row, 8, total_.withTax);
    amount(row, 9, otherTotal_);
    amount(row, 10, total_.net);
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
    amount(row, 4, group_.net);
    amountIfAny(row, 5, group_.unfranked);
    amountIfAny(row, 6, group_.franked);
    amountIfAny(row, 7, group_.imputed);
    amountIfAny(row, 8, group_.withTax);
    amountIfAny(row, 9, group_.other());
    amount(row, 10, group_.net);
    graphItem(code, group_.net);
    group_ = DividendSums{};
    appendRow(ReportElement::BodyText);
}

FileError IncomeBuilder::deposits()
{
    std::vector<DepRecord> records;
    const QString path = dataFile(app_.settings.DataPath, app_.pf.DepFile.trimmed());
    if (!app_.pf.DepFile.trimmed().isEmpty())
        if (FileError e = RecordFile<DepRecord>(path).readAll(records))
            return e;
    if (!records.empty()) {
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

        bool newCode = true;
        QByteArray previous;  // the stored code of the last record counted
        for (const DepRecord& r : records) {
            if (isMarkedDeleted(r.RecStatus) || !inPeriod(r.TranDate))
                continue;
            const QByteArray code = r.Code.bytes().toByteArray();
            if (!newCode && code != previous) {
                newCode = true;
                depositRow();
            }
            depCode_ = r.Code.trimmed();
            depDate_ = YmdToShortDisplay(r.TranDate.toString());
            if (newCode)
                depName_ = names.value(depCode_);
            depIncome_ += r.IntReceived;
            depExpenses_ += r.DepCosts + r.GSTPaid;
            previous = code;
            newCode = false;
        }
        depositRow();

        const int row = appendRow(ReportElement::OverallTotals, 2);
        texts(row, {{1, "Total"}, {2, "Term Deposits"}});
        amount(row, 5, expensesTotal_);
        amount(row, 6, incomeTotal_);
        amount(row, 10, depositNet_);
        if (depositNet_.raw() < 0)
            red(row, 10, ReportElement::SubTotals);
    }

    const int row = appendRow(ReportElement::OverallTotals, 2);
    doubleHeight(row);
    texts(row, {{1, "Total"}, {2, "Income"}, {3, ""}, {4, ""}, {5, ""}, {6, ""}, {7, ""}, {8, ""}, {9, ""}});
    amount(row, 10, total_.net + depositNet_);
    return {};
}

void IncomeBuilder::depositRow()
{
    const Money net = depIncome_ - depExpenses_;
    incomeTotal_ += depIncome_;
    expensesTotal_ += depExpenses_;
    depositNet_ += net;
    if (!net.isZero() || !depExpenses_.isZero()) {
        const int row = appendRow(ReportElement::BodyText);
        s_.setText(row, 1, depCode_);
        s_.setText(row, 2, depName_);
        s_.setText(row, 3, depDate_);
        amount(row, 5, depExpenses_);
        amount(row, 6, depIncome_);
        amount(row, 10, net);
        if (net.raw() < 0)
            red(row, 10, ReportElement::BodyText);
        graphItem(depCode_, net);
    }
    depIncome_ = Money{};
    depExpenses_ = Money{};
}

} // namespace

void ShowPFIncome(PeriodReportBuild& b)
{
    IncomeBuilder(b).run();
}

} // namespace vemo
