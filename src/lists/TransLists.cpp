/*
 * Keeps a trading grid and a dividend grid in step with vectors of records read from two files. A
 * row's tag is its record's place in the vector plus one, so edits, deletions and saves reach a
 * record through its row. An edit runs startEdit, checkEdit, then editEnded, with the checked
 * value held in pending_ in between. Deleting takes rows out of the grid, and refresh then gathers
 * the surviving records and lists them again. Saving sorts copies of the records, writes both
 * files together and only then replaces the vectors, so a failed save leaves the lists as they
 * were.
 */
#include "lists/TransLists.h"
#include <algorithm>
#include "portfolio/DivHeadings.h"
#include "core/LinksAwayQuestion.h"
#include "lists/DividendList.h"
#include "lists/TradingList.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Sorts.h"
#include "core/CommitJournal.h"
#include "core/Dates.h"
#include "core/FileHelpers.h"
#include "core/ListRows.h"
#include "core/Format.h"
#include "core/LeftOutRows.h"
#include "core/Numbers.h"
#include "core/ShellServices.h"
#include <cmath>
#include <memory>

namespace vemo {

namespace {

const QString TooLargeMessage = QStringLiteral("The number is too large");
const QString CodeMessage = QStringLiteral("CODE must be entered");
const QString ClassMessage = QStringLiteral("The industry class must be a whole number from 0 to 999.");

// Used on both the old and the new type of an edit, since these two types may be exchanged for
// each other and no others.
bool isBuyOrOne(const QString& type) { return type == QLatin1String("B") || type == QLatin1String("1"); }

// The type a row's buy-date and index cells are kept for: the buy date for a sale and the
// later instalments, the others for a sale only.
bool keepsBuyDate(const QString& type)
{
    // The size test comes before type[0], so an empty type is never indexed. "2" to "9" pass,
    // while "1", "B" and two-character types do not.
    return type == QLatin1String("S")
        || (type.size() == 1 && type[0] >= QLatin1Char('2') && type[0] <= QLatin1Char('9'));
}

void resetRows(Sheet& s, int stdHeight)
{
    // Going down to one row before growing to two takes away the old row 2 along with the rest, so
    // a new listing does not start from the previous one's first row.
    s.setMaxRow(1);
    s.setMaxRow(2);
    s.setRowHeight(1, stdHeight);
    s.setRowHeight(2, stdHeight);
}

// An edited code (trimmed, upper case, as stored) or date (yyyymmdd, shown d/m/yy), the same
// columns 2 and 3 in both grids.
template <class Rec>
void putCodeOrDate(Rec& rec, Sheet& s, int row, int col, const QString& text, const QString& ymd)
{
    if (col == TradeCol::Code) {
        // The cell is filled from the record's field rather than from the typed text, so the grid
        // shows what the record really took.
        rec.Code = text.trimmed().toUpper();
        s.setText(row, col, rec.Code.toString().trimmed());
    } else {
        rec.TranDate = ymd;
        s.setText(row, col, ListDate(ymd));
        // The tag carries the date as yyyymmdd, because the shown d/m/yy text has only a two-digit
        // year.
        s.setTag(row, col, ymd);
    }
}

// The item a row of `s` shows (its tag is its place in `items` plus one); nullptr on other rows.
template <class Item>
Item* itemAt(std::vector<Item>& items, const Sheet& s, int row)
{
    // Tag 0 stands for a row without a record, such as a heading or total, and is also what a row
    // outside the grid yields. Tag 3 gives items[2]. The tags hold only while the vector keeps its
    // order, so whoever reorders it must list the grid again.
    const qint64 tag = row >= 1 && row <= s.maxRow() ? s.rowTag(row) : 0;
    return tag >= 1 && tag <= qint64(items.size()) ? &items[size_t(tag - 1)] : nullptr;
}
template <class Item>
const Item* itemAt(const std::vector<Item>& items, const Sheet& s, int row)
{
    // The cast only lets both versions share one lookup; the result goes back to the caller as
    // const, and nothing is changed through it.
    return itemAt(const_cast<std::vector<Item>&>(items), s, row);
}

// The items of the rows of `s` in grid order; with `renumber`, numbered 1, 2, 3 ...
template <class Item>
std::vector<Item> itemsInGridOrder(const std::vector<Item>& items, const Sheet& s, bool renumber)
{
    // Records whose row has gone from the grid are not copied, which is how a deletion reaches the
    // vector. With items A, B, C and B's row removed, the result is A, C, renumbered 1 and 2.
    // Serials are copied unchanged, so rowOf still finds a record after a refresh.
    std::vector<Item> out;
    out.reserve(items.size());
    for (int r = 2; r <= s.maxRow(); ++r)
        if (const Item* it = itemAt(items, s, r))
            out.push_back(*it);
    // Renumbering changes recNo only in the copies, so the caller must assign the result back and
    // list the grid again for the new numbers to show.
    if (renumber) {
        qint64 n = 0;
        for (Item& it : out)
            it.recNo = ++n;
    }
    return out;
}

// Gathers like itemsInGridOrder but returns the bare records, without record number or serial,
// ready for sorting and encoding.
template <class Item>
auto recordsOf(const std::vector<Item>& items, const Sheet& s)
{
    std::vector<decltype(Item::rec)> out;
    out.reserve(items.size());
    for (int r = 2; r <= s.maxRow(); ++r)
        if (const Item* it = itemAt(items, s, r))
            out.push_back(it->rec);
    return out;
}

} // namespace

TransLists::TransLists(App& app, Sheet& trading, Sheet& dividends, ListScope scope, ListLook look)
    : app_(app), trading_(trading), divs_(dividends), scope_(std::move(scope)), look_(std::move(look))
{
}

void TransLists::setHideIndexCols(bool hide)
{
    // Only the setting is stored. It reaches a grid with the next listing, when look_ is passed
    // on.
    look_.HideIndexCols = hide;
}

// ---- listing

void TransLists::load(const std::function<void(qint64, qint64)>& progress)
{
    const QString data = app_.settings.DataPath;
    // Shared by both files. It returns false after any read error, once the user has been told,
    // and true for a file that was read whole, even an empty one.
    auto readAll = [&](auto& file, auto& items) {
        items.clear();
        qint64 n = 0;
        if (FileError e = file.count(n)) {
            // Nothing in this class sets complete_ back to true, so one failed read keeps both
            // lists closed to editing and saving for the life of the object.
            complete_ = false;
            ShowFileError(prompter(), e);
            return false;
        }
        items.reserve(size_t(n));
        // Records are added as they arrive, so those read before a fault stay in the list and are
        // still shown.
        FileError e = file.forEach([&](const auto& rec, qint64 recNo) {
            // Serials come from one counter shared by both lists and start at 1, which leaves 0
            // free to mean "no record".
            items.push_back({rec, recNo, nextSerial_++});
        });
        if (e) {
            complete_ = false;
            ShowFileError(prompter(), e);
            return false;
        }
        return true;
    };

    // Each grid marked with what its read left out behind a link into a folder away; such a
    // file is not known, so the lists are not edited or saved over it.
    std::vector<files::LinkAway> toTell;
    // Collects the left-out links of both grids in toTell, so the user gets one notice at the end
    // of the load, while `kept` stays with the grid for marking later rebuilds.
    auto leftOut = [&](GridBuildReads& reads, Sheet& s, std::vector<files::LinkAway>& kept) {
        for (files::LinkAway& l : reads.finish(s, kept))
            toTell.push_back(std::move(l));
        // Headings not read leave no record out: the list is still edited as it stands.
        if (std::any_of(kept.begin(), kept.end(), [](const files::LinkAway& l) { return !l.divHeadings; }))
            complete_ = false;
    };
    // Held by pointer so that it can be ended by hand before the dividend build starts; otherwise
    // both collectors would be alive at once.
    auto tradeReads = std::make_unique<GridBuildReads>();
    const RecordFile<EqyRecord> eqy(dataFile(data, app_.pf.EqyFile.trimmed()));
    const bool tradesRead = readAll(eqy, trades_);
    // A list counts as left out only if its file was read without error, gave no records and is
    // known to lie behind a link that is away. The listing gets this along with the records.
    tradesSource_ = {eqy.path(), tradesRead && trades_.empty() && IsLeftOut(eqy.path())};
    if (tradesRead && trades_.empty() && !noTradeDataShown_) {
        if (NoDataIsTrue(&prompter(), dataFile(app_.settings.DataPath, app_.pf.EqyFile.trimmed()),
                         QStringLiteral("Portfolio Update")))
            prompter().message(QStringLiteral("No trading data for ") + app_.pf.PFName,
                               QStringLiteral("Portfolio Update"));
        // Set whether or not the message appeared, so the question is settled once and later
        // refreshes and saves stay quiet.
        noTradeDataShown_ = true;
    }
    const qint64 tradeCount = qint64(trades_.size());
    // Progress is passed on only for two or more records.
    listTrading([&](qint64 i) {
        if (progress && tradeCount >= 2)
            progress(i, tradeCount);
    });
    // Has to follow the listing, as the grid must be built before it can be marked with what its
    // reads missed.
    leftOut(*tradeReads, trading_, tradesLeftOut_);
    tradeReads.reset();

    GridBuildReads divReads;
    // The dividend columns (their headings, and which count in the total) are marked with this
    // build where they were not read.
    DivHeadingsToRead(app_);
    const RecordFile<DivRecord> div(dataFile(data, app_.pf.DivFile.trimmed()));
    const bool divsRead = readAll(div, dividends_);
    divsSource_ = {div.path(), divsRead && dividends_.empty() && IsLeftOut(div.path())};
    // An empty dividend file counts as already reported, which keeps listDivs from showing its own
    // message for the code sought.
    if (divsRead && dividends_.empty())
        divNoDataShown_ = true;
    const qint64 divCount = qint64(dividends_.size());
    listDivs([&](qint64 i) {
        if (progress && divCount >= 2)
            progress(i, divCount);
    });
    leftOut(divReads, divs_, divsLeftOut_);
    TellLeftOut(app_, QStringLiteral("Transaction List"), toTell);
}

void TransLists::listTrading(const std::function<void(qint64)>& progress)
{
    resetRows(trading_, look_.stdRowHeight);
    // The listing works from trades_ alone and does not read the file again, so edits held in the
    // records survive a rebuild.
    ListTrading(trading_, trades_, scope_, look_, progress, tradesSource_);
    MarkLeftOut(trading_, tradesLeftOut_);  // a rebuild says it again
}

void TransLists::listDivs(const std::function<void(qint64)>& progress)
{
    resetRows(divs_, look_.stdRowHeight);
    const qint64 listed = ListDivs(divs_, dividends_, scope_, look_, progress, divsSource_);
    MarkLeftOut(divs_, divsLeftOut_);
    // The message is for a list limited to one code that came out with no rows, and it appears at
    // most once. A full list that is empty stays silent here.
    if (scope_.ByCode && listed == 0 && !divNoDataShown_) {
        if (NoDataIsTrue(&prompter(), dataFile(app_.settings.DataPath, app_.pf.DivFile.trimmed()),
                         QStringLiteral("Transactions")))
            prompter().message(QStringLiteral("No Dividend data in file for ") + scope_.CodeSought,
                               QStringLiteral("Transactions"));
        divNoDataShown_ = true;
    }
}

// The records must be gathered from the grid before it is listed again, because listing clears the
// rows whose tags say which records are left and in what order. The progress box and the shell may
// both be absent.
void TransLists::refresh(ListGrid g)
{
    ProgressBox* box = app_.shell ? &app_.shell->taskBox() : nullptr;
    if (box)
        box->start(QStringLiteral("Data Lists"), g == ListGrid::Trading
                                                     ? QStringLiteral("Refreshing Trading Transactions")
                                                     : QStringLiteral("Refreshing Dividend Transactions"));
    BusyPointer busy(app_.shell);
    if (g == ListGrid::Trading) {
        trades_ = itemsInGridOrder(trades_, trading_, true);
        if (trades_.empty() && !noTradeDataShown_) {
            if (NoDataIsTrue(&prompter(), dataFile(app_.settings.DataPath, app_.pf.EqyFile.trimmed()),
                             QStringLiteral("Portfolio Update")))
                prompter().message(QStringLiteral("No trading data for ") + app_.pf.PFName,
                                   QStringLiteral("Portfolio Update"));
            noTradeDataShown_ = true;
        }
        listTrading();
    } else {
        dividends_ = itemsInGridOrder(dividends_, divs_, true);
        if (dividends_.empty())
            divNoDataShown_ = true;
        listDivs();
    }
    if (box)
        box->close();
}

void TransLists::refreshTrading() { refresh(ListGrid::Trading); }
void TransLists::refreshDivs() { refresh(ListGrid::Dividends); }

// ---- the records behind the rows

TradeItem* TransLists::tradeItem(int row) { return itemAt(trades_, trading_, row); }
DivItem* TransLists::divItem(int row) { return itemAt(dividends_, divs_, row); }

const EqyRecord* TransLists::tradeAt(int row) const
{
    const TradeItem* it = itemAt(trades_, trading_, row);
    return it ? &it->rec : nullptr;
}

const DivRecord* TransLists::divAt(int row) const
{
    const DivItem* it = itemAt(dividends_, divs_, row);
    return it ? &it->rec : nullptr;
}

std::vector<EqyRecord> TransLists::tradeRecords() const { return recordsOf(trades_, trading_); }
std::vector<DivRecord> TransLists::divRecords() const { return recordsOf(dividends_, divs_); }

// Gives 0 for a row that shows no record. A caller keeps the serial instead of the row number when
// the row may move before the answer comes back.
quint64 TransLists::serialAt(ListGrid g, int row) const
{
    if (g == ListGrid::Trading) {
        const TradeItem* it = itemAt(trades_, trading_, row);
        return it ? it->serial : 0;
    }
    const DivItem* it = itemAt(dividends_, divs_, row);
    return it ? it->serial : 0;
}

int TransLists::rowOf(ListGrid g, quint64 serial) const
{
    // Heading and total rows also yield serial 0, so without this test a search for 0 would stop
    // at the first of them instead of finding nothing.
    if (serial == 0)
        return 0;
    const Sheet& s = sheet(g);
    for (int r = 2; r <= s.maxRow(); ++r)
        if (serialAt(g, r) == serial)
            return r;
    return 0;
}

// ---- saving

bool TransLists::save()
{
    if (!editable())
        return false;
    BusyPointer busy(app_.shell);
    const QString data = app_.settings.DataPath;
    // Each file is written once, already in the order its sort gives it (records marked "X"
    // dropped, codes in capitals), and the lists are built again from the records written
    // rather than read back.
    std::vector<EqyRecord> trades = tradeRecords();
    std::vector<DivRecord> divs = divRecords();
    // Counted before the sorts, which may drop records; the difference is reported after the
    // commit.
    const size_t tradesListed = trades.size(), divsListed = divs.size();
    SortEquityRecords(trades);
    SortDividendRecords(divs);
    // A file behind a link into a folder that is away was listed as holding nothing: neither
    // file is written over it.
    files::AwayReads reads(files::AwayReads::RefuseWrites);
    files::lookAtReads({dataFile(data, app_.pf.EqyFile.trimmed()), dataFile(data, app_.pf.DivFile.trimmed())});
    // The two files are put in place together: a failure or a refusal changes neither.
    files::StagedFiles staged(data);
    staged.describe(QStringLiteral("the trading and dividend lists of %1 saved").arg(app_.pf.PFName.trimmed()));
    // Each step runs only if the one before it gave no error, so the commit is reached only with
    // both files staged.
    FileError e = staged.stage(RecordFile<EqyRecord>(dataFile(data, app_.pf.EqyFile.trimmed())).resolvedPath(),
                               EncodeRecords(trades));
    if (!e)
        e = staged.stage(RecordFile<DivRecord>(dataFile(data, app_.pf.DivFile.trimmed())).resolvedPath(),
                         EncodeRecords(divs));
    if (!e)
        e = staged.commit();
    // Leaving here keeps changed_, the vectors and the grids as they were, and the user can try
    // the save again.
    if (e) {
        ShowNothingChanged(prompter(), e);
        return false;
    }
    // The records each sort left out, as the sort of a file that holds any reports them.
    if (tradesListed > 0)
        app_.hand.PickNo = int(tradesListed - trades.size());
    if (divsListed > 0)
        app_.hand.PickNo = int(divsListed - divs.size());
    changed_ = false;
    // Records are numbered from 1 in their sorted order and get new serials. A serial taken before
    // the save therefore finds no row afterwards, and putCode or putBroker called with it returns
    // false. The records are moved, so the local vectors are spent after this.
    const auto items = [this](auto& records, auto& into) {
        into.clear();
        into.reserve(records.size());
        qint64 recNo = 0;
        for (auto& rec : records)
            into.push_back({std::move(rec), ++recNo, nextSerial_++});
    };
    items(trades, trades_);
    if (trades_.empty() && !noTradeDataShown_) {
        if (NoDataIsTrue(&prompter(), dataFile(app_.settings.DataPath, app_.pf.EqyFile.trimmed()),
                         QStringLiteral("Portfolio Update")))
            prompter().message(QStringLiteral("No trading data for ") + app_.pf.PFName,
                               QStringLiteral("Portfolio Update"));
        noTradeDataShown_ = true;
    }
    listTrading();
    items(divs, dividends_);
    if (dividends_.empty())
        divNoDataShown_ = true;
    listDivs();
    if (app_.shell)
        app_.shell->showSaved();
    return true;
}

// ---- editing

bool TransLists::startEdit(ListGrid g, int row, int col) const
{
    // Row 1 holds the headings, so no edit starts above row 2.
    if (!editable() || row < 2)
        return false;
    // A row marked deleted is dropped by the save; an edit to it would be lost.
    if (g == ListGrid::Trading) {
        const EqyRecord* e = tradeAt(row);
        // The item number and the average price are worked out by the program, so they cannot be
        // typed over. The dividend grid treats its item, type and received columns the same way.
        return e && !isMarkedDeleted(e->RecStatus) && col != TradeCol::Item && col != TradeCol::Ave;
    }
    const DivRecord* d = divAt(row);
    return d && !isMarkedDeleted(d->RecStatus) && col != DivCol::Item && col != DivCol::Type
        && col != DivCol::Received;
}

std::optional<TypingRefused> TransLists::typingRefusal(ListGrid g, int row, int col) const
{
    // Asking startEdit first keeps the two in agreement. The tests after it take the conditions of
    // editable() one at a time, so the reason given is the first that applies.
    if (startEdit(g, row, col))
        return std::nullopt;
    if (!fontsSet_)
        return TypingRefused::NothingShown;
    if (!scope_.fullList())
        return TypingRefused::PartOfFile;
    if (!complete_)
        return TypingRefused::NotReadInFull;
    const bool record = g == ListGrid::Trading ? tradeAt(row) != nullptr : divAt(row) != nullptr;
    // A row marked deleted still has a record, so from column 2 on it answers Column, like a cell
    // that is worked out by the program.
    return record && col >= 2 ? TypingRefused::Column : TypingRefused::NotATransaction;
}

void TransLists::shade(ListGrid g, int row, int col)
{
    sheet(g).setFill(CellRange{row, col, row, col}, 1, ListSilver);
}

// Returns false so that a check can show its message and fail in a single return statement.
bool TransLists::refuse(const QString& text, const QString& title)
{
    prompter().message(text, title);
    return false;
}

bool TransLists::checkEdit(ListGrid g, int row, int col, QString& text)
{
    // Cleared before anything else, so a refused edit leaves no earlier value behind for editEnded
    // to apply.
    pending_.reset();
    if (!startEdit(g, row, col))
        return false;
    shade(g, row, col);
    Pending p;
    bool ok = false;
    // The code and the date stand in columns 2 and 3 of both grids.
    if (col == TradeCol::Code)
        ok = !text.trimmed().isEmpty() || refuse(CodeMessage);
    else if (col == TradeCol::Date)
        ok = checkDate(text, false, p);
    else
        ok = g == ListGrid::Trading ? checkTradeEdit(row, col, text, p) : checkDivEdit(col, text, p);
    if (!ok)
        return false;
    p.grid = g;
    p.row = row;
    p.col = col;
    // Copied after the check, because checkTradeEdit may have replaced the text with "0".
    p.text = text;
    pending_ = p;
    return true;
}

bool TransLists::checkDate(const QString& text, bool blankAllowed, Pending& p)
{
    // A blank date is accepted for the buy date only; the transaction date is checked with
    // blankAllowed false. BlankDate then stands in the record for "no date".
    if (blankAllowed && text.trimmed().isEmpty()) {
        p.ymd = BlankDate;
        return true;
    }
    const auto ymd = TypedDateToYmd(text);
    if (!ymd)
        return refuse(NotADateMessage);
    p.ymd = *ymd;
    return true;
}

bool TransLists::checkAmount(const CellNumber& n)
{
    // An empty cell passes, since it is neither of the two refused kinds; callers that treat it
    // specially must test for it themselves.
    if (n.kind == CellNumber::NotNumber)
        return refuse(NotNumericMessage);
    if (n.kind == CellNumber::TooLarge)
        return refuse(TooLargeMessage);
    return true;
}

bool TransLists::checkTradeEdit(int row, int col, QString& text, Pending& p)
{
    using namespace TradeCol;
    switch (col) {
    case BuyDate:
        return checkDate(text, true, p);
    case Type: {
        // The row is known to hold a record, because checkEdit has already been through startEdit.
        const QString now = tradeAt(row)->TranType.toString().trimmed().toUpper();
        // Both the typed and the present type must be B or 1. B to 1 and "b" over 1 are accepted;
        // S to B is refused because of the old type, and B to S because of the new one.
        if (!isBuyOrOne(text.trimmed().toUpper()) || !isBuyOrOne(now))
            return refuse(TypeChangeMessage);
        return true;
    }
    case Tn:
    case Industry: {
        p.number = ReadCellNumber(text);
        if (p.number.kind == CellNumber::NotNumber)
            return refuse(NotNumericMessage);
        const double v = p.number.value;
        // CInt gives no value when the number does not fit, and the edit is refused here so that
        // tradeEditEnded can convert it without a further check.
        if (col == Tn && (p.number.kind == CellNumber::TooLarge || !CInt(v)))
            return refuse(TooLargeMessage);
        // The trunc comparison refuses fractions: 12.5 becomes 12 and differs. 0 and 999 pass, -1
        // and 1000 do not.
        if (col == Industry && (p.number.kind == CellNumber::TooLarge || v < 0 || v > 999 || std::trunc(v) != v))
            return refuse(ClassMessage);
        return true;
    }
    case Srn:
    case Memo:
    case Bank:
    case Inst:
        return true;
    default:  // the number columns 5 to 10, 12 and 14 to 20
        p.number = ReadCellNumber(text);
        // An emptied cell is turned into "0" for the grid to store. The emptied flag later stops
        // tradeEditEnded before any recalculation, so clearing a cell does not alter price or
        // total.
        if (p.number.kind == CellNumber::Empty) {
            text = QStringLiteral("0");
            p.emptied = true;
            return true;
        }
        if (!checkAmount(p.number))
            return false;
        // These four columns are kept as float in the record. A number such as 1e39 is finite as a
        // double but not as a float, so it is refused before it can be stored as infinity.
        if ((col == UnitPrice || col == CPI || col == BuyCPI || col == BuyUnit) && !std::isfinite(float(p.number.value)))
            return refuse(TooLargeMessage);
        return true;
    }
}

bool TransLists::checkDivEdit(int col, QString& text, Pending& p)
{
    if (col == DivCol::Details || col == DivCol::Bank)
        return true;
    // the amounts, 7 to 16
    p.number = ReadCellNumber(text);
    // Unlike the trading grid, an emptied amount is accepted here with its text left empty.
    return checkAmount(p.number);
}

void TransLists::editEnded(ListGrid g, int row, int col, const AskRecalculation& ask)
{
    // The value is applied only to the very cell that was checked. An end of edit without a passed
    // check, or for another cell, changes nothing.
    if (!pending_ || pending_->grid != g || pending_->row != row || pending_->col != col)
        return;
    changed_ = true;
    if (col == TradeCol::Code || col == TradeCol::Date) {
        if (g == ListGrid::Trading)
            putCodeOrDate(tradeItem(row)->rec, trading_, row, col, pending_->text, pending_->ymd);
        else
            putCodeOrDate(divItem(row)->rec, divs_, row, col, pending_->text, pending_->ymd);
    } else if (g == ListGrid::Trading) {
        tradeEditEnded(row, col, ask);
    } else {
        divEditEnded(row, col);
    }
    // One check serves one edit; a second call for the same cell finds nothing to apply.
    pending_.reset();
}

void TransLists::tradeEditEnded(int row, int col, const AskRecalculation& ask)
{
    using namespace TradeCol;
    TradeItem* item = tradeItem(row);
    if (!item)
        return;
    EqyRecord& e = item->rec;
    Sheet& s = trading_;
    const Pending& p = *pending_;
    const QString typed = p.text.trimmed();
    // The same typed number is kept in two forms: money for amounts, float for the prices and
    // index figures.
    const Money m = p.number.money;
    const float f = float(p.number.value);
    const QString type = e.TranType.toString().trimmed().toUpper();
    const bool sale = type == QLatin1String("S");
    auto showNumber = [&] { s.setMoney(row, col, m, typed); };

    // Cases that break go on to the shared display and recalculation below; those that return have
    // finished with their cell.
    switch (col) {
    case Type:
        e.TranType = typed.toUpper();
        s.setText(row, col, typed.toUpper());
        return;
    case Holding: e.Holding = m; break;
    case Units: e.Units = m; break;
    case UnitPrice: e.UnitPrice = f; break;
    case Charges: e.Charges = m; break;
    case GST: e.GSTPaid = m; break;
    case Total: e.TotalCost = m; break;
    case CPI: e.CPI = f; break;
    case BuyDate:
        // Only a sale or a type "2" to "9" takes the date into its record. The cell's tag is set
        // for every type.
        if (keepsBuyDate(type))
            e.BuyDate = p.ymd;
        s.setTag(row, col, p.ymd);
        return;
    // The buy-side and gain figures go into the record for a sale only. For other types the cell
    // shows the typed number while the record keeps its own, which the next rebuild shows again.
    case BuyCosts: if (sale) e.BuyCharges = m; break;
    case BuyCPI: if (sale) e.BuyCPI = f; break;
    case BuyUnit: if (sale) e.BuyUnitPrice = f; break;
    case BuyCost: if (sale) e.BuyCost = m; break;
    case IndexedGL: if (sale) e.IndexedGain = m; break;
    case Gain: if (sale) e.Gain = m; break;
    // Checked as a number but stored as text, which is also how putBroker fills it.
    case Bkr: e.Broker = typed; return;
    case Srn: e.SrnNo = typed; return;
    case Memo: e.Details = typed; return;
    case Tn:
        e.SeqNo = CInt(p.number.value).value_or(0);
        s.setNumber(row, col, e.SeqNo, typed);
        return;
    case Bank: e.BankAcct = typed; return;
    case Inst: e.InstFlag = typed; return;
    case Industry:
        // The check has limited the value to whole numbers from 0 to 999, so the narrowing loses
        // nothing.
        e.IndClass = std::int16_t(p.number.value);
        s.setNumber(row, col, e.IndClass, typed);
        return;
    default: return;
    }
    showNumber();
    if (p.emptied)
        return;
    // Relies on the column order: the cells from Units to Total feed one another and go to
    // recalcTradeRow, while the two gain columns are merely shown again in the amount pattern.
    if (col == IndexedGL || col == Gain)
        s.putMoney(row, col, m, AmountPattern);
    else if (col >= Units && col <= Total)
        recalcTradeRow(row, col, ask);
}

void TransLists::recalcTradeRow(int row, int col, const AskRecalculation& ask)
{
    using namespace TradeCol;
    EqyRecord& e = tradeItem(row)->rec;
    Sheet& s = trading_;
    const TradeKind kind = TradeKindOf(e.TranType.toString().left(1));
    // The edited figure is already in the record, so these are the new values together with the
    // untouched ones.
    const Money U = e.Units, C = e.Charges, G = e.GSTPaid;
    Money T = e.TotalCost;
    double P = double(e.UnitPrice);
    double A = double(e.AvePrice);

    // At most one of price and total is set. A typed total gives a new unit price; a typed price,
    // charge or GST gives a new total. Changed units could mean either, so the user is asked, and
    // with no choice made both stay as they are.
    bool price = col == Total;
    bool total = col == UnitPrice || col == Charges || col == GST;
    if (col == Units) {
        const int choice = ask ? ask() : 0;
        price = choice == 1;
        total = choice == 2;
    }
    // Units of zero are left out, as both figures divide by them. For a buy of 100 units with
    // total 1020, charges 18 and GST 2, the price is (1020 - 20) / 100 = 10.00 and the average
    // 10.20. For a sale with total 980 the costs are added back: (980 + 20) / 100 = 10.00, average
    // 9.80.
    if (price && !U.isZero()) {
        const double u = U.toDouble();
        double p = P;
        if (kind == TradeKind::Buy)
            p = (T - C - G).toDouble() / u;
        else if (kind == TradeKind::Sale)
            p = (T + C + G).toDouble() / u;
        // A price too large for the record's float is dropped, and price and average keep their
        // old values.
        if (std::isfinite(float(p))) {
            P = p;
            A = T.toDouble() / u;
            shade(ListGrid::Trading, row, UnitPrice);
            shade(ListGrid::Trading, row, Ave);
        }
    }
    if (total) {
        // Starts from the present total, so a type that is neither buy nor sale keeps it, rounded
        // to cents, and only has its average worked out again. For 100 units at 10.00 with costs
        // of 20, a buy comes to 1020 and a sale to 980.
        std::optional<Money> t = T;
        if (kind == TradeKind::Buy || kind == TradeKind::Sale) {
            const auto product = U.times(P, Rounding::HalfEven);
            t = product ? (kind == TradeKind::Buy ? product->plus(C + G) : product->plus(-(C + G)))
                        : std::nullopt;
        }
        // An amount beyond the money range leaves the row as it was.
        if (t) {
            // Rounded to cents before the average is taken, so the average agrees with the total
            // shown.
            T = Cents(*t);
            if (!U.isZero())
                A = T.toDouble() / U.toDouble();
            shade(ListGrid::Trading, row, Total);
            shade(ListGrid::Trading, row, Ave);
        }
    }
    // Written back and shown even when nothing was worked out, so the figures as typed give way to
    // the list's own formats.
    e.UnitPrice = float(P);
    e.TotalCost = T;
    e.AvePrice = float(A);
    s.setMoney(row, Units, U, FormatUnits(U));
    s.putNumber(row, UnitPrice, P, look_.PriceFmt2);
    s.putMoney(row, Charges, C, look_.PriceFmt2);
    s.putMoney(row, GST, G, look_.PriceFmt2);
    s.putMoney(row, Total, T, AmountPattern);
    s.putNumber(row, Ave, A, look_.PriceFmt4);
}

void TransLists::divEditEnded(int row, int col)
{
    using namespace DivCol;
    DivItem* item = divItem(row);
    if (!item)
        return;
    DivRecord& d = item->rec;
    Sheet& s = divs_;
    const Pending& p = *pending_;
    const Money m = p.number.money;
    switch (col) {
    case Details: d.Details = p.text; return;
    case Bank: d.BankAcct = p.text.trimmed(); return;
    case Imputed:
        d.ImputedCredit = m;
        // The cell is rewritten only for an actual number; an emptied one stays empty. This case
        // returns early, so the Received cell is not worked out again.
        if (p.number.kind == CellNumber::Number)
            s.setMoney(row, col, m, p.text.trimmed());
        return;
    case Unfranked: d.Unfranked = m; break;
    case Franked: d.Franked = m; break;
    case WithTax: d.WithTax = m; break;
    default:
        // Six extra amounts stand side by side from Ext1, and SetExtAmount takes their place
        // counted from 0: column Ext1 + 3 sets amount 3. Other columns are ignored.
        if (col < Ext1 || col > Ext1 + 5)
            return;
        SetExtAmount(d, col - Ext1, m);
        break;
    }
    // Worked out from the record after the switch has stored the new amount, so the order matters.
    const Money received = AmountReceived(d, look_);
    s.putMoney(row, col, m, TotalPattern);
    s.putMoney(row, Received, received, TotalPattern);
    shade(ListGrid::Dividends, row, Received);
}

// ---- pick-lists

bool TransLists::putCode(ListGrid g, quint64 serial, const QString& code)
{
    // The row is looked up again at this moment, since the list may have been rebuilt while the
    // pick-list was open. Row 0 means the record is no longer listed.
    const int row = rowOf(g, serial);
    if (row == 0 || !editable())
        return false;
    const QString c = code.trimmed().toUpper();
    if (g == ListGrid::Trading)
        tradeItem(row)->rec.Code = c;
    else
        divItem(row)->rec.Code = c;
    // Works for both grids because the code stands in the same column. The record and the cell are
    // set together, without going through checkEdit.
    sheet(g).setText(row, TradeCol::Code, c);
    changed_ = true;
    return true;
}

bool TransLists::putBroker(quint64 serial, int hinRow)
{
    const int row = rowOf(ListGrid::Trading, serial);
    if (row == 0 || !editable())
        return false;
    // The chosen row number itself is stored, as text.
    tradeItem(row)->rec.Broker = QString::number(hinRow);
    trading_.setText(row, TradeCol::Bkr, QString::number(hinRow));
    changed_ = true;
    return true;
}

// ---- deleting

bool TransLists::deleteRows(ListGrid g, int r1, int r2)
{
    Sheet& s = sheet(g);
    if (!editable())
        return false;
    // The range is cut to the rows below the heading: 0 to 5 becomes 2 to 5. A range wholly
    // outside the list ends up with r1 above r2 and is turned down.
    r1 = std::max(r1, 2);
    r2 = std::min(r2, s.maxRow());
    if (r1 > r2)
        return false;
    const QString question = DeleteRowsQuestion(s, r1, r2);
    // An empty question means the range holds nothing that can be deleted, for example only total
    // rows.
    if (question.isEmpty()) {
        QString text = QStringLiteral("Only transactions can be deleted");
        if (g == ListGrid::Dividends)
            text += QStringLiteral("\r\n(click REFRESH to recalculate totals)");
        prompter().message(text, QStringLiteral("Delete Transaction"));
        return false;
    }
    if (prompter().message(question, QStringLiteral("Delete Rows"), MsgButtons::OkCancel) != MsgAnswer::Ok)
        return false;
    // Only grid rows go here; the records stay in the vector until refresh gathers those that
    // still have a row. The refresh must therefore follow at once, and it also renews the totals.
    // The file keeps the deleted records until a save.
    s.deleteRows(r1, r2 - r1 + 1);
    changed_ = true;
    refresh(g);
    return true;
}

} // namespace vemo
