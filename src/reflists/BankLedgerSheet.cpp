/*
 * Runs the ledger of one bank account in a grid, from loading through editing to saving. The grid
 * itself holds the rows: putRow() writes a posting into cells and tags, row() reads it back, and
 * the balance columns are worked out anew from the amounts. A typed value passes checkEdit(),
 * waits in pending_ and is put in place by editEnded(). load() must come first, as it sets the
 * path and the flags the rest depends on: notRead_ bars changes, loadFailed_ bars saving, changed_
 * prompts the question on closing, and folded_ adds a step to the next save.
 */
#include "reflists/BankLedgerSheet.h"
#include "portfolio/RecordFile.h"
#include "core/Prompter.h"
#include "core/App.h"
#include "core/Dates.h"
#include "core/FileHelpers.h"
#include "core/Format.h"
#include "core/LeftOutRows.h"
#include "core/LinksAwayQuestion.h"
#include "core/Numbers.h"
#include "core/ShellServices.h"
#include "core/WindowNames.h"
#include <algorithm>

namespace vemo {

namespace {

QString dateDisplay(const QString& ymd)
{
    return IsBlankDate(ymd) ? QString() : YmdToShortDisplay(ymd);
}

// An amount typed into Debit or Credit: grouping commas allowed, anything else that is not a
// number refused with a message. Blank is 0.
bool readAmount(Prompter& prompter, const QString& text, Money& out)
{
    QString plain = text.trimmed();
    out = {};
    if (plain.isEmpty())
        return true;
    plain.remove(QLatin1Char(','));
    // When nothing but commas was typed, `plain` is empty by now. The text as typed is checked
    // instead, so that a lone comma is judged as a number and not taken for a blank amount of 0.
    if (!IsValidNumber(prompter, plain.isEmpty() ? text.trimmed() : plain))
        return false;
    out = ValMoney(plain);  // the check has refused what does not fit
    return true;
}
} // namespace

BankLedgerSheet::BankLedgerSheet(App& app, Sheet& grid) : app_(app), grid_(grid) {}

void BankLedgerSheet::setUpColumns()
{
    grid_.setMaxCol(Columns);
    const char* headings[Columns] = {"Date", "Particulars", "Debit", "Credit", "Balance", "Dr / Cr"};
    for (int c = 1; c <= Columns; ++c)
        grid_.setColText(c, QString::fromLatin1(headings[c - 1]));
}

void BankLedgerSheet::styleRows(int first, int last)
{
    // A grid without rows gives the range 1 to 0, which has nothing to style.
    if (last < first)
        return;
    static const HAlign align[Columns] = {HAlign::Center, HAlign::Left, HAlign::Right,
                                          HAlign::Right, HAlign::Right, HAlign::Center};
    for (int c = 1; c <= Columns; ++c)
        grid_.setAlignment(CellRange{first, c, last, c}, align[c - 1], VAlign::Center, false);
}

// Flags and counts are reset first, so nothing of an earlier ledger carries over. The load then
// ends in one of four ways: no path for the account, a ledger that cannot be reached, a new ledger
// with an opening row, or the postings read, which may be fewer than the file should hold if
// reading gave an error.
void BankLedgerSheet::load()
{
    loadFailed_ = false;
    notRead_ = false;
    leftOut_.clear();
    changed_ = false;
    folded_ = false;
    loadedCount_ = 0;
    grid_.clearContents();
    setUpColumns();

    const int k = app_.hand.LastBank;
    account_ = k;
    QStringList names = app_.hand.BankNames;
    // The caption below takes three texts by index, so a shorter list is filled up with empty
    // ones.
    while (names.size() < 3)
        names << QString();
    const auto name = BankLedgerFileName(app_.settings.LimitBanks, app_.pf.number(), k);
    const auto full = BankLedgerPath(app_.settings, app_.pf, k);
    fileName_ = name.value_or(QString());
    path_ = full.value_or(QString());
    caption_ = QStringLiteral("Bank No ") + StrNumber(double(k)) + QStringLiteral("     Bank A/c ")
        + names[0].trimmed() + QStringLiteral("     ") + names[1].trimmed() + QStringLiteral("     ")
        + names[2].trimmed() + QString(27, QLatin1Char(' ')) + QStringLiteral("Filename:  ") + fileName_;
    // An account can have a file name and still no path: number 15 with 10 slots in force is
    // within the 200 allowed but not in the list. The name is then still shown in the caption.
    if (!full) {
        loadFailed_ = true;
        prompter().message(QStringLiteral("Bank account %1 is not in the bank accounts list").arg(k),
                               WindowTitle);
        return;
    }

    GridBuildReads reads;
    std::vector<BankTxRecord> postings;
    // After an error the whole postings that were read are still shown, but loadFailed_ keeps
    // save() from replacing the file with them.
    if (FileError e = ReadBankLedger(path_, postings)) {
        loadFailed_ = true;
        ShowFileError(prompter(), e);
    }
    // save() compares the file's size with this count to find postings added by others in the
    // meantime.
    loadedCount_ = qint64(postings.size());
    // Behind a link into a folder that is away the ledger is not known: no new one, no balance.
    notRead_ = postings.empty() && !loadFailed_ && IsLeftOut(path_);
    if (notRead_) {
        loadFailed_ = true;
        grid_.setMaxRow(1);
        grid_.setText(1, ColParticulars, DataNotReadText(QStringLiteral("Bank"), path_));
        grid_.setText(1, ColBalance, NotReadText);
        styleRows(1, 1);
    } else if (postings.empty() && !loadFailed_) {
        // A new ledger: the user types the opening amount into this row.
        const QDate today = app_.today();
        // loadedCount_ stays 0 here, since this row is on the grid alone until a save writes it.
        LedgerRow opening;
        opening.date = YmdFromDate(today);
        opening.particulars = QStringLiteral("OPENING BALANCE");
        grid_.setMaxRow(1);
        putRow(1, opening);
    } else {
        appendPostings(postings);
    }
    // Without this test recalcBalance() would write a balance of .00 over the text that says the
    // ledger was not read.
    if (!notRead_) {
        styleRows(1, grid_.maxRow());
        recalcBalance();
    }
    TellLeftOut(app_, WindowTitle, reads.finish(grid_, leftOut_));
    // The cursor starts on the last row, where the latest postings of the file are.
    if (grid_.maxRow() >= 1) {
        const int last = notRead_ ? 1 : grid_.maxRow();
        grid_.setActiveCell(last, ColDate);
        grid_.setSelection(last, ColDate, last, ColDate);
    }
}

// Asked first by the actions that change the ledger; true means the user has been told and the
// action must stop. It tests notRead_ and not loadFailed_, so a ledger read in part can still be
// edited on the grid, though not saved.
bool BankLedgerSheet::refusedNotRead() const
{
    if (!notRead_)
        return false;
    // The link is looked up afresh for the message. If it is no longer found to be away, the
    // message falls back to the file name, but the refusal stands, because notRead_ is reset by
    // load().
    const std::optional<files::LinkAway> away = files::linkAwayAtName(path_);
    const QString why = away ? CannotBeReadNow({*away}).text : fileName_ + QStringLiteral(" could not be read.");
    prompter().message(why + QStringLiteral(" Nothing in this ledger can be changed until it can be read."), WindowTitle,
                       MsgButtons::Ok, MsgIcon::Exclamation);
    return true;
}

// Adds rows after the last one, both for load() and for the postings save() finds added by another
// window. Styling and balances are left to the caller.
void BankLedgerSheet::appendPostings(const std::vector<BankTxRecord>& postings)
{
    const int first = grid_.maxRow() + 1;
    grid_.setMaxRow(first - 1 + int(postings.size()));
    int r = first;
    for (const BankTxRecord& p : postings) {
        LedgerRow x;
        x.date = p.TranDate.toString();
        x.particulars = p.Particulars.toString();
        x.debit = p.Debit;
        x.credit = p.Credit;
        // The row tag holds the status character's code plus 1, which leaves 0 free to mark a row
        // added here. A blank status, code 32, is tagged 33, and recordsToSave() takes the 1 off
        // again to write the same character back.
        x.origin = qint64(p.RecStatus.toString().at(0).unicode()) + 1;
        putRow(r++, x);
    }
}

// The reverse of putRow(). An empty amount cell reads as zero, and a date that is neither tagged
// nor readable leaves the row's date at its default.
LedgerRow BankLedgerSheet::row(int r) const
{
    LedgerRow x;
    const Sheet::Cell d = grid_.cell(r, ColDate);
    // The tag holds the date as stored and wins over the shown text, so a date is not put through
    // its short display form and back.
    if (!d.tag.isEmpty())
        x.date = d.tag;
    else if (auto ymd = TypedDateToYmd(d.text))
        x.date = *ymd;
    const Sheet::Cell p = grid_.cell(r, ColParticulars);
    // The shown text is trimmed, so the tag is used while the two differ in outer blanks alone:
    // particulars stored as "  Rent" and shown as "Rent" come back with their two blanks. Once the
    // words differ, the cell's text counts.
    x.particulars = p.tag.trimmed() == p.text.trimmed() && !p.tag.isEmpty() ? p.tag : p.text;
    x.debit = grid_.money(r, ColDebit).value_or(Money{});
    x.credit = grid_.money(r, ColCredit).value_or(Money{});
    x.origin = grid_.rowTag(r);
    return x;
}

// Each date and particulars cell gets the display form as text and the stored form as its tag, and
// row() needs both. The balance columns are not touched, so a caller that changes amounts or order
// must follow with recalcBalance().
void BankLedgerSheet::putRow(int r, const LedgerRow& x)
{
    grid_.setText(r, ColDate, dateDisplay(x.date));
    grid_.setTag(r, ColDate, x.date);
    grid_.setText(r, ColParticulars, x.particulars.trimmed());
    grid_.setTag(r, ColParticulars, x.particulars);
    const Money* amounts[2] = {&x.debit, &x.credit};
    // The credit column has to come straight after the debit column for this index to hold. Zero
    // amounts are cleared, so a row shows just the side it was posted to.
    for (int i = 0; i < 2; ++i) {
        const int c = ColDebit + i;
        if (amounts[i]->isZero())
            grid_.clearCell(r, c);
        else
            grid_.setMoney(r, c, *amounts[i], FormatBankAmount(*amounts[i]), BankAmountFormat);
    }
    grid_.setRowTag(r, x.origin);
}

// Sums the amounts from the first row through row `r` and does not rely on the Balance column. A
// row past the end gives the closing balance, and a row below 1 gives zero.
Money BankLedgerSheet::balanceAt(int r) const
{
    Money b;
    for (int i = 1; i <= std::min(r, grid_.maxRow()); ++i)
        if (!grid_.isNoteRow(i))
            b = NextBalance(b, grid_.money(i, ColDebit).value_or(Money{}),
                            grid_.money(i, ColCredit).value_or(Money{}));
    return b;
}

void BankLedgerSheet::showBalance(int r, Money balance)
{
    grid_.setMoney(r, ColBalance, balance, FormatBankAmount(balance), BankAmountFormat);
    grid_.setText(r, ColDrCr, BalanceMarker(balance));
    SheetFont f = grid_.defaultFont();
    // A zero balance takes the credit colour, although its marker is empty.
    f.colour = balance.raw() < 0 ? DebitColour : CreditColour;
    grid_.setFont(CellRange{r, ColBalance, r, ColDrCr}, f);
}

// A balance depends on all the postings above it, so the whole column is worked out from the top.
// A credit of 500 followed by debits of 120 and 400 shows 500.00 Cr, 380.00 Cr and -20.00 Dr. Note
// rows are passed over and the running balance carries on beneath them.
void BankLedgerSheet::recalcBalance()
{
    Money b;
    for (int r = 1; r <= grid_.maxRow(); ++r) {
        if (grid_.isNoteRow(r))
            continue;
        b = NextBalance(b, grid_.money(r, ColDebit).value_or(Money{}),
                        grid_.money(r, ColCredit).value_or(Money{}));
        showBalance(r, b);
    }
}

void BankLedgerSheet::sortByDate()
{
    if (refusedNotRead())
        return;
    changed_ = true;
    const int n = grid_.maxRow();
    if (n < 2)
        return;
    // All rows are copied out before the first is written back, because putRow() overwrites rows
    // that are still to be moved.
    std::vector<LedgerRow> rows;
    rows.reserve(size_t(n));
    for (int r = 1; r <= n; ++r)
        rows.push_back(row(r));
    // Stored dates are yyyymmdd, so text order is date order; a blank date sorts first.
    std::vector<QString> keys(rows.size());
    std::vector<int> order(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        keys[i] = rows[i].date.trimmed();
        order[i] = int(i);
    }
    // The sort must be stable: postings of the same date, and those without one, keep the order
    // they had among themselves.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
    for (int r = 1; r <= n; ++r)
        putRow(r, rows[size_t(order[size_t(r - 1)])]);
    // The closing balance is the same in any order, but the balances on the way to it are not.
    recalcBalance();
}

// Builds the records in grid order, leaving out note rows and untouched new rows. A blank row that
// came from the file has a tag other than 0 and is kept, so saving does not drop it.
std::vector<BankTxRecord> BankLedgerSheet::recordsToSave() const
{
    std::vector<BankTxRecord> out;
    out.reserve(size_t(grid_.maxRow()));
    for (int r = 1; r <= grid_.maxRow(); ++r) {
        if (grid_.isNoteRow(r))
            continue;
        const LedgerRow x = row(r);
        // A row added here that never got particulars or an amount is not a posting.
        if (x.origin == 0 && x.particulars.trimmed().isEmpty() && x.debit.isZero() && x.credit.isZero())
            continue;
        BankTxRecord rec;
        // Takes off the 1 that appendPostings() added: tag 33 becomes a blank again. A row added
        // here has tag 0 and gets a blank status.
        rec.RecStatus = x.origin ? QString(QChar(char16_t(x.origin - 1))) : QStringLiteral(" ");
        rec.TranDate = x.date;
        rec.Particulars = x.particulars;
        rec.Debit = x.debit;
        rec.Credit = x.credit;
        out.push_back(std::move(rec));
    }
    return out;
}

// Writes the grid's rows and whatever another window has appended since the load. A false return
// means the save was refused or failed; changed_ and folded_ then stay as they were, so the user
// can try again.
bool BankLedgerSheet::save()
{
    Prompter& prompter = this->prompter();
    if (refusedNotRead())
        return false;
    // Writing now would replace the file with just the part that could be read, and the rest would
    // be lost.
    if (loadFailed_) {
        prompter.message(QStringLiteral("This ledger could not be read in full, so it cannot be saved.")
                             + NL + QStringLiteral("Close it and check the file ") + fileName_,
                         WindowTitle);
        return false;
    }
    std::vector<BankTxRecord> records = recordsToSave();
    FileError e;
    bool together = false;  // the ledger put in place with the deposits files
    std::vector<BankTxRecord> appended;
    std::vector<files::LinkAway> tiesNotKept;
    {
        // The busy pointer lives in this block so that it is gone before any of the messages below
        // is shown.
        BusyPointer busy(app_.shell);
        // Postings another window appended since the load follow the grid's rows.
        if (files::size(path_) > loadedCount_ * BankTxRecord::Length) {
            // With 10 postings loaded the file held 640 bytes; if it now has 768, postings 11 and
            // 12 are new and go after the grid's rows. An error in this reading skips both ways of
            // writing below, so the file is not replaced without them.
            std::vector<BankTxRecord> now;
            e = ReadBankLedger(path_, now);
            if (!e && qint64(now.size()) > loadedCount_)
                appended.assign(now.begin() + loadedCount_, now.end());
            records.insert(records.end(), appended.begin(), appended.end());
        }
        // Postings cleared into a balance forward no longer tie the deposit entries an earlier
        // version posted: those entries keep the account, in one change with the ledger.
        if (!e && folded_ && app_.shell) {
            // The procedure takes its input from app_.hand.FoldedLedger and leaves its results
            // there. The slot is emptied beforehand so that no old result is taken for a new one,
            // and again once the results are out. The bytes handed over are the complete new
            // ledger, appended postings included.
            app_.hand.FoldedLedger = {};
            app_.hand.FoldedLedger.account = account_;
            app_.hand.FoldedLedger.path = path_;
            app_.hand.FoldedLedger.bytes = EncodeRecords(records);
            app_.shell->runProcedure(Win::KeepEarlierDepositTies);
            together = app_.hand.FoldedLedger.handled;
            e = app_.hand.FoldedLedger.error;
            tiesNotKept = std::move(app_.hand.FoldedLedger.tiesNotKept);
            app_.hand.FoldedLedger = {};
        }
        // When the procedure has handled the ledger, it must not be written a second time here.
        if (!e && !together)
            e = WriteBankLedger(path_, records);
    }
    if (e) {
        if (together)
            ShowNothingChanged(prompter, e);
        else
            ShowFileError(prompter, e);
        return false;
    }
    // The count takes in the appended postings, or the next save would find them in the file and
    // add them again.
    loadedCount_ = qint64(records.size());
    changed_ = false;
    folded_ = false;
    if (app_.shell)
        app_.shell->showSaved();
    // The ledger is saved by now, so this message is for information and save() still returns
    // true.
    if (!tiesNotKept.empty()) {
        // The ledger needs nothing of another, but the ties of its cleared postings could not be
        // told beyond doubt without it.
        ShowListMessage(prompter,
                        LeftOutRefusal(QStringLiteral("Bank account %1 is cleared to a balance forward, but ").arg(account_),
                                       tiesNotKept,
                                       QStringLiteral(" Without %1, the deposit entries of an earlier version that its "
                                                      "cleared postings were made by cannot be told beyond doubt, so none "
                                                      "is marked: the deposits are looked at again at a selection %2.")
                                           .arg(tiesNotKept.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"),
                                                OnceBack(tiesNotKept))),
                        WindowTitle, MsgButtons::Ok, MsgIcon::Exclamation);
    }
    if (!appended.empty()) {
        // The grid now shows what the file holds: its rows, then the postings kept.
        const int first = grid_.maxRow() + 1;
        // changed_ stays false, since the file already holds these postings.
        appendPostings(appended);
        styleRows(first, grid_.maxRow());
        recalcBalance();
        prompter.message(QStringLiteral("%1 posting(s) were added to this account by another window "
                                        "while its ledger was open.")
                                 .arg(appended.size())
                             + NL + QStringLiteral("They have been kept after your rows and are "
                                                   "shown at the end of the statement."),
                         WindowTitle);
    }
    return true;
}

// True lets the window close. Choosing to save closes it only if save() succeeds, so a refused or
// failed save keeps the rows on the screen.
bool BankLedgerSheet::queryClose()
{
    if (!changed_ || notRead_)
        return true;
    // Holding the window open would not help here, since save() refuses such a ledger; the user is
    // told and the changes go.
    if (loadFailed_) {
        prompter().message(QStringLiteral("This ledger could not be read in full, so your changes "
                                          "cannot be saved."),
                           WindowTitle);
        return true;
    }
    const QString q = QStringLiteral("Bank account has changed") + NL + QStringLiteral("Save Changes ?");
    switch (prompter().askSaveOnClose(q, WindowTitle)) {
    case SaveAnswer::Save: return save();
    case SaveAnswer::Keep: return false;
    case SaveAnswer::Discard: break;
    }
    return true;
}

bool BankLedgerSheet::startEdit(int row, int col) const
{
    Q_UNUSED(row);
    // A ledger not read takes no typing anywhere; why is told where the user asks to edit.
    return !notRead_ && col != ColBalance && col != ColDrCr;
}

// Gives the reason for a refusal by startEdit(). The unread ledger comes first, since there the
// column makes no difference; otherwise it is a column worked out from the amounts.
void BankLedgerSheet::refuseEdit()
{
    if (refusedNotRead())
        return;
    prompter().message(QStringLiteral("You cannot edit this column. Edit the Debit or Credit item"), EditTitle);
}

// Checks what was typed and keeps it in stored form in pending_, with its row and column, for
// editEnded() to use. When it returns false, pending_ is left as it was.
bool BankLedgerSheet::checkEdit(int row, int col, const QString& text)
{
    Pending p{row, col, text, {}};
    switch (col) {
    case ColDate: {
        const QString t = text.trimmed();
        // Emptying the cell is allowed and takes the date off the posting.
        if (t.isEmpty()) {
            p.text = BlankDate;
            break;
        }
        const auto ymd = TypedDateToYmd(t);
        if (!ymd) {
            prompter().message(QStringLiteral("Not a valid date"), EditTitle);
            return false;
        }
        p.text = *ymd;
        break;
    }
    case ColParticulars:
        p.text = text.left(ParticularsWidth);
        break;
    case ColDebit:
    case ColCredit:
        if (!readAmount(prompter(), text, p.amount))
            return false;
        break;
    default:
        return false;
    }
    pending_ = p;
    return true;
}

void BankLedgerSheet::editEnded(int row, int col)
{
    changed_ = true;
    Pending p;
    // The checked value counts for the cell it was checked for and no other, so a value left over
    // from elsewhere is not put here.
    if (pending_ && pending_->row == row && pending_->col == col) {
        p = *pending_;
    } else {
        // No check ran: take the cell's text as typed, as far as it reads.
        const QString t = grid_.textRC(row, col);
        p = {row, col, t, {}};
        if (col == ColDate)
            p.text = TypedDateToYmd(t).value_or(BlankDate);
        else if (col == ColDebit || col == ColCredit)
            p.amount = grid_.money(row, col).value_or(ValMoney(QString(t).remove(QLatin1Char(','))));
        else
            p.text = t.left(ParticularsWidth);
    }
    pending_.reset();
    // The row is read back whole and the edited field is then replaced from `p`. This is needed
    // above all for a date, because row() prefers the cell's tag to the text just typed. putRow()
    // then renews text and tag together and keeps the row's origin.
    LedgerRow x = this->row(row);
    switch (col) {
    case ColDate: x.date = p.text; break;
    case ColParticulars: x.particulars = p.text; break;
    case ColDebit: x.debit = p.amount; break;
    case ColCredit: x.credit = p.amount; break;
    default: return;
    }
    putRow(row, x);
    // Dates and particulars have no part in the balance.
    if (col == ColDebit || col == ColCredit)
        recalcBalance();
}

// Returns the number of the new last row, or 0 when refused.
int BankLedgerSheet::addRow()
{
    if (refusedNotRead())
        return 0;
    const int n = grid_.maxRow() + 1;
    grid_.setMaxRow(n);
    // Tag 0 marks the row as added here, which lets recordsToSave() leave it out if it never gets
    // particulars or an amount.
    grid_.setRowTag(n, 0);
    styleRows(n, n);
    SheetFont f = grid_.defaultFont();
    f.colour = CreditColour;
    grid_.setFont(CellRange{n, 1, n, Columns}, f);
    changed_ = true;
    grid_.setActiveCell(n, ColDate);
    grid_.setSelection(n, ColDate, n, ColDate);
    return n;
}

bool BankLedgerSheet::deleteRows(int first, int last)
{
    if (refusedNotRead())
        return false;
    // A `last` before `first` stands for the single row `first`.
    if (last < first)
        last = first;
    const QString question = last != first
        ? QStringLiteral("Delete items %1 to %2").arg(first).arg(last)
        : QStringLiteral("Delete row %1").arg(first);
    if (prompter().message(question, QStringLiteral("Delete Rows"), MsgButtons::OkCancel)
        != MsgAnswer::Ok) {
        grid_.setActiveCell(first, ColDate);
        grid_.setSelection(first, ColDate, first, ColDate);
        return false;
    }
    grid_.deleteRows(first, last - first + 1);
    // One row is kept to type in, even when all were deleted.
    if (grid_.maxRow() == 0) {
        grid_.setMaxRow(1);
        styleRows(1, 1);
    }
    changed_ = true;
    recalcBalance();
    // The cursor may have been on a row that is gone, so it is brought back to the last one left.
    if (grid_.activeRow() > grid_.maxRow()) {
        grid_.setActiveCell(grid_.maxRow(), std::max(1, grid_.activeCol()));
        grid_.setSelection(grid_.maxRow(), grid_.activeCol(), grid_.maxRow(), grid_.activeCol());
    }
    return true;
}

// Folds rows 1 to `r` into row `r`, which keeps its date and status, so the balances of the rows
// after it do not change. With a credit of 500 and debits of 120 and 400, choosing row 2 leaves a
// credit of 380 and choosing row 3 a debit of 20.
bool BankLedgerSheet::balanceForward(int r, int col)
{
    if (refusedNotRead())
        return false;
    if (r < 1 || r > grid_.maxRow()) {
        prompter().message(QStringLiteral("You must first click on the last row that you want cleared"),
                               QStringLiteral("Clear Items"));
        return false;
    }
    changed_ = true;
    // Tells save() that postings were cleared, so the deposit entries tied to them are seen to
    // with the ledger.
    folded_ = true;
    // The balance must be taken before row `r` is overwritten and the rows above it are deleted,
    // as it is summed from them.
    const Money b = balanceAt(r);
    LedgerRow x = row(r);
    x.particulars = WindowBalanceForwardParticulars;
    // A negative balance goes to the debit side with its sign turned, so that subtracting the
    // debit gives the same balance again.
    x.debit = b.raw() < 0 ? -b : Money{};
    x.credit = b.raw() < 0 ? Money{} : b;
    // putRow() clears zero amounts, so a nil credit has to be set after it.
    putRow(r, x);
    // A nil balance is carried as a credit too, shown ".00", never as an empty entry.
    if (b.isZero())
        grid_.setMoney(r, ColCredit, b, FormatBankAmount(b), BankAmountFormat);
    if (r > 1)
        grid_.deleteRows(1, r - 1);
    recalcBalance();
    const int c = std::max(1, col);
    grid_.setActiveCell(1, c);
    grid_.setSelection(1, c, 1, c);
    return true;
}

void BankLedgerSheet::howToClear()
{
    const QString text =
        QStringLiteral("You can clear items from the start of the statement to the position you select.") + NL
        + QStringLiteral("The row you select then becomes the Opening Balance entry") + NL + NL
        + QStringLiteral("Click an item on the row that you want to make as the Opening Balance Forward ") + NL
        + QStringLiteral("Select  - CLEAR ITEMS then TO BALANCE FORWARD") + NL
        + QStringLiteral("The balance at that point becoms the Opening Balance Forward entry and all "
                         "preceeding items are cleared");
    prompter().message(text, QStringLiteral("How to clear items and retain a balance"));
}

// Portfolio 3, account 12 gives "Bank3_12". With one list for all portfolios the name is "Bank12",
// as the portfolio does not matter there.
QString BankLedgerSheet::spreadsheetName() const
{
    const int k = app_.hand.LastBank;
    if (app_.settings.LimitBanks)
        return QStringLiteral("Bank%1").arg(k);
    return QStringLiteral("Bank%1_%2").arg(app_.pf.number()).arg(k);
}

} // namespace vemo
