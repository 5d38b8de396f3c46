#include "ledgers/Ledgers.h"
#include "entry/EarlierDeposits.h"
#include "core/FileHelpers.h"
#include "core/Format.h"
#include "core/ListMessage.h"
#include "core/ShellServices.h"
#include "portfolio/RecordFile.h"
#include <QDir>
#include <QHash>

namespace vemo {

// ---- deposits

LedgerField DepositLedger::fieldOf(int col) const
{
    switch (col) {
    case DepCol::Code: return LedgerField::Code;
    case DepCol::Date: return LedgerField::Date;
    case DepCol::Type: return LedgerField::Type;
    case DepCol::Details: return LedgerField::Details;
    case DepCol::Deposit:
    case DepCol::Interest:
    case DepCol::Expenses:
    case DepCol::Gst: return LedgerField::Amount;
    case DepCol::Rate: return LedgerField::Rate;
    case DepCol::Period: return LedgerField::Period;
    default: return LedgerField::None;  // the item and the derived total income
    }
}

void DepositLedger::build()
{
    DepositSheetOptions o;
    o.mode = mode();
    o.period = period();
    o.skipDeleted = skipDeleted();
    o.look = &look();
    o.names = &names();
    o.source = source();
    LoadDepositSheet(grid_, entries_, o);
}

namespace {
Money* depAmount(DepRecord& r, int col)
{
    switch (col) {
    case DepCol::Deposit: return &r.DepAmount;
    case DepCol::Interest: return &r.IntReceived;
    case DepCol::Expenses: return &r.DepCosts;
    case DepCol::Gst: return &r.GSTPaid;
    default: return nullptr;
    }
}

Money* proAmount(ProRecord& r, int col)
{
    switch (col) {
    case ProCol::Purchase: return &r.PurchasePrice;
    case ProCol::Sale: return &r.SalePrice;
    case ProCol::Loan: return &r.LoanAmount;
    case ProCol::Expenses: return &r.Expense;
    case ProCol::Gst: return &r.GSTPaid;
    case ProCol::Income: return &r.RentReceived;
    default: return nullptr;
    }
}

// The text fields shared by both record types (columns 2 to 5 of both grids).
template <class R>
bool setTextField(R& r, int col, const LedgerValue& v)
{
    switch (col) {
    case 2: r.Code = v.text; return true;
    case 3: r.TranDate = v.text; return true;
    case 4: r.TranType = v.text.left(1); return true;
    case 5: r.Details = v.text; return true;
    default: return false;
    }
}

template <class R>
bool showTextField(Sheet& s, int row, int col, const R& r)
{
    switch (col) {
    case 2: s.setText(row, col, r.Code.trimmed()); return true;
    case 3: PutLedgerDate(s, row, col, r.TranDate.toString()); return true;
    case 4: s.setText(row, col, r.TranType.trimmed()); return true;
    case 5: s.setText(row, col, r.Details.trimmed()); return true;
    default: return false;
    }
}
} // namespace

void DepositLedger::setField(qsizetype index, int col, const LedgerValue& v)
{
    DepRecord& r = entries_[size_t(index)].rec;
    if (setTextField(r, col, v))
        return;
    // The report shows a Deposit column never placed as nothing: nothing typed back there is
    // no edit of what the record holds.
    if (col == DepCol::Deposit && mode() == LedgerMode::Report && v.amount == DepositPlaced(r))
        return;
    if (Money* m = depAmount(r, col))
        *m = v.amount;
    else if (col == DepCol::Rate)
        r.IntRate = v.rate;
    else if (col == DepCol::Period)
        r.PeriodMths = v.whole;
}

void DepositLedger::showField(int row, int col, qsizetype index, const LedgerValue& typed)
{
    DepRecord& r = entries_[size_t(index)].rec;
    if (showTextField(grid_, row, col, r))
        return;
    if (typed.empty) {
        grid_.clearCell(row, col);
        return;
    }
    if (Money* m = depAmount(r, col)) {
        const Money shown = col == DepCol::Deposit && mode() == LedgerMode::Report ? DepositPlaced(r) : *m;
        showAmount(row, col, shown, FormatMoney(shown, LedgerAmountFormat), LedgerAmountFormat);
    } else if (col == DepCol::Rate) {
        const QString f = QStringLiteral("#########.###");
        grid_.putNumber(row, col, double(r.IntRate), f);
    } else if (col == DepCol::Period) {
        const QString f = QStringLiteral("#########");
        grid_.putNumber(row, col, r.PeriodMths, f);
    }
}

FileError DepositLedger::readEntries(const QString& path)
{
    const FileError e = LedgerBook::readEntries(path);
    read_ = entries_;
    filed_.clear();
    for (const auto& entry : entries_)
        filed_.push_back(entry.rec);
    return e;
}

void DepositLedger::keepEntries(const std::vector<qsizetype>& order, bool renumber)
{
    std::vector<LedgerEntry<DepRecord>> kept;
    kept.reserve(order.size());
    for (const qsizetype i : order)
        kept.push_back(read_[size_t(i)]);
    read_ = std::move(kept);
    LedgerBook::keepEntries(order, renumber);
}

namespace {
// An entry's code or date edited, its money not: the line it made still holds what it moved.
bool onlyNameOrDateChanged(const DepRecord& a, const DepRecord& b)
{
    const bool money = DepositType(a) != DepositType(b) || a.DepAmount != b.DepAmount
        || a.IntReceived != b.IntReceived || a.DepCosts != b.DepCosts || a.GSTPaid != b.GSTPaid;
    return !money && (a.Code != b.Code || a.TranDate != b.TranDate);
}


// A record an earlier version may have posted and no one has turned, whose posting moved money
// in or out of the deposit.
bool mayHoldEarlierPosting(const DepRecord& r)
{
    const DepositPosting how = DepositPostingOf(r).how;
    return !isMarkedDeleted(r.RecStatus) && !r.DepAmount.isZero()
        && (how == DepositPosting::Unknown || how == DepositPosting::EarlierWay);
}

const QString DeletedLead = QStringLiteral(
    "These deposit entries were posted to a bank account the way an earlier version posted them, and are not "
    "turned yet. Saving the deletion turns their postings with it, so that each bank stands as it does for an "
    "entry of this version deleted: money placed gone out of it, a withdrawal come into it:\n");
} // namespace

std::optional<Ledger::DeleteWarning> DepositLedger::deleteWarning(const std::vector<qsizetype>& entries)
{
    std::vector<qint64> numbers;
    for (const qsizetype i : entries) {
        const LedgerEntry<DepRecord>& e = read_[size_t(i)];
        if (e.number >= 1 && e.number <= qint64(filed_.size()) && mayHoldEarlierPosting(filed_[size_t(e.number - 1)]))
            numbers.push_back(e.number);
    }
    if (numbers.empty())
        return std::nullopt;
    BusyPointer busy(app_.shell);
    const DeletedDepositsSeen seen = SeeDeletedDeposits(app_, app_.pf.number(), &numbers);
    if (seen.error || (seen.found.empty() && seen.undecided.empty()))
        return std::nullopt;  // a file that cannot be read is told by the save, which then saves nothing
    QStringList lines = EarlierDepositLines(seen.found);
    for (const QString& line : UndecidedDepositLines(seen.undecided))
        lines << line + QStringLiteral(": the bank account it was posted to is asked when the change is saved");
    return DeleteWarning{DeletedLead, lines,
                         QStringLiteral("\n\nAn entry typed again in its place is posted again. Cancel keeps the rows.")};
}

FileError DepositLedger::unchangedSinceRead(const QString& path) const
{
    const RawRecordFile file(path, DepRecord::Length);
    QByteArray held;
    if (FileError e = file.readAllRaw(held))
        return e;
    QByteArray asRead;
    asRead.reserve(qsizetype(filed_.size()) * DepRecord::Length);
    for (const DepRecord& r : filed_)
        asRead += r.encode();
    if (held != asRead)
        return {FileErr::BadFileFormat,
                QStringLiteral("%1 has changed since it was read").arg(QDir::toNativeSeparators(file.resolvedPath())),
                file.resolvedPath()};
    return {};
}

std::vector<qint64> DepositLedger::deletedEarlier(const std::vector<qsizetype>& order) const
{
    std::vector<bool> kept(filed_.size() + 1, false);
    for (const qsizetype i : order)
        if (const qint64 n = read_[size_t(i)].number; n >= 1 && n <= qint64(filed_.size()))
            kept[size_t(n)] = true;
    std::vector<qint64> deleted;
    for (qint64 n = 1; n <= qint64(filed_.size()); ++n)
        if (!kept[size_t(n)] && mayHoldEarlierPosting(filed_[size_t(n - 1)]))
            deleted.push_back(n);
    return deleted;
}

bool DepositLedger::beforeSave(const std::vector<qsizetype>& order)
{
    splits_.clear();
    turned_.clear();
    asksLater_ = false;
    if (gridFile() != liveFile() || read_.size() != entries_.size())
        return true;
    // Only the rows the save writes: a row deleted is no edit, and none of its money is kept.
    std::vector<size_t> edited;
    QStringList told;
    bool fits = true;
    for (const qsizetype k : order) {
        const size_t i = size_t(k);
        if (DepositPostingOf(read_[i].rec).how == DepositPosting::Unknown
            && onlyNameOrDateChanged(read_[i].rec, entries_[i].rec))
            edited.push_back(i);
        if (const auto split = SplitEarlierWayEdit(read_[i].rec, entries_[i].rec)) {
            splits_[qsizetype(i)] = {split->posted, split->rest};
            if (!split->line.isEmpty())
                told << split->line;
            fits = fits && split->fits;
            asksLater_ = asksLater_ || DepositPostingOf(split->posted).askAgain;
            continue;
        }
        if (const auto retyped = KeepPostingOfRetyped(read_[i].rec, entries_[i].rec)) {
            entries_[i].rec = retyped->record;
            if (!retyped->line.isEmpty()) {
                told << retyped->line;
                asksLater_ = true;
            }
        }
        // The window posts nothing: an amount typed into the Deposit column is money the deposit
        // holds, whatever was known of how the amount before it went. A type changed alone moves
        // nothing, and keeps it.
        if (read_[i].rec.DepAmount != entries_[i].rec.DepAmount)
            SetDepositAmountAsTyped(entries_[i].rec);
    }
    if (!fits) {
        splits_.clear();
        prompter().message(QStringLiteral("An amount changed is too large to keep apart from what its bank posting "
                                          "moved. Nothing has been saved."),
                           saveTitle(), MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    const std::vector<qint64> deleted = deletedEarlier(order);
    if (!deleted.empty()) {
        BusyPointer busy(app_.shell);
        // The deleted rows are named by their numbers in the file as read: a file changed since
        // would turn another entry's posting, or none.
        if (FileError e = unchangedSinceRead(dataFile(app_.settings.DataPath, liveFile()))) {
            splits_.clear();
            ShowNothingChanged(prompter(), e);
            return false;
        }
        DeletedDeposits d = TurningOfDeletedDeposits(
            app_, app_.pf.number(), &deleted,
            QStringLiteral("These deposit entries are deleted. Their postings are turned with the save, once the "
                           "bank account an earlier version posted each to is known.\n\n"),
            QStringLiteral("Cancel leaves the changes unsaved, in the window."));
        if (d.error) {
            // What the posting of a deleted entry moved cannot be told: it would outlive its row.
            splits_.clear();
            ShowNothingChanged(prompter(), d.error);
            return false;
        }
        if (d.cancelled) {
            splits_.clear();
            return false;
        }
        turned_ = std::move(d.found);
    }
    if (!told.isEmpty() || !turned_.empty()) {
        // The difference is money no bank posting moved, and a deleted entry's posting turned
        // moves a bank: the user sees both before they are kept.
        const QString ask = QStringLiteral("\n\nSave them so? Cancel leaves the changes unsaved, in the window.");
        const auto split = [&](const QString& after) {
            return MakeListMessage(
                QStringLiteral("These deposit entries were posted to a bank account the way an earlier version posted "
                               "them, and are not turned yet. What each posting moved stays in its entry, to be turned "
                               "with it; what is changed is saved as an entry of its own:\n"),
                told, after, ListLayout::Lines);
        };
        // What the turning does to each bank, before the entries it turns.
        std::vector<EarlierDepositChange::Ledger> ledgers;
        const QStringList banks = TurnedLedgerFiles(turned_, ledgers) ? QStringList() : BankFigureLines(ledgers);
        const auto gone = [&] {
            const QString figures = banks.isEmpty() ? QString() : banks.join(QLatin1Char('\n')) + QStringLiteral("\n\n");
            return MakeListMessage(figures + DeletedLead, EarlierDepositLines(turned_), ask, ListLayout::Lines);
        };
        const ListMessage m = turned_.empty() ? split(ask)
            : told.isEmpty()                  ? gone()
                                              : JoinListMessages(split(QStringLiteral("\n\n")), gone());
        if (ShowListMessage(prompter(), m, saveTitle(), MsgButtons::OkCancel, MsgIcon::Question) != MsgAnswer::Ok) {
            splits_.clear();
            turned_.clear();
            return false;
        }
    }
    if (edited.empty())
        return true;
    BusyPointer busy(app_.shell);
    const EarlierDepositSearch search = FindEarlierDepositPostings(app_);
    if (search.error) {
        // A ledger that cannot be read (behind a link into a folder that is away, or a read
        // that fails part-way) may hold the posting the edited entry made: nothing is saved
        // without it, and the edits stay in the window.
        ShowNothingChanged(prompter(), search.error);
        return false;
    }
    QHash<qint64, const EarlierDepositPosting*> byNumber;
    for (const EarlierDepositPosting& f : search.found)
        byNumber.insert(f.recordNo, &f);
    // An entry whose money is edited keeps saying nothing: what went through the bank is then
    // the user's to say, and the question names both amounts.
    for (const size_t i : edited) {
        const EarlierDepositPosting* f = byNumber.value(read_[i].number);
        if (f && f->lineNo > 0 && f->record.encode() == read_[i].rec.encode())
            MarkPostedEarlierWay(entries_[i].rec, f->account, f->deposit);
    }
    return true;
}

std::vector<LedgerEntry<DepRecord>> DepositLedger::written(const std::vector<qsizetype>& order) const
{
    std::vector<LedgerEntry<DepRecord>> out;
    out.reserve(order.size() + splits_.size());
    for (const qsizetype i : order) {
        out.push_back(entries_[size_t(i)]);
        const auto split = splits_.find(i);
        if (split == splits_.end())
            continue;
        out.back().rec = split->second.posted;
        if (split->second.rest)
            out.push_back({*split->second.rest, 0});
    }
    for (size_t n = 0; n < out.size(); ++n)
        out[n].number = qint64(n) + 1;
    return out;
}

FileError DepositLedger::writeEntries(const QString& path, const std::vector<qsizetype>& order) const
{
    if (splits_.empty() && turned_.empty())
        return LedgerBook::writeEntries(path, order);
    const std::vector<LedgerEntry<DepRecord>> records = written(order);
    if (turned_.empty())
        return RecordFile<DepRecord>(path).rewriteBlocks(qint64(records.size()), [&](char* bytes, qint64 first, qsizetype n) {
            for (qsizetype i = 0; i < n; ++i)
                reccodec::encodeTo(records[size_t(first - 1 + i)].rec, bytes + i * DepRecord::Length);
        });
    // The records kept and the ledgers whose postings of deleted entries are turned: put in
    // place together, or none of them; refused when the file no longer holds what was read
    // (changed while the questions were open).
    const RawRecordFile file(path, DepRecord::Length);
    if (FileError e = unchangedSinceRead(path))
        return e;
    std::vector<DepRecord> kept;
    kept.reserve(records.size());
    for (const auto& r : records)
        kept.push_back(r.rec);
    files::StagedFiles staged(app_.settings.DataPath);
    staged.describe(QStringLiteral("deposit entries deleted, the postings an earlier version made of them turned"));
    if (FileError e = staged.stage(file.resolvedPath(), EncodeRecords(kept)))
        return e;
    if (FileError e = StageTurnedPostings(turned_, staged))
        return e;
    return staged.commit();
}

bool DepositLedger::afterSave(const std::vector<qsizetype>& order)
{
    // What is read next is what the file now holds, so that a later save compares with it.
    const bool rebuilt = !splits_.empty();
    if (rebuilt) {
        entries_ = written(order);
        splits_.clear();
    } else {
        for (size_t n = 0; n < order.size(); ++n)
            entries_[size_t(order[n])].number = qint64(n) + 1;
    }
    read_ = entries_;
    filed_.clear();
    if (rebuilt)
        for (const auto& entry : entries_)
            filed_.push_back(entry.rec);
    else
        for (const qsizetype i : order)
            filed_.push_back(entries_[size_t(i)].rec);
    turned_.clear();
    // A question promised for the next selection comes even where this run has asked already.
    if (asksLater_)
        AskAgainAtNextSelection(app_);
    asksLater_ = false;
    return rebuilt;
}

// ---- property

LedgerField PropertyLedger::fieldOf(int col) const
{
    switch (col) {
    case ProCol::Code: return LedgerField::Code;
    case ProCol::Date: return LedgerField::Date;
    case ProCol::Type: return LedgerField::Type;
    case ProCol::Details: return LedgerField::Details;
    case ProCol::Purchase:
    case ProCol::Sale:
    case ProCol::Loan:
    case ProCol::Expenses:
    case ProCol::Gst:
    case ProCol::Income: return LedgerField::Amount;
    default: return LedgerField::None;  // the item and the derived net income
    }
}

void PropertyLedger::build()
{
    PropertySheetOptions o;
    o.mode = mode();
    o.period = period();
    o.skipDeleted = skipDeleted();
    o.look = &look();
    o.names = &names();
    o.source = source();
    LoadPropGrid(grid_, entries_, o);
}

void PropertyLedger::setField(qsizetype index, int col, const LedgerValue& v)
{
    ProRecord& r = entries_[size_t(index)].rec;
    if (setTextField(r, col, v))
        return;
    if (Money* m = proAmount(r, col))
        *m = v.amount;
}

void PropertyLedger::showField(int row, int col, qsizetype index, const LedgerValue& typed)
{
    ProRecord& r = entries_[size_t(index)].rec;
    if (showTextField(grid_, row, col, r))
        return;
    if (typed.empty) {
        grid_.clearCell(row, col);
        return;
    }
    if (Money* m = proAmount(r, col)) {
        // The sale keeps the text typed; the other amounts show in the amount format.
        const QString text = col == ProCol::Sale ? typed.text.trimmed() : FormatMoney(*m, LedgerAmountFormat);
        showAmount(row, col, *m, text, LedgerAmountFormat);
    }
}

} // namespace vemo
