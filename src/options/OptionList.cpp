/*
 * Reads a portfolio's option transactions into memory, lays them out in a grid with totals by
 * code, lets cells be edited and writes the records back. load() reads the records and build()
 * draws them. Each transaction row carries its record's index plus one as a tag, and recordOf()
 * turns a row back into a record through it. An edit goes through checkEdit() and then
 * editEnded(), which changes the record first and redraws the row from it. Deleting removes grid
 * rows, and refresh() keeps the records whose rows remain. Saving writes the records in grid
 * order, and only for a complete, unfiltered list.
 */
#include "options/OptionList.h"
#include "core/LinksAwayQuestion.h"
#include "core/LeftOutRows.h"
#include "options/OptionKinds.h"
#include "entry/EntryAmounts.h"
#include "portfolio/RecordFile.h"
#include "print/PrinterFonts.h"
#include "core/Dates.h"
#include "core/FileHelpers.h"
#include "core/ListRows.h"
#include "core/Format.h"
#include "core/Numbers.h"
#include "core/ShellServices.h"
#include <algorithm>

namespace vemo {

namespace {

// A totals row is half as tall again as a transaction row (whose height is the default).
constexpr int TotalsRowHeight = 383;
const QString OverflowText = QStringLiteral("Overflow");

// The running sums of one totals row. Each sum has its own overflow flag, so one figure that grows
// too large is shown as overflow while the others stay readable.
struct Totals {
    Money open, charges, gst, net, pl;
    bool openOver = false, chargesOver = false, gstOver = false, netOver = false, plOver = false;
};

// Adds to a sum until it first overflows. After that the flag stays set and later amounts are
// ignored, because a sum that left one amount out would look like a true total.
void addTo(Money& sum, bool& over, Money v)
{
    if (over)
        return;
    if (auto s = sum.plus(v))
        sum = *s;
    else
        over = true;
}

bool endsWith(const QString& kind, char c) { return kind.endsWith(QLatin1Char(c)); }

// Tests the trimmed code with its case as stored. The contract count of these kinds feeds the Open
// column and the open sum of a totals row; other kinds leave both alone.
bool isOpening(const QString& k)
{
    return endsWith(k, 'B') || k == QLatin1String("WC") || k == QLatin1String("WP");
}

// How a record's total counts in the net cost: +1 a cost, -1 a receipt, 0 not at all.
int netSide(const QString& k)
{
    // Exercises (CE, PE, EC, EP) match neither test and give 0, so they do not change the net
    // cost. With a CB of 633.00 and a CS of 300.00 the net is 633.00 - 300.00 = 333.00.
    if (k == QLatin1String("CB") || k == QLatin1String("PB") || k == QLatin1String("BC") || k == QLatin1String("BP"))
        return 1;
    if (endsWith(k, 'S') || endsWith(k, 'X') || k == QLatin1String("WC") || k == QLatin1String("WP"))
        return -1;
    return 0;
}

// The side of a row's amounts when one of its figures is edited: the total is contracts x
// price plus (+1) or less (-1) the charges and GST; 0 computes no price or total.
int recalcSide(const QString& k)
{
    // This differs from netSide() for the expiry code: an expiry counts as a receipt in the
    // totals, but an edit of its row computes no price or total.
    if (k == QLatin1String("CB") || k == QLatin1String("PB") || k == QLatin1String("BC") || k == QLatin1String("BP"))
        return 1;
    if (k == QLatin1String("CS") || k == QLatin1String("PS") || k == QLatin1String("WC") || k == QLatin1String("WP"))
        return -1;
    return 0;
}

// Called only for rows that pass isOpening(), so the last colour is reached by WP and by a code
// ending in B other than CB and PB.
QRgb openFill(const QString& k)
{
    if (k == QLatin1String("CB"))
        return 0xFFFFFF80;
    if (k == QLatin1String("PB"))
        return 0xFF00FF00;
    if (k == QLatin1String("WC"))
        return 0xFFFFC0C0;
    return 0xFFC0FFFF;  // WP
}

// Decides which cells parse() reads as amounts. It has to agree with setField(), which takes
// v.amount for these columns, or the number's text for Spare3 and the broker; a column listed here
// but stored from v.text would be stored empty.
bool isNumberCol(int c)
{
    using namespace OptCol;
    return c == Strike || (c >= Open && c <= AveUnitCost) || c == BuyCost || (c >= Spare3 && c <= Broker) || c == SeqNo;
}
bool isDateCol(int c) { return c == OptCol::Date || c == OptCol::Expiry || c == OptCol::BuyDate; }

// Starts from the printer font but drops its styles and colour, because bold marks the totals rows
// and red marks losses, sales and expiries.
SheetFont rowFont(const App& app)
{
    SheetFont f = printerFont(app.print, true);
    f.bold = f.italic = f.underline = f.strikeout = false;
    f.colour = 0xFF000000;
    return f;
}

// An expiry that does not parse as a date is shown trimmed as it stands, so old or free text in
// the field remains visible.
QString expiryShown(const QString& stored)
{
    const QString t = stored.trimmed();
    if (auto d = ParseTypedDate(t))
        return FormatShortDmy(*d);
    return t;
}

} // namespace

bool OptListFilter::shows(const OptRecord& r) const
{
    // Both ends of the range are included. The dates are compared as numbers, which gives date
    // order because the year comes first: from 20240101 to 20240331 shows 20240331 and leaves out
    // 20240401.
    if (!allTrans) {
        const double d = Val(r.TranDate.toString());
        if (Val(from) > d || Val(to) < d)
            return false;
    }
    return !byCode || r.Code.trimmed() == code.trimmed();
}

OptListFilter OptListFilterOf(const App& app)
{
    return {app.report.AllTrans, app.report.RangeFrom, app.report.RangeTo, app.report.ByCode, app.hand.CodeSought};
}

// A buy-back is grouped under the code it cancels, not its own, so that its cost falls in the same
// total as the contract that was written.
QString OptGroupOf(const OptRecord& r)
{
    const QString k = r.OptKind.trimmed();
    return k == QLatin1String("BC") || k == QLatin1String("BP") ? r.CancelsCode.trimmed() : r.Code.trimmed();
}

OptionList::OptionList(App& app, Sheet& grid) : app_(app), grid_(grid) {}

bool OptionList::load()
{
    // Taken before anything is drawn, because both the editable state and the rows that build()
    // shows depend on it.
    filter_ = OptListFilterOf(app_);
    BusyPointer busy(app_.shell);
    records_.clear();
    GridBuildReads reads;
    const RecordFile<OptRecord> file(dataFile(app_.settings.DataPath, app_.pf.OptFile.trimmed()));
    FileError e = file.readAll(records_);
    readFailed_ = bool(e);
    source_ = file.path();
    // An empty list from a file known to be left out means the contents are unknown, not that
    // there are none. build() then shows its totals as not read, and editing and saving are
    // refused.
    notRead_ = !e && records_.empty() && IsLeftOut(source_);
    if (e) {
        // Records read before the error are dropped, so that part of a file is not shown as if it
        // were the whole.
        records_.clear();
        ShowFileError(*app_.prompter, e);
    }
    numbers_.resize(records_.size());
    for (size_t i = 0; i < records_.size(); ++i)
        numbers_[i] = qint64(i) + 1;
    // The message is shown at most once for this object, however often load() runs, and not after
    // a read error, which has already been reported.
    if (!e && records_.empty() && !noDataShown_) {
        noDataShown_ = true;
        if (NoDataIsTrue(app_.prompter, file.path(), QStringLiteral("Options Transactions")))
            app_.prompter->message(QStringLiteral("No options data for ") + app_.pf.PFName,
                                   QStringLiteral("Options Transactions"));
    }
    // A list of part of the file, or of a file that could not be read, is never written back.
    editable_ = !readFailed_ && !notRead_ && filter_.allTrans && !filter_.byCode;
    changed_ = false;
    if (app_.shell && records_.size() >= 2)
        app_.shell->showMainProgress(1, int(std::min<size_t>(records_.size(), INT_MAX)), 1);
    // Cleared before build(), which marks the grid from this list; marks from the previous load
    // would otherwise appear on the new rows. The list is filled after the build and used again by
    // later rebuilds.
    leftOut_.clear();
    build();
    if (app_.shell)
        app_.shell->hideMainProgress();
    TellLeftOut(app_, QStringLiteral("Options Transactions"), reads.finish(grid_, leftOut_));
    return !readFailed_;
}

// Redraws the whole grid from records_ and the filter, without reading the file. A group ends when
// the next shown record has another group code, so records of one code that are not next to each
// other get separate totals. The tags written here are record indexes, so records_ must not be
// reordered afterwards without another build.
void OptionList::build()
{
    using namespace OptCol;
    grid_.clearContents();
    grid_.setMaxCol(Count);
    grid_.setShowColHeading(false);
    grid_.setFrozenRows(2);

    // The two heading rows, written exactly as they read (trailing blanks included).
    static const char* const row1[Count] = {"Item", "Code", "Date", "Type", "Expiry", "Strike $", "Contract", "OPEN",
                                            "C'tracts  ", "Cost per", "Costs", "GST", "Total $   ", "Average  ",
                                            "Units per", "Total ", "Average", "Buy", "Buy    ", "Buy  ", nullptr,
                                            nullptr, "Profit  ", "Broker", "Memo", "tn", "Cancels"};
    static const char* const row2[Count] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                            "Buy/Sell", "Contract", "", "", "", "Contract $", "Contract ", "Units ",
                                            "Unit Cost", "Contract", "Cost    ", "Date   ", nullptr, nullptr,
                                            "(Loss) ", nullptr, nullptr, nullptr, "Code"};
    grid_.setMaxRow(2);
    for (int c = 1; c <= Count; ++c) {
        if (row1[c - 1])
            grid_.setText(1, c, QString::fromLatin1(row1[c - 1]));
        if (row2[c - 1])
            grid_.setText(2, c, QString::fromLatin1(row2[c - 1]));
    }
    const CellRange heads{1, 1, 2, Count};
    grid_.setFill(heads, 1, OptShade);
    grid_.setBorder(heads, true, true, true, false, false);
    grid_.setFont(heads, rowFont(app_));

    const SheetFont body = rowFont(app_);
    int row = 3;
    QString group;
    bool started = false;
    Totals g, all;
    // The overall row sums no open contracts (those of different codes are not alike): its
    // Open cell stays empty.
    auto totalsRow = [&](const QString& label, const QString& code, const Totals& t, QRgb colour,
                         bool openCount = true) {
        // The grid is extended before the row is written. The lambda uses the outer row variable
        // and moves it on at its end, so the next transaction or total lands below.
        grid_.setMaxRow(row);
        SheetFont f = body;
        f.bold = true;
        f.colour = colour;
        grid_.setFont(CellRange{row, 1, row, Count}, f);
        grid_.setRowHeight(row, TotalsRowHeight);
        grid_.setText(row, Code, code);
        grid_.setText(row, Date, label);
        auto amount = [&](int c, Money m, bool over) {
            if (over)
                grid_.setText(row, c, OverflowText);
            else
                grid_.putMoney(row, c, m, OptAmountFormat);
        };
        if (t.openOver)
            grid_.setText(row, Open, OverflowText);
        else if (openCount)
            grid_.setMoney(row, Open, t.open, FormatUnitsTotal(t.open));
        // The average is the net cost spread over the contracts still open: a net of 333.00 with 3
        // open gives 111.00. With none open the cell is left empty, which also avoids dividing by
        // zero.
        if (!t.open.isZero() && !t.openOver) {
            if (t.netOver)
                grid_.setText(row, AveContract, OverflowText);
            else if (auto avg = t.net.dividedBy(t.open, Rounding::HalfEven))
                amount(AveContract, *avg, false);
            else
                grid_.setText(row, AveContract, OverflowText);
        }
        amount(Costs, t.charges, t.chargesOver);
        amount(GST, t.gst, t.gstOver);
        amount(Total, t.net, t.netOver);
        amount(ProfitLoss, t.pl, t.plOver);
        grid_.setTotalsRow(row, {source_});
        // Replaces the zero sums of a file that was not read, since they would pass for real
        // totals. The open count is replaced only on rows that show one.
        if (notRead_)
            for (const int c : {int(Open), int(AveContract), int(Costs), int(GST), int(Total), int(ProfitLoss)})
                if (c != Open || openCount)
                    grid_.setText(row, c, NotReadText);
        ++row;
    };
    auto add = [](Totals& t, const OptRecord& r) {
        const QString k = r.OptKind.trimmed();
        if (isOpening(k))
            addTo(t.open, t.openOver, r.OpenContracts);
        addTo(t.charges, t.chargesOver, r.Charges);
        addTo(t.gst, t.gstOver, r.GSTPaid);
        // Totals are summed in whole cents, so the net cost agrees with adding up rounded amounts
        // by hand. A total too large to be rounded is taken as it is.
        const Money cents = r.TotalCost.roundedTo(2, Rounding::HalfAwayFromZero).value_or(r.TotalCost);
        if (const int side = netSide(k))
            addTo(t.net, t.netOver, side > 0 ? cents : -cents);
        addTo(t.pl, t.plOver, r.ProfitLoss);
    };

    const size_t n = records_.size();
    for (size_t i = 0; i < n; ++i) {
        // Progress is reported on every 256th record (i = 0, 256, 512 and so on), which keeps the
        // display from slowing a long list.
        if (app_.shell && n >= 2 && (i & 255) == 0)
            app_.shell->showMainProgress(1, int(std::min<size_t>(n, INT_MAX)), int(std::min<size_t>(i + 1, INT_MAX)));
        const OptRecord& r = records_[i];
        if (!filter_.shows(r))
            continue;
        // The total of the finished group is written before this record's row, and its sums are
        // cleared, so the record counts only in its own group.
        const QString gc = OptGroupOf(r);
        if (started && gc != group) {
            totalsRow(QStringLiteral(" Total:"), group, g, OptTeal);
            g = {};
        }
        started = true;
        grid_.setMaxRow(row);
        writeRow(row, r, qsizetype(i));
        ++row;
        group = gc;
        add(g, r);
        add(all, r);
    }
    // A file not read has no code to close: only its totals stand, not known.
    if (!notRead_ || filter_.byCode)
        totalsRow(QStringLiteral(" Total:"), group, g, OptTeal);
    if (!filter_.byCode) {
        // Clearing the open sum also suppresses the average, which is computed only for a count
        // other than zero. The false argument keeps the zero itself from being written.
        all.open = Money();
        all.openOver = false;
        totalsRow(QStringLiteral("TOTALS"), QString(), all, 0xFF000000, false);
    }
    grid_.setMaxRow(row);  // one empty row after the last

    // Column 1 shaded and boxed on every row; the alignment of the columns.
    const int last = grid_.maxRow();
    grid_.setFill(CellRange{1, Item, last, Item}, 1, OptShade);
    grid_.setBorder(CellRange{1, Item, last, Item}, false, true, true, true, true);
    auto align = [&](int c1, int c2, HAlign h) { grid_.setAlignment(CellRange{1, c1, last, c2}, h, VAlign::Top); };
    align(Item, Open, HAlign::Center);
    align(Contracts, GST, HAlign::Right);
    align(Total, AveUnitCost, HAlign::General);
    align(BuyContract, BuyContract, HAlign::Center);
    align(BuyCost, ProfitLoss, HAlign::Right);
    align(Broker, Cancels, HAlign::Left);
    applyColumns();
    grid_.setActiveCell(3, Expiry);
    grid_.setSelection(3, Expiry, 3, Expiry);
    MarkLeftOut(grid_, leftOut_);  // a rebuild says it again
}

// Draws one row entirely from its record. It serves both the first build and the redraw after an
// edit, so it must also undo what an earlier state of the record left in the row.
void OptionList::writeRow(int row, const OptRecord& r, qsizetype index)
{
    using namespace OptCol;
    const QString pf2 = PriceFmt2Of(app_.settings);
    const QString k = r.OptKind.trimmed();
    // Stored as index plus one so that a tag of 0 can mean no transaction; recordOf() subtracts
    // the one.
    grid_.setRowTag(row, qint64(index) + 1);
    grid_.setFont(CellRange{row, 1, row, Count}, rowFont(app_));
    for (int c = 1; c <= Count; ++c)
        grid_.clearCell(row, c);
    const qint64 item = numbers_[size_t(index)];
    grid_.setNumber(row, Item, double(item), QString::number(item));
    grid_.setText(row, Code, r.Code.trimmed());
    grid_.setText(row, Date, YmdToShortDisplay(r.TranDate.toString()));
    grid_.setTag(row, Date, r.TranDate.toString());
    grid_.setText(row, Type, r.OptKind.toString());
    grid_.setText(row, Expiry, expiryShown(r.ExpiryDate.toString()));
    grid_.putMoney(row, Strike, r.Strike, pf2);
    grid_.setText(row, Contract, r.ContractNo.trimmed());
    if (isOpening(k) && !r.OpenContracts.isZero()) {
        grid_.setMoney(row, Open, r.OpenContracts, FormatUnits(r.OpenContracts));
        grid_.setFill(CellRange{row, Open, row, Open}, 1, openFill(k));
        grid_.setBorder(CellRange{row, Open, row, Open}, true, false, false, false, false);
    } else {
        // Needed on a redraw: an edit can change the kind or bring the open count to zero, and the
        // coloured fill of the earlier state would otherwise remain.
        grid_.setFill(CellRange{row, Open, row, Open}, 0, 0xFFFFFFFF);
    }
    showRowFigures(row, r);
    grid_.setText(row, BuyContract, r.OrigContractNo.trimmed());
    if (!r.BuyCost.isZero())
        grid_.putMoney(row, BuyCost, r.BuyCost, OptAmountFormat);
    if (!r.BuyDate.isBlank()) {
        grid_.setText(row, BuyDate, YmdToShortDisplay(r.BuyDate.toString()));
        grid_.setTag(row, BuyDate, r.BuyDate.toString());
    }
    if (!r.Spare3.isBlank())
        grid_.setText(row, Spare3, r.Spare3.toString());
    SheetFont f = rowFont(app_);
    if (!r.ProfitLoss.isZero()) {
        grid_.putMoney(row, ProfitLoss, r.ProfitLoss, OptTotalFormat);
        if (r.ProfitLoss.raw() < 0) {
            SheetFont red = f;
            red.colour = OptDarkRed;
            grid_.setFont(CellRange{row, ProfitLoss, row, ProfitLoss}, red);
        }
    }
    grid_.setText(row, Broker, r.Broker.trimmed());
    grid_.setText(row, Memo, r.Details.trimmed());
    if (r.SeqNo != 0)
        grid_.setNumber(row, SeqNo, r.SeqNo, FormatNumber(r.SeqNo, QStringLiteral("#########")));
    grid_.setText(row, Cancels, r.CancelsCode.trimmed());
    // A sale or an expiry shows its first columns, contracts and total in dark red.
    if (endsWith(k, 'S') || endsWith(k, 'X')) {
        f.colour = OptDarkRed;
        for (const CellRange& cr : {CellRange{row, 1, row, Type}, CellRange{row, Contracts, row, Contracts},
                                    CellRange{row, Total, row, Total}})
            grid_.setFont(cr, f);
    }
}

// Columns 9 to 17: the figures a row recalculation rewrites.
void OptionList::showRowFigures(int row, const OptRecord& r)
{
    using namespace OptCol;
    const QString pf2 = PriceFmt2Of(app_.settings);
    grid_.setMoney(row, Contracts, r.Contracts, FormatUnits(r.Contracts));
    grid_.putMoney(row, Price, r.ContractPrice, pf2);
    grid_.putMoney(row, Costs, r.Charges, OptChargesFormat);
    grid_.putMoney(row, GST, r.GSTPaid, OptChargesFormat);
    grid_.putMoney(row, Total, r.TotalCost, OptTotalFormat);
    const double ave = SingleValue(r.AveContract);
    grid_.putNumber(row, AveContract, ave, pf2);
    grid_.setMoney(row, UnitsPerContract, r.UnitsPerContract, FormatUnits(r.UnitsPerContract));
    grid_.setMoney(row, TotalUnits, r.TotalUnits, FormatUnits(r.TotalUnits));
    const double unit = SingleValue(r.AveUnitCost);
    grid_.putNumber(row, AveUnitCost, unit, pf2);
}

// Three columns stay hidden in both views. The unit, buy and sequence columns follow allColumns_,
// and build() calls this again so that a rebuild keeps the chosen view.
void OptionList::applyColumns()
{
    for (int c : {OptCol::Spare3, OptCol::Spare22, OptCol::Cancels})
        grid_.setColHidden(c, true);
    for (int c = OptCol::UnitsPerContract; c <= OptCol::BuyDate; ++c)
        grid_.setColHidden(c, !allColumns_);
    grid_.setColHidden(OptCol::SeqNo, !allColumns_);
}

void OptionList::toggleColumns()
{
    allColumns_ = !allColumns_;
    applyColumns();
    grid_.setColHidden(OptCol::SeqNo, true);
}

// Returns the index in records_, or -1 for headings, totals and the empty last row. A tag of 5
// gives index 4. The upper bound is checked as well, so a tag beyond the records is not used as an
// index.
qsizetype OptionList::recordOf(int row) const
{
    if (row < 3 || row > grid_.maxRow())
        return -1;
    const qint64 tag = grid_.rowTag(row);
    return tag >= 1 && tag <= qint64(records_.size()) ? qsizetype(tag - 1) : -1;
}

// ---- editing

bool OptionList::startEdit(int row, int col) const
{
    return editable_ && col > OptCol::Item && col <= OptCol::Count && recordOf(row) >= 0;
}

// Gives the reason startEdit() said no. The unread file is tested first because it also makes the
// list not editable, and would otherwise be reported as a part of the file.
std::optional<TypingRefused> OptionList::typingRefusal(int row, int col) const
{
    if (startEdit(row, col))
        return std::nullopt;
    if (readFailed_ || notRead_)
        return TypingRefused::NotReadInFull;
    if (!editable_)
        return TypingRefused::PartOfFile;
    return recordOf(row) >= 0 ? TypingRefused::Column : TypingRefused::NotATransaction;
}

// Turns typed text into the value setField() stores. An empty result means the text was refused
// and the user has already been told, so callers add no message.
std::optional<OptionList::Typed> OptionList::parse(int col, const QString& text)
{
    Typed v;
    const QString t = text.trimmed();
    v.empty = t.isEmpty();
    const QString title = QStringLiteral("Edit");
    if (isDateCol(col)) {
        const auto d = ParseTypedDate(t);
        if (!d) {
            app_.prompter->message(QStringLiteral("Not a valid date"), title);
            return std::nullopt;
        }
        // The expiry is stored in the short day-month-year form, the other dates as year-month-day
        // text, which the date filter relies on.
        v.text = col == OptCol::Expiry ? FormatShortDmy(*d) : YmdFromDate(*d);
        return v;
    }
    if (isNumberCol(col)) {
        // An emptied figure is accepted. The empty flag lets setField() blank the broker and
        // Spare3 instead of writing a zero there.
        if (v.empty)
            return v;
        // A figure in brackets, as the buy cost shows a negative one, is negative.
        QString plain = t;
        // The brackets are removed before the numeric test and the sign is applied at the end:
        // "(120.50)" is checked as 120.50 and stored as -120.50.
        const bool bracketed = plain.size() >= 2 && plain.startsWith(QLatin1Char('(')) && plain.endsWith(QLatin1Char(')'));
        if (bracketed)
            plain = plain.mid(1, plain.size() - 2).trimmed();
        if (!IsNumericText(plain)) {
            app_.prompter->message(QStringLiteral("Data must be numeric."), title);
            return std::nullopt;
        }
        bool over = false;
        Money m = ValMoney(plain, &over);
        // A sequence number must also fit what CInt accepts. Checking it here means that
        // setField() does not fall back to 0 for a figure that was typed.
        if (over || (col == OptCol::SeqNo && !CInt(m.toDouble()))) {
            ShowNumberTooLarge(*app_.prompter);
            return std::nullopt;
        }
        v.amount = bracketed ? -m : m;
        return v;
    }
    switch (col) {
    case OptCol::Code:
    case OptCol::Type:
    case OptCol::Cancels:
        v.text = t.toUpper();
        break;
    case OptCol::Contract:
        // The contract number is stored as typed, with its surrounding spaces, though the row
        // shows it trimmed.
        v.text = text;
        break;
    default:
        v.text = t;
    }
    return v;
}

void OptionList::setField(OptRecord& r, int col, const Typed& v)
{
    using namespace OptCol;
    // Spare3 and the broker hold the number typed as plain decimal text.
    auto numberText = [&] { return v.empty ? QString() : GeneralNumber(v.amount); };
    switch (col) {
    case Code: r.Code = v.text; break;
    case Date: r.TranDate = v.text; break;
    case Type: r.OptKind = v.text; break;
    case Expiry: r.ExpiryDate = v.text; break;
    case Strike: r.Strike = v.amount; break;
    case Contract: r.ContractNo = v.text; break;
    case Open: r.OpenContracts = v.amount; break;
    case Contracts: r.Contracts = v.amount; break;
    case Price: r.ContractPrice = v.amount; break;
    case Costs: r.Charges = v.amount; break;
    case GST: r.GSTPaid = v.amount; break;
    case Total: r.TotalCost = v.amount; break;
    // The averages are stored as float, so a typed figure keeps about seven significant digits;
    // the amounts around it stay exact.
    case AveContract: r.AveContract = float(v.amount.toDouble()); break;
    case UnitsPerContract: r.UnitsPerContract = v.amount; break;
    case TotalUnits: r.TotalUnits = v.amount; break;
    case AveUnitCost: r.AveUnitCost = float(v.amount.toDouble()); break;
    case BuyContract: r.OrigContractNo = v.text; break;
    case BuyCost: r.BuyCost = v.amount; break;
    case BuyDate: r.BuyDate = v.text; break;
    case Spare3: r.Spare3 = numberText(); break;
    case ProfitLoss: r.ProfitLoss = v.amount; break;
    case Broker: r.Broker = numberText(); break;
    case Memo: r.Details = v.text; break;
    case SeqNo: r.SeqNo = CInt(v.amount.toDouble()).value_or(0); break;
    case Cancels: r.CancelsCode = v.text; break;
    default: break;
    }
}

bool OptionList::checkEdit(int row, int col, const QString& text)
{
    // Dropped first, so that a refused entry cannot leave an earlier cell's value waiting for
    // editEnded().
    pending_.reset();
    if (!startEdit(row, col))
        return false;
    auto v = parse(col, text);
    if (!v)
        return false;
    pending_ = Pending{row, col, *v};
    return true;
}

// Stores the value checkEdit() parsed, if it was for this very cell; otherwise it parses the text
// now in the grid. The record is changed first and the row redrawn from it, and only then are the
// dependent figures worked out.
void OptionList::editEnded(int row, int col, const std::function<int()>& askRecalc)
{
    const qsizetype index = recordOf(row);
    std::optional<Typed> v;
    if (pending_ && pending_->row == row && pending_->col == col)
        v = pending_->value;
    pending_.reset();
    if (index < 0 || !startEdit(row, col))
        return;
    if (!v)
        v = parse(col, grid_.textRC(row, col));
    OptRecord& r = records_[size_t(index)];
    if (v)
        setField(r, col, *v);
    // Runs for a refused entry too: the record is unchanged then, so this puts the old value back
    // in place of the refused text.
    writeRow(row, r, index);
    if (!v)
        return;
    shade(row, col, col);
    changed_ = true;
    // The five columns from contracts to total feed one another; an edit elsewhere in the row
    // leaves the other figures as they are.
    if (col >= OptCol::Contracts && col <= OptCol::Total)
        recalcRow(row, col, askRecalc);
}

void OptionList::shade(int row, int c1, int c2)
{
    grid_.setFill(CellRange{row, c1, row, c2}, 1, OptShade);
}

void OptionList::recalcRow(int row, int col, const std::function<int()>& askRecalc)
{
    using namespace OptCol;
    // A working copy: on an overflow the method returns before writing it back, so the record
    // keeps its earlier derived figures beside the newly typed one.
    OptRecord r = records_[size_t(recordOf(row))];
    const int side = recalcSide(r.OptKind.trimmed());
    const Money contracts = r.Contracts;
    const Money costs = r.Charges + r.GSTPaid;
    bool over = false;
    auto totalFromPrice = [&]() -> bool {
        if (side == 0)
            return false;
        const auto gross = r.ContractPrice.times(contracts, Rounding::HalfEven);
        const auto total = gross ? (side > 0 ? gross->plus(costs) : gross->plus(-costs)) : std::nullopt;
        const auto cents = total ? total->roundedTo(2, Rounding::HalfAwayFromZero) : std::nullopt;
        // The plain + used for costs returns no sign of an overflow, so the same sum is tried with
        // plus(), which does.
        if (!cents || !r.Charges.plus(r.GSTPaid)) {
            over = true;
            return false;
        }
        r.TotalCost = *cents;
        return true;
    };
    auto priceFromTotal = [&]() -> bool {
        if (side == 0 || contracts.isZero())
            return false;
        const auto net = side > 0 ? r.TotalCost.plus(-costs) : r.TotalCost.plus(costs);
        const auto price = net ? net->dividedBy(contracts, Rounding::HalfEven) : std::nullopt;
        if (!price) {
            over = true;
            return false;
        }
        r.ContractPrice = *price;
        return true;
    };
    bool average = false;
    std::vector<std::pair<int, int>> shaded;
    if (col == Contracts) {
        // A changed contract count can mean a new total or a new price, so the caller is asked: 2
        // keeps the price and computes the total, 1 keeps the total and computes the price.
        // Another answer, or no callback, leaves both alone, but the units below are still worked
        // out.
        const int mode = askRecalc ? askRecalc() : 0;
        if (mode == 2) {
            totalFromPrice();
            average = true;
            shaded = {{Contracts, Contracts}, {Total, AveContract}};
        } else if (mode == 1 && !contracts.isZero()) {
            priceFromTotal();
            average = true;
            shaded = {{Contracts, Price}, {AveContract, AveContract}};
        }
    } else if (col == Total) {
        // Without contracts a total cannot be split into a price or an average, so both keep their
        // values.
        if (!contracts.isZero()) {
            priceFromTotal();
            average = true;
            shaded = {{Price, Price}, {AveContract, AveContract}};
        }
    } else {
        totalFromPrice();
        average = true;
        shaded = {{Total, AveContract}};
    }
    if (over) {
        ShowNumberTooLarge(*app_.prompter);
        return;
    }
    // Done after the total is settled, whichever way it was computed. An exercise or expiry has no
    // computed total, so its average uses the stored one.
    if (average && !contracts.isZero())
        r.AveContract = float(r.TotalCost.toDouble() / contracts.toDouble());
    // Runs for all five columns. With 5 contracts of 1000 units the row has 5000 units, and a
    // total of 633.00 gives 0.1266 a unit; with no units the average is set to 0 instead of
    // dividing.
    const auto units = contracts.times(r.UnitsPerContract, Rounding::HalfEven);
    if (!units) {
        ShowNumberTooLarge(*app_.prompter);
        return;
    }
    r.TotalUnits = *units;
    r.AveUnitCost = units->isZero() ? 0.0f : float(r.TotalCost.toDouble() / units->toDouble());
    records_[size_t(recordOf(row))] = r;
    showRowFigures(row, r);
    for (auto [a, b] : shaded)
        shade(row, a, b);
    shade(row, TotalUnits, AveUnitCost);
}

// Sets a code from outside the cell editor, so it trims and upper-cases it as parse() does. It
// returns false, changing nothing, for a row without a transaction or a list that cannot be
// edited.
bool OptionList::putCode(int row, const QString& code)
{
    const qsizetype index = recordOf(row);
    if (index < 0 || !editable_)
        return false;
    records_[size_t(index)].Code = code.trimmed().toUpper();
    writeRow(row, records_[size_t(index)], index);
    shade(row, OptCol::Code, OptCol::Code);
    changed_ = true;
    return true;
}

// The broker is held as text: the row number passed in is written in decimal, the same form
// setField() gives a typed number.
bool OptionList::putBroker(int row, int hinRow)
{
    const qsizetype index = recordOf(row);
    if (index < 0 || !editable_)
        return false;
    records_[size_t(index)].Broker = QString::number(hinRow);
    writeRow(row, records_[size_t(index)], index);
    shade(row, OptCol::Broker, OptCol::Broker);
    changed_ = true;
    return true;
}

// ---- profit and loss, deletion, refresh, save

void OptionList::CheckPL()
{
    BusyPointer busy(app_.shell);
    for (int row = 3; row <= grid_.maxRow(); ++row) {
        const qsizetype index = recordOf(row);
        if (index < 0 || grid_.textRC(row, OptCol::Code).trimmed().isEmpty())
            continue;
        OptRecord& r = records_[size_t(index)];
        const QString k = r.OptKind.trimmed();
        std::optional<Money> pl;
        // Here the total is what came in and the buy cost what was paid: 900.00 less 633.00 is a
        // profit of 267.00. A buy-back is the reverse, since its total is money out: 567.00 less
        // 200.00 gives 367.00.
        if (k == QLatin1String("CS") || k == QLatin1String("PS") || k == QLatin1String("CE") || k == QLatin1String("PE"))
            pl = r.TotalCost.plus(-r.BuyCost);
        else if (k == QLatin1String("BC") || k == QLatin1String("BP"))
            pl = r.BuyCost.plus(-r.TotalCost);
        else
            continue;
        SheetFont f = rowFont(app_);
        // The cell shows the overflow, but the record keeps its previous profit or loss.
        if (!pl) {
            grid_.setText(row, OptCol::ProfitLoss, OverflowText);
            continue;
        }
        r.ProfitLoss = *pl;
        grid_.putMoney(row, OptCol::ProfitLoss, *pl, OptTotalFormat);
        f.colour = pl->raw() < 0 ? OptDarkRed : 0xFF000000;
        grid_.setFont(CellRange{row, OptCol::ProfitLoss, row, OptCol::ProfitLoss}, f);
    }
    changed_ = true;
}

// The record indexes in the order the grid shows their rows, skipping headings and totals. A
// record without a row is missing from the result, which is how a deletion reaches refresh() and
// save().
std::vector<qsizetype> OptionList::transactionOrder() const
{
    std::vector<qsizetype> order;
    order.reserve(records_.size());
    for (int r = 3; r <= grid_.maxRow(); ++r)
        if (const qsizetype i = recordOf(r); i >= 0)
            order.push_back(i);
    return order;
}

// Removes the rows from the grid only; refresh() then drops the records that have no row left. The
// range may take in headings and totals, as build() draws those again, but a single row that holds
// no transaction is refused.
bool OptionList::deleteRows(int first, int last)
{
    if (!editable_ || first < 1 || first > grid_.maxRow())
        return false;
    last = std::clamp(last, first, grid_.maxRow());
    const QString question = DeleteRowsQuestion(grid_, first, last);
    if (question.isEmpty() || (first == last && recordOf(first) < 0)) {
        app_.prompter->message(QStringLiteral("Only transactions can be deleted"), QStringLiteral("Delete Transaction"));
        return false;
    }
    if (app_.prompter->message(question.trimmed(), QStringLiteral("Delete Rows"), MsgButtons::OkCancel)
        != MsgAnswer::Ok)
        return false;
    // The heading rows stay whatever the selection held.
    first = std::max(first, 3);
    if (first <= last)
        grid_.deleteRows(first, last - first + 1);
    changed_ = true;
    refresh();
    return true;
}

// Makes records_ match the rows now in the grid, in their order, and then rebuilds. The order must
// be read before records_ is replaced, because the row tags still point into the old list; build()
// writes new tags for the new positions. Items are numbered again from 1.
void OptionList::refresh()
{
    BusyPointer busy(app_.shell);
    const std::vector<qsizetype> order = transactionOrder();
    std::vector<OptRecord> kept;
    kept.reserve(order.size());
    for (qsizetype i : order)
        kept.push_back(records_[size_t(i)]);
    records_ = std::move(kept);
    numbers_.resize(records_.size());
    for (size_t i = 0; i < records_.size(); ++i)
        numbers_[i] = qint64(i) + 1;
    build();
}

bool OptionList::save()
{
    if (!editable_) {
        // A list of a file not read in full is never saved over it: said, never passed over.
        const FileError away = notRead_ ? LeftOutErrorOf(source_) : FileError{};
        if (away)
            ShowFileError(*app_.prompter, away);
        else if (readFailed_ || notRead_)
            app_.prompter->message(TypingRefusalText(TypingRefused::NotReadInFull), QStringLiteral("Transaction List"));
        return false;
    }
    // The list is editable only when unfiltered, so each record that was not deleted has a row
    // here and none is lost from the file through a filter.
    const std::vector<qsizetype> order = transactionOrder();
    FileError e;
    {
        BusyPointer busy(app_.shell);
        if (app_.shell)
            app_.shell->showMainProgress(1, std::max(1, grid_.maxRow()), 1);
        const RecordFile<OptRecord> file(dataFile(app_.settings.DataPath, app_.pf.OptFile.trimmed()));
        // Listed as holding nothing while behind a link into a folder that is away: not written over.
        files::AwayReads reads(files::AwayReads::RefuseWrites);
        files::lookAtReads({file.path()});
        // The blocks are filled on demand. Record numbers start at 1, so a block with first = 101
        // begins at order[100], and record i of the block goes i record lengths into the buffer.
        e = file.rewriteBlocks(qint64(order.size()), [&](char* bytes, qint64 first, qsizetype n) {
            for (qsizetype i = 0; i < n; ++i)
                reccodec::encodeTo(records_[size_t(order[size_t(first - 1 + i)])], bytes + i * OptRecord::Length);
        });
        if (app_.shell)
            app_.shell->hideMainProgress();
    }
    if (e) {
        ShowFileError(*app_.prompter, e);
        return false;
    }
    // Cleared only after a successful write, so that after a failure queryClose() still asks about
    // the changes.
    changed_ = false;
    if (app_.shell)
        app_.shell->showSaved();
    return true;
}

// Returns true when the window may close. A failed save returns false and so keeps the window open
// with the changes in it.
bool OptionList::queryClose()
{
    if (!editable_ || !changed_)
        return true;
    switch (app_.prompter->askSaveOnClose(QStringLiteral("File has changed. SAVE Changes?"),
                                          QStringLiteral("Transaction List"))) {
    case SaveAnswer::Save: return save();
    case SaveAnswer::Keep: return false;
    case SaveAnswer::Discard: break;
    }
    // The changes are given up, so a second close request does not ask again.
    changed_ = false;
    return true;
}

QString OptionList::spreadsheetName() const
{
    return QStringLiteral("OPTR") + app_.pf.PFNum.trimmed();
}

} // namespace vemo
