/*
 * Turns a list of trade records into rows of a grid in one pass, adding up totals as it goes. Two
 * sets of sums run side by side: one for the current run of a code, emptied each time its total
 * row is written, and one for the whole list. A record outside the scope leaves no trace, while
 * one marked deleted gets its row but adds nothing. The row routines can also be called for a
 * single record, and column alignment, widths and hiding follow once the last row is known.
 */
#include "lists/TradingList.h"
#include "core/Dates.h"
#include "core/Format.h"
#include "core/LeftOutRows.h"
#include "core/Numbers.h"

namespace vemo {

// The match is exact after trimming: "b", "0" and "10" all come out as Other. Such a trade still
// shows its figures, but adds nothing to units, net, bought or sold.
TradeKind TradeKindOf(const QString& tranType)
{
    const QString t = tranType.trimmed();
    if (t == QLatin1String("B") || (t.size() == 1 && t[0] >= QLatin1Char('1') && t[0] <= QLatin1Char('9')))
        return TradeKind::Buy;
    if (t == QLatin1String("S"))
        return TradeKind::Sale;
    if (t == QLatin1String("M"))
        return TradeKind::Memo;
    return TradeKind::Other;
}

// Halves move away from zero, so 2.345 gives 2.35 and -2.345 gives -2.35. If the rounding yields
// no value, the amount comes back unrounded.
Money Cents(Money m) { return m.roundedTo(2, Rounding::HalfAwayFromZero).value_or(m); }

namespace {


void putMoney(Sheet& s, int r, int c, Money m, const QString& pattern)
{
    s.putMoney(r, c, m, pattern);
}
void putFloat(Sheet& s, int r, int c, float v, const QString& pattern)
{
    s.putNumber(r, c, double(v), pattern);
}
// A total-row amount: trimmed, negatives in brackets.
void putTotal(Sheet& s, int r, int c, Money m)
{
    s.setMoney(r, c, m, FormatMoney(m, TotalPattern).trimmed(), TotalPattern);
}

struct Figures {
    Money units, net, charges, gst, buyCosts, indexed, gain;
};

} // namespace

// Empty index and buy values are skipped, not blanked, so a caller reusing a row must clear these
// cells first, as ShowTradeRow does.
void ShowTradeFigures(Sheet& s, int r, const EqyRecord& e, const ListLook& look)
{
    using namespace TradeCol;
    s.setMoney(r, Units, e.Units, FormatUnits(e.Units));
    putFloat(s, r, UnitPrice, e.UnitPrice, look.PriceFmt2);
    putMoney(s, r, Charges, e.Charges, ChargesPattern);
    putMoney(s, r, GST, e.GSTPaid, AmountPattern);
    putMoney(s, r, Total, e.TotalCost, AmountPattern);
    putFloat(s, r, Ave, e.AvePrice, look.PriceFmt4);
    if (e.CPI != 0)
        putFloat(s, r, CPI, e.CPI, IndexPattern);
    if (!IsBlankDate(e.BuyDate.toString())) {
        // The tag keeps the date as stored, beside the reformatted text that the cell shows.
        s.setTag(r, BuyDate, e.BuyDate.toString());
        s.setText(r, BuyDate, ListDate(e.BuyDate.toString()));
    }
    if (!e.BuyCharges.isZero())
        putMoney(s, r, BuyCosts, e.BuyCharges, AmountPattern);
    if (e.BuyCPI != 0)
        putFloat(s, r, BuyCPI, e.BuyCPI, IndexPattern);
    if (e.BuyUnitPrice != 0)
        putFloat(s, r, BuyUnit, e.BuyUnitPrice, look.PriceFmt2);
    if (!e.BuyCost.isZero())
        putMoney(s, r, BuyCost, e.BuyCost, AmountPattern);
    if (!e.IndexedGain.isZero())
        putMoney(s, r, IndexedGL, e.IndexedGain, AmountPattern);
    if (!e.Gain.isZero())
        putMoney(s, r, Gain, e.Gain, AmountPattern);
}

void ShowTradeRow(Sheet& s, int r, const TradeItem& item, const ListLook& look)
{
    using namespace TradeCol;
    const EqyRecord& e = item.rec;
    const TradeKind kind = TradeKindOf(e.TranType.toString());
    // The plain font goes over the whole row first; the colours further down are laid on top of it
    // and would be lost if this came later.
    s.setFont(CellRange{r, 1, r, Count}, look.rowFont);
    s.setRowHeight(r, look.stdRowHeight);
    s.setNumber(r, Item, double(item.recNo), QString::number(item.recNo));
    // Stored texts go into their cells without a QString on the way.
    s.setStoredText(r, Code, e.Code.trimmedBytes());
    s.setTag(r, Date, e.TranDate.toString());
    s.setText(r, Date, ListDate(e.TranDate.toString()));
    s.setStoredText(r, Type, e.TranType.bytes());
    // Needed when a row is written again: a memo writes no figures and ShowTradeFigures skips
    // zeros, so the former record's values would otherwise remain.
    for (int c = Holding; c <= Bkr; ++c)
        s.clearCell(r, c);
    s.clearCell(r, Srn);
    if (kind != TradeKind::Memo) {
        if (kind == TradeKind::Buy && !e.Holding.isZero())
            s.setMoney(r, Holding, e.Holding, FormatUnits(e.Holding));
        ShowTradeFigures(s, r, e, look);
        s.setStoredText(r, Bkr, e.Broker.trimmedBytes());
        s.setStoredText(r, Srn, e.SrnNo.bytes());
    }
    s.setStoredText(r, Memo, e.Details.bytes());
    if (e.SeqNo != 0)
        s.setNumber(r, Tn, e.SeqNo, QString::number(e.SeqNo));
    else
        s.clearCell(r, Tn);
    s.setStoredText(r, Bank, e.BankAcct.trimmedBytes());
    s.setStoredText(r, Inst, e.InstFlag.trimmedBytes());
    s.putNumber(r, Industry, e.IndClass, ClassPattern);

    const SheetFont red = withColour(look.rowFont, ListRed);
    if (kind == TradeKind::Sale) {
        s.setFont(CellRange{r, Item, r, Type}, red);
        s.setFont(CellRange{r, Total, r, Total}, red);
        s.setFont(CellRange{r, BuyDate, r, BuyDate}, red);
        if (e.InstFlag.toString().trimmed() == QLatin1String("I") && e.BuyCPI != 0)
            s.setFont(CellRange{r, BuyCPI, r, BuyCPI}, withColour(look.rowFont, ListNavy));
    }
    if (kind != TradeKind::Memo) {
        // Only a loss is red. A zero gain has an empty cell, and a memo has no figures to colour.
        if (e.IndexedGain < Money{})
            s.setFont(CellRange{r, IndexedGL, r, IndexedGL}, red);
        if (e.Gain < Money{})
            s.setFont(CellRange{r, Gain, r, Gain}, red);
    }
    // Comes last so that none of the fonts set above can overwrite the deletion mark.
    if (isMarkedDeleted(e.RecStatus))
        MarkDeletedRow(s, r, Count, look);
}

// Showing reaches further than hiding: it uncovers the whole stretch from CPI to Gain, and Tn too,
// while hiding leaves Tn and whatever lies between CPI and BuyCosts as they are.
void ApplyIndexColumns(Sheet& s, bool hideIndexCols)
{
    using namespace TradeCol;
    if (hideIndexCols) {
        s.setColHidden(CPI, true);
        for (int c = BuyCosts; c <= Gain; ++c)
            s.setColHidden(c, true);
        s.setColHidden(Inst, true);
    } else {
        for (int c = CPI; c <= Gain; ++c)
            s.setColHidden(c, false);
        s.setColHidden(Tn, false);
        s.setColHidden(Inst, false);
    }
}

// Totals follow changes between neighbouring rows, so the items must come grouped by code: the
// order A, A, B, A gives three " Total:" rows, two of them for A.
qint64 ListTrading(Sheet& s, const std::vector<TradeItem>& items, const ListScope& scope,
                   const ListLook& look, const std::function<void(qint64)>& progress, const ListSource& source)
{
    const QStringList sources = source.path.isEmpty() ? QStringList() : QStringList{source.path};
    using namespace TradeCol;
    Figures code, all;
    Money bought, sold;
    QString previous;
    // Since `previous` starts out empty, the first record would without this flag look like a
    // change of code and get a total row above it.
    bool written = false;
    int row = 1;
    qint64 listed = 0;

    // Prints whatever `code` holds and then empties it, so it must run before the next run's first
    // record is added.
    auto totalRow = [&](const QString& label, QRgb colour, bool average) {
        ++row;
        s.setFont(CellRange{row, 1, row, Count}, withColour(look.rowFont, colour, true));
        s.setRowHeight(row, look.totalRowHeight);
        // Tag 0 sets total rows apart from record rows, whose tags start at 1.
        s.setRowTag(row, 0);
        s.setText(row, TradeCol::Code, QString());
        s.setText(row, Date, label);
        s.setMoney(row, Holding, code.units, FormatUnitsTotal(code.units));
        // The average is net cost over units: buys holding 100 and 300 that cost 200.00 and
        // 1000.00 give 1200 / 400 = 3.00. Zero units would mean a division by zero, so the cell is
        // then left out.
        if (average && !code.units.isZero()) {
            const double avg = code.net.toDouble() / code.units.toDouble();
            s.setNumber(row, UnitPrice, avg, FormatNumber(avg, look.PriceFmtNeg).trimmed(), look.PriceFmtNeg);
        }
        putTotal(s, row, Charges, code.charges);
        putTotal(s, row, GST, code.gst);
        putTotal(s, row, Total, code.net);
        putTotal(s, row, BuyCosts, code.buyCosts);
        putTotal(s, row, IndexedGL, code.indexed);
        putTotal(s, row, Gain, code.gain);
        s.setTotalsRow(row, sources);
        // Sums of a source that was not read are not known, so this text must go in after the
        // amounts to replace them.
        if (source.notRead)
            for (const int c : {int(Holding), int(UnitPrice), int(Charges), int(GST), int(Total), int(BuyCosts),
                                int(IndexedGL), int(Gain)})
                s.setText(row, c, NotReadText);
        code = Figures{};
        written = true;
    };

    const qint64 n = qint64(items.size());
    for (qint64 i = 0; i < n; ++i) {
        // With 2500 records the calls report 0, 1024 and 2048, then 2500 after the loop; records
        // outside the scope count too.
        if (progress && (i % 1024 == 0))
            progress(i);
        const TradeItem& item = items[size_t(i)];
        const EqyRecord& e = item.rec;
        const QString codeText = e.Code.toString().trimmed();
        // Skipping here leaves `previous` alone, so a record left out between two rows of one code
        // does not split their run.
        if (!scope.admits(codeText, e.TranDate.toString()))
            continue;
        if (written && codeText != previous)
            totalRow(QStringLiteral(" Total:"), ListNavy, true);
        written = true;
        ++row;
        ++listed;
        ShowTradeRow(s, row, item, look);
        s.setRowTag(row, i + 1);
        previous = codeText;
        // The row is already written, counted and remembered as `previous`, so a run made up only
        // of deleted records still gets its total row, with zero sums.
        if (isMarkedDeleted(e.RecStatus))
            continue;

        const TradeKind kind = TradeKindOf(e.TranType.toString());
        // Rounding before adding keeps the net equal to the sum of the amounts on view: two costs
        // of 1.004 show as 1.00 each and add to 2.00, not 2.01. `bought` and `sold` take the
        // unrounded cost.
        const Money shown = Cents(e.TotalCost);
        if (kind == TradeKind::Buy) {
            code.units += e.Holding;
            code.net += shown;
            all.net += shown;
            bought += e.TotalCost;
        } else if (kind == TradeKind::Sale) {
            code.net -= shown;
            all.net -= shown;
            sold += e.TotalCost;
        }
        const Money indexed = kind == TradeKind::Memo ? Money{} : Cents(e.IndexedGain);
        const Money gain = kind == TradeKind::Memo ? Money{} : Cents(e.Gain);
        for (Figures* f : {&code, &all}) {
            f->charges += e.Charges;
            f->gst += e.GSTPaid;
            f->buyCosts += e.BuyCharges;
            f->indexed += indexed;
            f->gain += gain;
        }
    }
    if (progress)
        progress(n);
    // A file not read has no code to close: only its totals stand, not known.
    if (!source.notRead || scope.ByCode)
        totalRow(QStringLiteral(" Total:"), ListNavy, true);
    // totalRow reads only `code`, so the overall sums are copied into it. Units are zeroed and no
    // average is asked for, since share counts of different codes do not add up to anything
    // meaningful.
    if (!scope.ByCode) {
        code = all;
        code.units = Money{};
        totalRow(QStringLiteral("TOTALS"), ListBlack, false);
    }

    // The closing rows: bought and sold, standard height.
    const SheetFont closing = withColour(look.rowFont, ListNavy, true);
    for (const auto& [label, amount] : {std::pair{QStringLiteral("Total BUYS"), bought},
                                        std::pair{QStringLiteral("Total SELLS"), sold}}) {
        ++row;
        s.setFont(CellRange{row, 1, row, Count}, closing);
        s.setRowHeight(row, look.stdRowHeight);
        s.setRowTag(row, 0);
        s.setText(row, Date, label);
        s.setTotalsRow(row, sources);
        if (source.notRead)
            s.setText(row, Total, NotReadText);
        else
            putTotal(s, row, Total, amount);
    }
    // With no record admitted from a source that was read, a full list still ends at row 5: "
    // Total:", "TOTALS" and the two closing rows under the heading.
    s.setMaxRow(row);

    MarkItemColumn(s, row);
    s.setAlignment(CellRange{1, Item, row, Type}, HAlign::Center);
    s.setAlignment(CellRange{1, Holding, row, Gain}, HAlign::Right);
    s.setAlignment(CellRange{1, Bkr, row, Count}, HAlign::Left);
    FitColumnWidths(s);
    // Follows the fitting of widths, so the hidden state stands whatever that did to the columns.
    ApplyIndexColumns(s, look.HideIndexCols);
    // Row 2 exists even for an empty list, because the closing rows are written in every case.
    s.setActiveCell(2, Holding);
    s.setSelection(2, Holding, 2, Holding);
    return listed;
}

} // namespace vemo
