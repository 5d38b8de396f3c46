#include "reports/ClassicStatus.h"
#include "portfolio/DivHeadings.h"
#include "core/LinksAwayQuestion.h"
#include "reports/DividendSums.h"
#include "reports/PeriodReport.h"
#include "reports/PositionCells.h"
#include "reports/PositionReport.h"
#include "core/FileHelpers.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Records.h"
#include "print/ReportStyles.h"
#include "core/App.h"
#include "core/Dates.h"
#include "core/Format.h"
#include "core/LeftOutRows.h"
#include "core/Numbers.h"
#include <QByteArrayView>
#include <QHash>
#include <array>
#include <bit>
#include <cstring>
#include <utility>
#include <vector>

namespace vemo {

namespace {

constexpr QRgb Silver = 0xFFC0C0C0;
constexpr QRgb Black = 0xFF000000;

// Where the sale fields go; 0 = not shown. Code and date are always columns 1 and 2.
struct EquityColumns {
    int type, units, price, charges, gst, proceeds, cpi, buyDate, buyCharges, buyCost, buyCpi, indexedGain, gain;
};
struct OptionColumns {
    int type, contracts, price, charges, proceeds, buyDate, buyCost, gain;
    int zeroGainTotal;  // a capital-gain total that options never add to (0 = none)
};

struct StatusLayout {
    int columns;
    bool shadeHeadings;     // silver heading rows with their lines
    bool gapAfterHeadings;  // one empty row under each column-heading row
    bool gapBeforeEquityTotals;
    bool lossColours;       // negative gains in dark red
    QStringList equityHeadings;
    EquityColumns eq;
    QStringList optionHeadings;
    OptionColumns opt;
    bool exercisesListed;   // written exercises ("EC", "EP") among the option sales
    int divType;            // the dividend type column (0 = none)
    int divReceived;        // the received column; the other amounts follow it
    QString imputedHeading;
    bool blankUnnamed;      // an extended heading "unnamed" shows empty
    bool spacerInPrinterFont;
};

const StatusLayout& classicLayout()
{
    static const StatusLayout l{
        13, true, false, true, false,
        {"Code", "Date", "Units", "Unit Price", "BSD", "GST", "Proceeds", "Index No", "Buy Date", "Buy Cost",
         "Buy Index", "Indexed Gain", "Gain/Loss"},
        {0, 3, 4, 5, 6, 7, 8, 9, 0, 10, 11, 12, 13},
        {"Code", "Date", "Type", "Contracts", "Price", "Costs", "Amount", "", "Buy Date", "Amount", "", "", "Gain/Loss"},
        {3, 4, 5, 6, 7, 9, 10, 13, 0},
        true, 0, 3, QStringLiteral("Imp. Cr."), true, true,
    };
    return l;
}

const StatusLayout& statusLayout()
{
    static const StatusLayout l{
        14, false, true, false, true,
        {"Code", "Date", "T", "Units", "Unit Price", "B&S/Duty", "Proceeds", "Index No", "Aq.Date", "Aq.Costs",
         "Aq.Cost", "Aq.Index", "Capital Gain", "Profit(Loss)"},
        {3, 4, 5, 6, 0, 7, 8, 9, 10, 11, 12, 13, 14},
        {"Code", "Date", "T", "Contracts", "C'tract Price", "B&S/Duty", "Proceeds", "Index No", "Aq.Date", "",
         "Aq.Cost", "Aq.Index", "Capital Gain", "Profit(Loss)"},
        {3, 4, 5, 6, 7, 9, 11, 14, 13},
        false, 3, 4, QStringLiteral("Imputed CR."), false, false,
    };
    return l;
}

enum class OptionSale { No, Closing, Exercise };

// Kinds are listed in either case; only "EC" and "EP" as the option entry stores them take
// the exercise layout, another spelling shows its fields as a closing does. Every listed kind
// is two ASCII letters, and no other character of the code page upper-cases to one of them,
// so the stored bytes are compared without making texts.
OptionSale optionSaleOf(const OptRecord& r, bool exercisesListed)
{
    const QByteArrayView kind = r.OptKind.trimmedBytes();
    if (kind.size() != 2)
        return OptionSale::No;
    const auto upperOf = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    const char upper[2] = {upperOf(kind[0]), upperOf(kind[1])};
    const auto is = [&upper](const char* k) { return upper[0] == k[0] && upper[1] == k[1]; };
    for (const char* closing : {"CS", "PS", "CX", "PX", "WX", "BC", "BP"})
        if (is(closing))
            return OptionSale::Closing;
    if (exercisesListed && (is("EC") || is("EP")))
        return kind[0] == upper[0] && kind[1] == upper[1] ? OptionSale::Exercise : OptionSale::Closing;
    return OptionSale::No;
}

// A fixed text field's bytes as one key (fields of up to eight bytes).
template <int N> quint64 statusFieldKey(const FixedText<N>& t)
{
    static_assert(N <= 8);
    quint64 k = 0;
    std::memcpy(&k, t.data(), size_t(N));
    return k;
}

constexpr int StatusMaxColumns = 16;

class StatusBuilder {
public:
    StatusBuilder(StatusRun& run, const StatusLayout& layout)
        : run_(run), app_(run.app), s_(run.SS1), l_(layout)
    {
    }

    void run();

private:
    int addRow(int element, int gap = 1);
    int titleRow(const QString& col1, const QString& col2);
    void headings(int title, const QStringList& texts);
    void totalsHeight(int row);
    void amount(int row, int col, Money m, int element, bool lossColour = false);
    void putAmount(int row, int col, Money m);
    void putDate(int row, int col, const FixedText<8>& ymd);
    void putUnits(int row, int col, Money units);
    void putSingle(int row, int col, float v, const QString& pattern);
    const QString& codeText(const FixedText<6>& code);
    bool inPeriod(const FixedText<8>& date) const { return InReportPeriod(app_.report, date.bytes()); }
    void graphSale(const QString& code, Money gain);
    FileError equities();
    FileError options();
    FileError dividends(bool& empty);
    void dividendCells(int row, const DividendSums& d);
    // Figures wholly from a file left out: missing, not 0 (a column 0 is not shown).
    void notReadCells(int row, std::initializer_list<int> cols)
    {
        for (const int c : cols)
            if (c > 0)
                s_.setText(row, c, NotReadText);
    }
    void closeGroup(const QString& code, DividendSums& group);

    StatusRun& run_;
    App& app_;
    Sheet& s_;
    const StatusLayout& l_;
    bool equityFileEmpty_ = false;
    QHash<QString, qsizetype> salesItem_;  // trimmed code -> its item in the sales graph
    QString lastSaleCode_;                 // the code of the last sale graphed, and its item
    qsizetype lastSaleItem_ = -1;
    // Texts made for the cells, one for each column and kind of value.
    RepeatedText<quint64> code_;
    std::array<RepeatedText<qint64>, StatusMaxColumns> amounts_, units_;
    std::array<RepeatedText<quint64>, StatusMaxColumns> dates_;
    std::array<RepeatedText<std::pair<quint32, const QString*>, std::pair<double, QString>>, StatusMaxColumns> singles_;
};

void StatusBuilder::run()
{
    s_.setShowGridLines(app_.repStyle.RepGridLines);
    s_.setMaxCol(l_.columns);
    s_.setMaxRow(1);
    run_.salesGraph.clear();
    run_.dividendGraph.clear();
    FileError e = equities();
    if (!e)
        e = options();
    bool emptyDividends = false;
    if (!e)
        e = dividends(emptyDividends);
    if (e)
        ShowFileError(*app_.prompter, e);
}

int StatusBuilder::addRow(int element, int gap)
{
    const int row = s_.maxRow() + gap;
    s_.setMaxRow(row);
    ApplyReportFonts(s_, app_.repStyle, row, element);
    s_.setActiveCell(row, 1);
    return row;
}

// A block's title goes into the free last row.
int StatusBuilder::titleRow(const QString& col1, const QString& col2)
{
    const int row = s_.maxRow();
    ApplyReportFonts(s_, app_.repStyle, row, ReportElement::SubHeadings);
    s_.setActiveCell(row, 1);
    s_.setText(row, 1, col1);
    if (!col2.isEmpty())
        s_.setText(row, 2, col2);
    return row;
}

void StatusBuilder::headings(int title, const QStringList& texts)
{
    const int row = addRow(ReportElement::ColumnHeadings);
    for (int c = 0; c < texts.size(); ++c)
        s_.setText(row, c + 1, texts[c]);
    if (l_.shadeHeadings) {
        const CellRange both{title, 1, row, s_.maxCol()};
        s_.setFill(both, 1, Silver);
        s_.setBorder(both, true, true, true, false, false, 1, Black);
    }
    if (l_.gapAfterHeadings)
        s_.setMaxRow(row + 1);
}

void StatusBuilder::totalsHeight(int row)
{
    const int h = s_.rowHeight(row);
    s_.setRowHeight(row, 2 * (h > 0 ? h : DefaultReportRowHeight));
}

void StatusBuilder::amount(int row, int col, Money m, int element, bool lossColour)
{
    if (col <= 0)
        return;
    putAmount(row, col, m);
    if (lossColour && l_.lossColours && m.raw() < 0) {
        s_.setSelection(row, col, row, col);
        SheetFont f = app_.repStyle.RepFonts[size_t(element)];
        f.colour = ReportColour::DarkRed;
        s_.setFont(f);
    }
}

// As PutAmount writes it, the text shared with the column's last equal amount.
void StatusBuilder::putAmount(int row, int col, Money m)
{
    const QString& text = amounts_[size_t(col)].get(m.raw(), [m] { return FormatMoney(m, SignedAmountFormat); });
    s_.setMoney(row, col, m, text, SignedAmountFormat);
}

void StatusBuilder::putDate(int row, int col, const FixedText<8>& ymd)
{
    s_.setText(row, col, dates_[size_t(col)].get(statusFieldKey(ymd), [&ymd] { return YmdToShortDisplay(ymd.toString()); }));
}

void StatusBuilder::putUnits(int row, int col, Money units)
{
    s_.setMoney(row, col, units, units_[size_t(col)].get(units.raw(), [units] { return FormatUnits(units); }));
}

// A stored single as the number it shows, in `pattern`.
void StatusBuilder::putSingle(int row, int col, float v, const QString& pattern)
{
    const auto& [value, text] = singles_[size_t(col)].get({std::bit_cast<quint32>(v), &pattern}, [v, &pattern] {
        const double d = SingleValue(v);
        return std::pair{d, FormatNumber(d, pattern)};
    });
    s_.setNumber(row, col, value, text, pattern);
}

const QString& StatusBuilder::codeText(const FixedText<6>& code)
{
    return code_.get(statusFieldKey(code), [&code] { return code.trimmed(); });
}

// A sale's gain joins its code's item, as the gain column shows it (to the cent).
void StatusBuilder::graphSale(const QString& code, Money gain)
{
    const float value = float(ToCents(gain).toDouble());
    if (lastSaleItem_ < 0 || code != lastSaleCode_) {
        lastSaleCode_ = code;
        auto it = salesItem_.find(code);
        if (it == salesItem_.end()) {
            lastSaleItem_ = run_.salesGraph.size();
            salesItem_.insert(code, lastSaleItem_);
            run_.salesGraph.append({code.leftJustified(8, QLatin1Char(' '), true), value});
            return;
        }
        lastSaleItem_ = *it;
    }
    GraphItem& item = run_.salesGraph[lastSaleItem_];
    item.Value = float(double(item.Value) + double(value));
}

FileError StatusBuilder::equities()
{
    headings(titleRow(QStringLiteral("SALES"), QStringLiteral("EQUITIES")), l_.equityHeadings);

    const QString name = app_.pf.EqyFile.trimmed();
    const RecordFile<EqyRecord> file(dataFile(app_.settings.DataPath, name));
    qint64 count = 0;
    if (FileError e = file.count(count))
        return e;
    if (count == 0 && !run_.noDataShown) {
        if (NoDataIsTrue(app_.prompter, file.path(), QStringLiteral("Trading Data")))
            app_.prompter->message(QStringLiteral("No trading data in file ") + app_.settings.DataPath + name,
                                   QStringLiteral("Trading Data"));
        run_.noDataShown = true;
    }
    equityFileEmpty_ = count == 0;
    // Behind a link into a folder away the sales are not known, never none.
    const bool notRead = count == 0 && IsLeftOut(file.path());
    const EquityColumns& c = l_.eq;
    Money charges, gst, proceeds, buyCharges, buyCost, indexedGain, gain;
    // The whole file first, as a failed read must leave no rows of the block behind.
    std::vector<EqyRecord> records;
    if (count > 0)
        if (FileError e = file.readAll(records))
            return e;
    for (const EqyRecord& r : records) {
        if (isMarkedDeleted(r.RecStatus) || r.TranType != "S" || !inPeriod(r.TranDate))
            continue;
        charges += r.Charges;
        gst += r.GSTPaid;
        proceeds += r.TotalCost;
        buyCharges += r.BuyCharges;
        buyCost += r.BuyCost;
        indexedGain += r.IndexedGain;
        gain += r.Gain;
        const int row = addRow(ReportElement::BodyText);
        const QString& code = codeText(r.Code);
        s_.setText(row, 1, code);
        putDate(row, 2, r.TranDate);
        if (c.type)
            s_.setText(row, c.type, r.TranType.trimmed());
        putUnits(row, c.units, r.Units);
        putSingle(row, c.price, r.UnitPrice, app_.settings.PriceFmtNeg);
        amount(row, c.charges, r.Charges, ReportElement::BodyText);
        amount(row, c.gst, r.GSTPaid, ReportElement::BodyText);
        amount(row, c.proceeds, r.TotalCost, ReportElement::BodyText);
        putSingle(row, c.cpi, r.CPI, IndexFormat);
        putDate(row, c.buyDate, r.BuyDate);
        amount(row, c.buyCharges, r.BuyCharges, ReportElement::BodyText);
        amount(row, c.buyCost, r.BuyCost, ReportElement::BodyText);
        putSingle(row, c.buyCpi, r.BuyCPI, IndexFormat);
        amount(row, c.indexedGain, r.IndexedGain, ReportElement::BodyText, true);
        amount(row, c.gain, r.Gain, ReportElement::BodyText, true);
        graphSale(code, r.Gain);
    }
    const int row = addRow(ReportElement::OverallTotals, l_.gapBeforeEquityTotals ? 2 : 1);
    totalsHeight(row);
    s_.setText(row, 2, QStringLiteral("TOTALS:"));
    s_.setTotalsRow(row, {file.path()});
    if (notRead) {
        notReadCells(row, {c.charges, c.gst, c.proceeds, c.buyCharges, c.buyCost, c.indexedGain, c.gain});
        s_.setMaxRow(row + 1);
        return {};
    }
    amount(row, c.charges, charges, ReportElement::OverallTotals);
    amount(row, c.gst, gst, ReportElement::OverallTotals);
    amount(row, c.proceeds, proceeds, ReportElement::OverallTotals);
    amount(row, c.buyCharges, buyCharges, ReportElement::OverallTotals);
    amount(row, c.buyCost, buyCost, ReportElement::OverallTotals);
    amount(row, c.indexedGain, indexedGain, ReportElement::OverallTotals, true);
    amount(row, c.gain, gain, ReportElement::OverallTotals, true);
    s_.setMaxRow(row + 1);  // the next block's title row
    return {};
}

FileError StatusBuilder::options()
{
    const RecordFile<OptRecord> file(dataFile(app_.settings.DataPath, app_.pf.OptFile.trimmed()));
    qint64 count = 0;
    if (FileError e = file.count(count))
        return e;
    // Decided afresh by every build (a rebuild shows what the first build showed): an empty
    // option file has no block unless the equity file was empty too; one behind a link into a
    // folder away has its block, its figures not known.
    const bool notRead = count == 0 && IsLeftOut(file.path());
    if (count == 0 && !equityFileEmpty_ && !notRead) {
        run_.noDataShown = true;
        return {};  // no option block; the dividends take the free row
    }
    // The whole file first, as a failed read must leave no rows of the block behind.
    std::vector<OptRecord> records;
    if (count > 0)
        if (FileError e = file.readAll(records))
            return e;
    headings(titleRow(QStringLiteral("SALES"), QStringLiteral("OPTIONS")), l_.optionHeadings);

    const OptionColumns& c = l_.opt;
    Money charges, proceeds, buyCost, gain;
    for (const OptRecord& r : records) {
        const OptionSale sale = optionSaleOf(r, l_.exercisesListed);
        if (isMarkedDeleted(r.RecStatus) || sale == OptionSale::No || !inPeriod(r.TranDate))
            continue;
        charges += r.Charges;
        proceeds += r.TotalCost;
        buyCost += r.BuyCost;
        gain += r.ProfitLoss;
        const int row = addRow(ReportElement::BodyText);
        const QString& code = codeText(r.Code);
        s_.setText(row, 1, code);
        putDate(row, 2, r.TranDate);
        s_.setText(row, c.type, r.OptKind.trimmed());
        putUnits(row, c.contracts, r.Contracts);
        putDate(row, c.buyDate, r.BuyDate);
        if (sale == OptionSale::Exercise) {
            // The amount of the contracts exercised, and its price a contract when there is one.
            if (!r.Contracts.isZero())
                if (const auto price = r.BuyCost.dividedBy(r.Contracts, Rounding::HalfEven))
                    amount(row, c.price, *price, ReportElement::BodyText);
            amount(row, c.proceeds, r.BuyCost, ReportElement::BodyText);
        } else {
            amount(row, c.price, r.ContractPrice, ReportElement::BodyText);
            amount(row, c.charges, r.Charges, ReportElement::BodyText);
            amount(row, c.proceeds, r.TotalCost, ReportElement::BodyText);
            amount(row, c.buyCost, r.BuyCost, ReportElement::BodyText);
        }
        amount(row, c.gain, r.ProfitLoss, ReportElement::BodyText, true);
        graphSale(code, r.ProfitLoss);
    }
    const int row = addRow(ReportElement::OverallTotals);
    totalsHeight(row);
    s_.setText(row, 2, QStringLiteral("TOTALS:"));
    s_.setTotalsRow(row, {file.path()});
    if (notRead) {
        notReadCells(row, {c.charges, c.proceeds, c.buyCost, c.zeroGainTotal, c.gain});
    } else {
        amount(row, c.charges, charges, ReportElement::OverallTotals);
        amount(row, c.proceeds, proceeds, ReportElement::OverallTotals);
        amount(row, c.buyCost, buyCost, ReportElement::OverallTotals);
        amount(row, c.zeroGainTotal, Money{}, ReportElement::OverallTotals);
        amount(row, c.gain, gain, ReportElement::OverallTotals, true);
    }
    s_.setMaxRow(row + 1);
    if (run_.salesGraph.size() > 8)
        SortGraphItems(run_.salesGraph);
    return {};
}

void StatusBuilder::dividendCells(int row, const DividendSums& d)
{
    const int first = l_.divReceived;
    putAmount(row, first, d.received);
    const auto nonZero = [&](int col, Money m) {
        if (!m.isZero())
            putAmount(row, col, m);
    };
    nonZero(first + 1, d.unfranked);
    nonZero(first + 2, d.franked);
    nonZero(first + 3, d.imputed);
    nonZero(first + 4, d.withTax);
    for (int k = 0; k < 6; ++k)
        nonZero(first + 5 + k, d.ext[size_t(k)]);
}

// One code's total row, its graph item and the empty row after it. Under a period a group
// with nothing to show gets none; its sums are cleared either way.
void StatusBuilder::closeGroup(const QString& code, DividendSums& group)
{
    const DividendSums sums = group;
    group = {};
    if (!app_.report.AllTrans && sums.isZero())
        return;
    const int row = addRow(ReportElement::SubTotals);
    s_.setText(row, 2, QStringLiteral("Total ") + code);
    s_.setTotalsRow(row, {dataFile(app_.settings.DataPath, app_.pf.DivFile.trimmed())});
    dividendCells(row, sums);
    run_.dividendGraph.append({code.leftJustified(8, QLatin1Char(' '), true), float(sums.received.toDouble())});
    const int spacer = addRow(ReportElement::BodyText);
    if (l_.spacerInPrinterFont) {
        SheetFont f;
        f.name = app_.print.Font2Name;
        f.size = Val(app_.print.Font2Size);
        s_.setFont(CellRange{spacer, 1, spacer, s_.maxCol()}, f);
    }
}

FileError StatusBuilder::dividends(bool& empty)
{
    const QString name = app_.pf.DivFile.trimmed();
    const RecordFile<DivRecord> file(dataFile(app_.settings.DataPath, name));
    qint64 count = 0;
    if (FileError e = file.count(count))
        return e;
    const bool notRead = count == 0 && IsLeftOut(file.path());
    if (count == 0 && !notRead) {
        empty = true;
        if (NoDataIsTrue(app_.prompter, file.path(), QStringLiteral("Dividends")))
            app_.prompter->message(QStringLiteral("No Dividend data in file ") + app_.settings.DataPath + name,
                                   QStringLiteral("Dividends"));
        return {};
    }
    // The whole file first, as a failed read must leave no rows of the block behind.
    std::vector<DivRecord> records;
    if (count > 0)
        if (FileError e = file.readAll(records))
            return e;
    const int title = titleRow(QStringLiteral("DIVIDENDS"), QString());
    QStringList heads{QStringLiteral("Code"), QStringLiteral("Date")};
    if (l_.divType)
        heads << QStringLiteral("T");
    heads << QStringLiteral("Div.Rcd") << QStringLiteral("Unfranked") << QStringLiteral("Franked") << l_.imputedHeading
          << QStringLiteral("W/H Tax");
    const std::array<ExtDivHead, 7>& divHeads = DivHeadingsToRead(app_);
    for (int k = 0; k < 6; ++k) {
        const QString h = divHeads[size_t(k)].heading;
        heads << (l_.blankUnnamed && h.trimmed() == QLatin1String("unnamed") ? QString() : h);
    }
    headings(title, heads);

    DividendSums group, total;
    QString groupCode;
    bool groupListed = false;  // the group in hand has listed a dividend
    for (const DivRecord& r : records) {
        if (isMarkedDeleted(r.RecStatus) || r.TranType != "D")
            continue;
        const QString& code = codeText(r.Code);
        if (groupListed && code != groupCode) {
            closeGroup(groupCode, group);
            groupListed = false;
        }
        if (!inPeriod(r.TranDate))
            continue;
        const DividendSums d = DividendSums::of(r, divHeads);
        group.add(d);
        total.add(d);
        const int row = addRow(ReportElement::BodyText);
        s_.setText(row, 1, code);
        putDate(row, 2, r.TranDate);
        if (l_.divType)
            s_.setText(row, l_.divType, r.TranType.toString());
        dividendCells(row, d);
        groupCode = code;
        groupListed = true;
    }
    if (groupListed)
        closeGroup(groupCode, group);

    const int row = addRow(ReportElement::OverallTotals);
    totalsHeight(row);
    s_.setText(row, 2, QStringLiteral("TOTALS:"));
    s_.setTotalsRow(row, {file.path()});
    if (notRead) {
        // Behind a link into a folder away the dividends are not known, never none: nor are
        // the extended amounts, whose blank reads as none. A column without a heading (an
        // extended amount left unnamed) shows none and says nothing.
        for (int c = l_.divReceived; c <= l_.divReceived + 10 && c <= l_.columns; ++c)
            if (!heads.value(c - 1).trimmed().isEmpty())
                notReadCells(row, {c});
        return {};
    }
    dividendCells(row, total);
    return {};
}

} // namespace

void ShowClassicStatus(StatusRun& run)
{
    StatusBuilder(run, classicLayout()).run();
}

void ShowStatus(StatusRun& run)
{
    StatusBuilder(run, statusLayout()).run();
}

void ShowClassicStatus(PeriodReportBuild& b)
{
    PeriodBuildState& g = b.report.build;
    StatusRun run{b.app, b.SS1, g.Items, g.DivGraphItems, b.report.NoDataMsgShown};
    ShowClassicStatus(run);
    // The window draws as many items of each list as its count says.
    g.SalesGraphCount = int(g.Items.size());
    g.DivGraphCount = int(g.DivGraphItems.size());
}

} // namespace vemo
