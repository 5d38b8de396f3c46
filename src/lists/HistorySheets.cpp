#include "lists/HistorySheets.h"
#include "core/LinksAwayQuestion.h"
#include "lists/DividendList.h"
#include "lists/TradingList.h"
#include "core/FileHelpers.h"
#include "core/Format.h"
#include "core/LeftOutRows.h"
#include "core/Numbers.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace vemo {

namespace {

constexpr int TradingCols = 26;
constexpr int DividendCols = 16;
const QString SubtotalLabel = QStringLiteral(" Total:");
const QString ClosingLabel = QStringLiteral("TOTALS");
const QString OverflowText = QStringLiteral("Overflow");
// Progress is told every so many records.
constexpr qint64 ProgressStep = 1024;

// A sum that remembers going beyond the range of money instead of showing a wrong total.
struct Sum {
    Money value;
    bool over = false;
    void add(Money m)
    {
        if (over)
            return;
        if (auto s = value.plus(m))
            value = *s;
        else
            over = true;
    }
    void subtract(Money m)
    {
        if (m.raw() == std::numeric_limits<std::int64_t>::min())
            over = true;
        else
            add(-m);
    }
};

SheetFont fontOf(const ListLook& look, QRgb colour, bool bold)
{
    SheetFont f = look.rowFont;
    f.colour = colour;
    f.bold = bold;
    return f;
}

void putAmount(Sheet& s, int r, int c, Money m, const QString& pattern)
{
    s.putMoney(r, c, m, pattern);
}

// A total cell: trimmed, negatives in brackets; "Overflow" for a sum out of range.
void putTotal(Sheet& s, int r, int c, const Sum& sum, bool& overflowed)
{
    if (sum.over) {
        s.setText(r, c, OverflowText);
        overflowed = true;
        return;
    }
    s.setMoney(r, c, sum.value, FormatMoney(sum.value, TotalPattern).trimmed(), TotalPattern);
}

void tellOnce(Prompter* prompter, bool& shown, const QString& text, const QString& path)
{
    if (shown)
        return;
    shown = true;
    if (prompter && NoDataIsTrue(prompter, path, QStringLiteral("Portfolio Update")))
        prompter->message(text, QStringLiteral("Portfolio Update"));
}

void reportOverflow(Prompter* prompter, const QString& sheet)
{
    if (!prompter)
        return;
    FileError e;
    e.number = FileErr::Overflow;
    e.description = QStringLiteral("Overflow: a total of the %1 is beyond the range of money").arg(sheet);
    ShowFileError(*prompter, e);
}

void progressTo(const HistoryContext& ctx, qint64 i, qint64 n)
{
    if (ctx.progress && n > 1 && (i % ProgressStep == 0 || i == n))
        ctx.progress(i, n);
}

ListScope periodOf(const HistoryContext& ctx)
{
    ListScope scope;
    scope.AllTrans = ctx.key != HistoryKey::DateSeq || ctx.AllTrans;
    scope.RangeFrom = ctx.RangeFrom;
    scope.RangeTo = ctx.RangeTo;
    return scope;
}

void setUpSheet(Sheet& s, const QStringList& headings, const ListLook& look)
{
    s.clearContents();
    s.setMaxCol(int(headings.size()));
    s.setMaxRow(1);
    StyleHeadingRow(s, headings, look);
    s.setRowHeight(1, look.stdRowHeight);
    for (int c = 1; c <= s.maxCol(); ++c)
        s.setColWidth(c, 500);
}

// Item column marked, columns 1 to 4 centred, firstRight..lastRight right-aligned and the
// others left-aligned, all at the top; widths fitted; the cursor on row 2, column 5.
void finishSheet(Sheet& s, int firstRight, int lastRight)
{
    const int last = s.maxRow();
    const int cols = s.maxCol();
    MarkItemColumn(s, last);
    s.setAlignment(CellRange{1, 1, last, 4}, HAlign::Center, VAlign::Top);
    if (firstRight > 5)
        s.setAlignment(CellRange{1, 5, last, firstRight - 1}, HAlign::Left, VAlign::Top);
    s.setAlignment(CellRange{1, firstRight, last, lastRight}, HAlign::Right, VAlign::Top);
    if (lastRight < cols)
        s.setAlignment(CellRange{1, lastRight + 1, last, cols}, HAlign::Left, VAlign::Top);
    FitColumnWidths(s);
    s.setActiveCell(2, 5);
    s.setSelection(2, 5, 2, 5);
}

} // namespace

HistoryKey HistoryKeyOf(const QString& k)
{
    if (k == QLatin1String("History"))
        return HistoryKey::History;
    if (k == QLatin1String("ByBroker"))
        return HistoryKey::ByBroker;
    if (k == QLatin1String("DateSeq"))
        return HistoryKey::DateSeq;
    return HistoryKey::Other;
}

std::pair<QString, QString> HistoryBrokers::headingOf(const QString& brokerField) const
{
    const QString t = brokerField.trimmed();
    if (t.isEmpty())
        return {QString(), NoBrokerDetails};
    const double n = Val(t);
    for (int k = 1; k <= HinRowCount; ++k)
        if (n == k)
            return {hin[size_t(k - 1)], name[size_t(k - 1)]};
    return {QString(), unmatchedName};
}

FileError ReadHistoryBrokers(const QString& hinPath, const QString& sysPath, HistoryBrokers& out)
{
    HinRows rows;
    int lines = 0;
    const FileError hinError = ReadHinFile(hinPath, rows, lines);
    std::vector<BrokerDetails> brokers;
    const FileError brokersError = ReadBrokers(sysPath, brokers);
    auto nameOf = [&brokers](const QString& code) {
        const auto b = FindBroker(brokers, code.trimmed());
        return b ? b->company.trimmed() : NoBrokerDetails;
    };
    for (int k = 0; k < HinRowCount; ++k) {
        out.hin[size_t(k)] = rows[size_t(k)].hin.trimmed();
        out.name[size_t(k)] = nameOf(rows[size_t(k)].broker);
    }
    out.unmatchedName = nameOf(QString());
    return hinError ? hinError : brokersError;
}

void SetUpHistoryTradingSheet(Sheet& s, const ListLook& look)
{
    setUpSheet(s, TradingHeadings(), look);
}

void SetUpHistoryDividendSheet(Sheet& s, const ListLook& look, const QString (&extHeadings)[6])
{
    setUpSheet(s, DividendHeadings(extHeadings), look);
}

int EmphasisedRowHeight(int plainHeight)
{
    return int(std::nearbyint(double(plainHeight) * 1.5));
}

void LoadTradingSheet(Sheet& s, const std::vector<EqyRecord>& trades, HistoryContext& ctx)
{
    using namespace TradeCol;
    const ListLook& look = ctx.look;
    const bool byBroker = ctx.key == HistoryKey::ByBroker;
    const ListScope period = periodOf(ctx);
    struct Sums {
        Sum holding, cost, charges, buyCharges, gst, indexed, gain;
    } group, all;
    bool written = false;
    bool overflowed = false;
    QString prevCode;
    std::optional<QString> prevBroker;

    const bool anyLive = std::any_of(trades.begin(), trades.end(),
                                     [](const EqyRecord& e) { return !isMarkedDeleted(e.RecStatus); });
    if (!anyLive)
        tellOnce(ctx.prompter, ctx.noTradingDataShown, QStringLiteral("No trading data for ") + ctx.PFName, ctx.eqyPath);
    // Behind a link into a folder away the trades are not known: the totals say so, never 0.
    const bool notRead = trades.empty() && IsLeftOut(ctx.eqyPath);

    auto subtotal = [&](const QString& label, QRgb colour) {
        const int r = s.maxRow() + 1;
        s.setMaxRow(r);
        s.setFont(CellRange{r, 1, r, TradingCols}, fontOf(look, colour, true));
        s.setRowHeight(r, look.totalRowHeight);
        s.setText(r, Code, QString());
        s.setText(r, Date, label);
        if (!byBroker) {
            if (group.holding.over)
                s.setText(r, Holding, OverflowText);
            else
                s.setMoney(r, Holding, group.holding.value, FormatUnitsTotal(group.holding.value));
            if (group.holding.over || group.cost.over) {
                if (!group.holding.value.isZero())
                    s.setText(r, UnitPrice, OverflowText);
            } else if (!group.holding.value.isZero()) {
                const double avg = group.cost.value.toDouble() / group.holding.value.toDouble();
                s.setNumber(r, UnitPrice, avg, FormatNumber(avg, look.PriceFmtNeg).trimmed(), look.PriceFmtNeg);
            }
        }
        putTotal(s, r, Charges, group.charges, overflowed);
        putTotal(s, r, GST, group.gst, overflowed);
        putTotal(s, r, Total, group.cost, overflowed);
        putTotal(s, r, BuyCosts, group.buyCharges, overflowed);
        putTotal(s, r, IndexedGL, group.indexed, overflowed);
        putTotal(s, r, TradeCol::Gain, group.gain, overflowed);
        s.setTotalsRow(r, {ctx.eqyPath});
        if (notRead)
            for (const int c : {int(Holding), int(UnitPrice), int(Charges), int(GST), int(Total), int(BuyCosts),
                                int(IndexedGL), int(TradeCol::Gain)})
                s.setText(r, c, NotReadText);
        group = Sums{};
        written = true;
    };
    auto brokerHeading = [&](const QString& brokerField) {
        const auto [hinText, name] = ctx.brokers.headingOf(brokerField);
        const int r = s.maxRow() + 1;
        s.setMaxRow(r);
        s.setText(r, Code, hinText);
        s.setText(r, Type, name.trimmed());
        s.setFont(CellRange{r, 1, r, TradingCols}, fontOf(look, ListBlack, true));
        s.setRowHeight(r, look.totalRowHeight);
        s.setHeadingRow(r);  // printed on the page of the broker's first trade
    };

    const SheetFont plain = fontOf(look, ListBlack, false);
    const SheetFont red = fontOf(look, ListRed, false);
    const qint64 n = qint64(trades.size());
    for (qint64 i = 0; i < n; ++i) {
        progressTo(ctx, i + 1, n);
        const EqyRecord& e = trades[size_t(i)];
        if (isMarkedDeleted(e.RecStatus))
            continue;
        const QString code = e.Code.trimmed();
        const QString broker = e.Broker.trimmed();
        if (ctx.key == HistoryKey::History) {
            if (written && code != prevCode)
                subtotal(SubtotalLabel, ListNavy);
        } else if (byBroker) {
            if (!prevBroker || broker != *prevBroker) {
                if (written)
                    subtotal(SubtotalLabel, ListNavy);
                brokerHeading(e.Broker.toString());
            }
        } else if (!period.admits(code, e.TranDate.toString())) {
            continue;
        }
        written = true;
        const int r = s.maxRow() + 1;
        s.setMaxRow(r);
        s.setFont(CellRange{r, 1, r, TradingCols}, plain);

        const TradeKind kind = TradeKindOf(e.TranType.toString());
        const QString type = e.TranType.trimmed();
        const bool holds = type == QLatin1String("B") || type == QLatin1String("1");
        s.setNumber(r, Item, double(i + 1), QString::number(i + 1));
        s.setText(r, Code, e.Code.toString());
        s.setText(r, Date, ListDate(e.TranDate.toString()));
        s.setText(r, Type, e.TranType.toString());
        if (holds)
            s.setMoney(r, Holding, e.Holding, FormatUnits(e.Holding));
        ShowTradeFigures(s, r, e, look);
        s.setText(r, Bkr, broker);
        s.setText(r, Srn, e.SrnNo.toString());
        s.setText(r, Memo, e.Details.toString());
        if (e.SeqNo != 0)
            s.setNumber(r, Tn, e.SeqNo, FormatNumber(e.SeqNo, QStringLiteral("#########")));
        s.setText(r, TradeCol::Bank, e.BankAcct.trimmed());
        s.setText(r, Inst, e.InstFlag.trimmed());
        s.putNumber(r, Industry, e.IndClass, ClassPattern);
        if (kind == TradeKind::Sale) {
            s.setFont(CellRange{r, Item, r, Type}, red);
            s.setFont(CellRange{r, Units, r, Units}, red);
            s.setFont(CellRange{r, Total, r, Total}, red);
        }
        prevCode = code;
        prevBroker = broker;

        // The cost, indexed gain and gain enter the sums as their cells show them.
        if (holds)
            group.holding.add(e.Holding);
        const Money cost = Cents(e.TotalCost);
        for (Sums* sums : {&group, &all}) {
            if (kind == TradeKind::Buy)
                sums->cost.add(cost);
            else if (kind == TradeKind::Sale)
                sums->cost.subtract(cost);
            sums->charges.add(e.Charges);
            sums->buyCharges.add(e.BuyCharges);
            sums->gst.add(e.GSTPaid);
            sums->indexed.add(Cents(e.IndexedGain));
            sums->gain.add(Cents(e.Gain));
        }
    }
    if (ctx.key != HistoryKey::DateSeq && !notRead)
        subtotal(SubtotalLabel, ListNavy);
    group = all;
    group.holding = Sum{};
    subtotal(ClosingLabel, ListBlack);

    finishSheet(s, Holding, TradeCol::Gain);
    if (overflowed)
        reportOverflow(ctx.prompter, QStringLiteral("trading sheet"));
}

void LoadDividendSheet(Sheet& s, const std::vector<DivRecord>& divs, HistoryContext& ctx)
{
    using namespace DivCol;
    const ListLook& look = ctx.look;
    const ListScope period = periodOf(ctx);
    std::array<Sum, DividendAmountCount> group{}, all{};
    bool listed = false;
    bool overflowed = false;
    QString prevCode;

    const bool anyLive = std::any_of(divs.begin(), divs.end(),
                                     [](const DivRecord& d) { return !isMarkedDeleted(d.RecStatus); });
    if (!anyLive)
        tellOnce(ctx.prompter, ctx.noDividendDataShown, QStringLiteral("No Dividend data for ") + ctx.PFName, ctx.divPath);
    // Behind a link into a folder away the dividends are not known: the totals say so, never 0.
    const bool notRead = divs.empty() && IsLeftOut(ctx.divPath);

    auto totalRow = [&](const QString& label, QRgb colour) {
        const int r = s.maxRow() + 1;
        s.setMaxRow(r);
        s.setFont(CellRange{r, 1, r, DividendCols}, fontOf(look, colour, true));
        s.setRowHeight(r, look.totalRowHeight);
        s.setText(r, Date, label);
        s.setTotalsRow(r, {ctx.divPath});
        for (int k = 0; k < DividendAmountCount; ++k)
            if (notRead)
                s.setText(r, Received + k, NotReadText);
            else if (group[size_t(k)].over || !group[size_t(k)].value.isZero())
                putTotal(s, r, Received + k, group[size_t(k)], overflowed);
        group = {};
    };

    const SheetFont plain = fontOf(look, ListBlack, false);
    const qint64 n = qint64(divs.size());
    for (qint64 i = 0; i < n; ++i) {
        progressTo(ctx, i + 1, n);
        const DivRecord& d = divs[size_t(i)];
        if (isMarkedDeleted(d.RecStatus))
            continue;
        const QString code = d.Code.trimmed();
        if (ctx.key == HistoryKey::History && listed && code != prevCode)
            totalRow(SubtotalLabel, ListNavy);
        if (!period.admits(code, d.TranDate.toString()))
            continue;
        listed = true;
        const int r = s.maxRow() + 1;
        s.setMaxRow(r);
        s.setFont(CellRange{r, 1, r, DividendCols}, plain);
        s.setNumber(r, Item, double(i + 1), QString::number(i + 1));
        s.setText(r, DivCol::Code, d.Code.toString());
        s.setText(r, Date, ListDate(d.TranDate.toString()));
        s.setText(r, Type, d.TranType.toString());
        s.setText(r, Details, d.Details.toString());
        const auto amounts = DividendAmounts(d, look);
        for (int k = 0; k < DividendAmountCount; ++k) {
            const Money m = amounts[size_t(k)];
            if (k == 0 || !m.isZero())
                putAmount(s, r, Received + k, m, AmountPattern);
            group[size_t(k)].add(m);
            all[size_t(k)].add(m);
        }
        prevCode = code;
    }
    if (ctx.key == HistoryKey::History && !notRead)
        totalRow(SubtotalLabel, ListNavy);
    group = all;
    totalRow(ClosingLabel, ListBlack);

    finishSheet(s, Received, DividendCols);
    if (overflowed)
        reportOverflow(ctx.prompter, QStringLiteral("dividend sheet"));
}

} // namespace vemo
