// What is applied to deposit entries an earlier version posted: the answers kept in their
// records, the ties kept before To Balance Fwd folds their lines, and the turning. Each change
// is put in place whole, or not at all, and refused when a file no longer holds what was found.
#include "entry/EarlierDeposits.h"
#include "entry/EarlierDepositRules.h"
#include "portfolio/PortfolioFiles.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Sorts.h"
#include "core/App.h"
#include "core/CommitJournal.h"
#include "core/Cp1252.h"
#include "core/FileHelpers.h"
#include <QHashFunctions>
#include <limits>
#include <map>
#include <optional>
#include <tuple>

namespace vemo {

namespace {

using namespace earlier;

// Swaps the debit and the credit of the posting at `pos` in `bytes`.
void swapSides(QByteArray& bytes, qsizetype pos)
{
    constexpr int debitAt = reccodec::offsetOf(&BankTxRecord::Debit);
    constexpr int creditAt = reccodec::offsetOf(&BankTxRecord::Credit);
    static_assert(creditAt - debitAt == 8);
    const QByteArray debit = bytes.mid(pos + debitAt, 8);
    bytes.replace(pos + debitAt, 8, bytes.mid(pos + creditAt, 8));
    bytes.replace(pos + creditAt, 8, debit);
}

// `bytes` (a ledger's records as read) with the records `ledger` writes in their places and
// the postings it adds after them.
void writeTurning(const EarlierDepositChange::Ledger& ledger, QByteArray& bytes)
{
    bytes.reserve(bytes.size() + ledger.added.size());
    for (const auto& [no, record] : ledger.written)
        bytes.replace((no - 1) * BankTxRecord::Length, BankTxRecord::Length, record);
    bytes += ledger.added;
}

// An interest and costs record's parts: its interest (with any amount the record carries),
// or its costs with their GST; the other part left at 0.
DepRecord interestPart(DepRecord r)
{
    r.DepCosts = Money{};
    r.GSTPaid = Money{};
    return r;
}
DepRecord costsPart(DepRecord r)
{
    r.DepAmount = Money{};
    r.IntReceived = Money{};
    return r;
}

// What of an interest and costs record the earlier rule did not post, which a record turned
// leaves in the deposit, in a record of its own that says it was not posted: the GST beside
// costs of 0 or below (costs took their GST into their posting only when above 0, and costs
// of 0 made no posting). Taken out of `r`.
std::optional<DepRecord> takeUnpostedPart(DepRecord& r)
{
    if (!DepositIncomePosted(r) || r.GSTPaid.isZero() || r.DepCosts > Money{})
        return std::nullopt;
    DepRecord gst = costsPart(r);
    gst.DepCosts = Money{};
    SetDepositPosting(gst, DepositPosting::NotPosted);
    r.GSTPaid = Money{};
    return gst;
}

// The posting that turns an entry whose own line is not tied to it: twice its amount, on the
// side this version's rule posts it.
BankTxRecord turningPosting(const DepRecord& r, Money change)
{
    BankTxRecord p;
    p.RecStatus = QStringLiteral(" ");
    p.TranDate = r.TranDate;
    QByteArray text = cp1252::upperCopy(r.Code.trimmedBytes());
    text.append(isPlacement(r) ? " Deposit turned" : " Withdrawal turned");
    p.Particulars.setBytes(text);
    p.Debit = change < Money{} ? -change : Money{};
    p.Credit = change < Money{} ? Money{} : change;
    return p;
}

// A record answered as partly posted: the part through the bank stays in `r`, posted the
// earlier way to `account`; the rest, posted to no bank, is handed back.
DepRecord splitOff(DepRecord& r, Money posted, int account)
{
    DepRecord rest = r;
    rest.DepAmount = r.DepAmount - posted;
    rest.IntReceived = rest.DepCosts = rest.GSTPaid = Money{};  // counted once, in `r`
    SetDepositPosting(rest, DepositPosting::NotPosted);
    r.DepAmount = posted;
    MarkPostedEarlierWay(r, account, true);
    return rest;
}

// The records of the deposits file as stored, with `undecided`'s answers written in; a record
// partly posted leaves a second record, added at the end (unless `keepRest` is false: the
// records stand where they stood, the part through the bank in each).
FileError answered(QByteArray& bytes, const QString& path, const std::vector<UndecidedDeposit>& undecided,
                   const std::vector<DepositAnswer>& answers, bool keepRest)
{
    std::vector<DepRecord> added;
    for (size_t i = 0; i < undecided.size() && i < answers.size(); ++i) {
        const UndecidedDeposit& u = undecided[i];
        const DepositAnswer& a = answers[i];
        if (!holds(bytes, u.recordNo, u.record))
            return changedSince(path);
        DepRecord r = u.record;
        // Whether its Deposit column went through the bank, as the search read it, stays with
        // the record whatever mark the answer gives it.
        SetDepositAmountPosted(r, u.deposit);
        if (isCarried(r)) {
            // What was placed from the account stays in this record, posted the earlier way;
            // what else the deposit holds goes into one not posted; interest the bank holds
            // leaves the deposit.
            if (a.account > 0 && !a.placed.isZero()) {
                r.DepAmount = a.held;
                if (a.held != a.placed)
                    added.push_back(splitOff(r, a.placed, a.account));
                else
                    MarkPostedEarlierWay(r, a.account, true);
            } else {
                r.DepAmount = a.held;
                SetDepositPosting(r, DepositPosting::NotPosted);
            }
        } else if (u.deposit && a.account > 0) {
            if (a.placed.isZero())
                SetDepositPosting(r, DepositPosting::NotPosted);
            else if (a.placed != r.DepAmount)
                added.push_back(splitOff(r, a.placed, a.account));
            else
                MarkPostedEarlierWay(r, a.account, true);
        } else if (u.tied != TiedPart::None && a.account == 0) {
            // The part whose posting was found stays posted the earlier way to its account;
            // the other was not posted and stays in the deposit.
            const bool interest = u.tied == TiedPart::Interest;
            DepRecord rest = interest ? costsPart(r) : interestPart(r);
            r = interest ? interestPart(r) : costsPart(r);
            SetDepositPosting(r, DepositPosting::EarlierWay, u.tiedTo);
            SetDepositPosting(rest, DepositPosting::NotPosted);
            added.push_back(rest);
        } else if (a.account > 0) {
            MarkPostedEarlierWay(r, a.account, u.deposit);
        } else {
            SetDepositPosting(r, DepositPosting::NotPosted);
        }
        reccodec::encodeTo(r, bytes.data() + (u.recordNo - 1) * DepRecord::Length);
    }
    if (keepRest && !added.empty()) {
        bytes += EncodeRecords(added);
        SortRecordBytes(SortKind::Deposits, bytes);
    }
    return {};
}

} // namespace

FileError AnswerDeposits(const App& app, const std::vector<UndecidedDeposit>& undecided,
                         const std::vector<DepositAnswer>& answers, AnsweredDeposits& out, bool keepRest)
{
    return AnswerDepositFile(depositsPath(app), undecided, answers, out, keepRest);
}

FileError AnswerDepositFile(const QString& path, const std::vector<UndecidedDeposit>& undecided,
                            const std::vector<DepositAnswer>& answers, AnsweredDeposits& out, bool keepRest)
{
    const RawRecordFile deposits(path, DepRecord::Length);
    out.path = deposits.resolvedPath();
    if (FileError e = deposits.readAllRaw(out.asRead))
        return e;
    out.answered = out.asRead;
    return answered(out.answered, out.path, undecided, answers, keepRest);
}

FileError PutAnswered(QByteArray& bytes, const QString& path, const AnsweredDeposits& a)
{
    if (bytes != a.asRead)
        return changedSince(path);
    bytes = a.answered;
    return {};
}

FileError KeepDepositAnswers(const App& app, const std::vector<UndecidedDeposit>& undecided,
                             const std::vector<DepositAnswer>& answers)
{
    if (undecided.empty())
        return {};
    AnsweredDeposits a;
    if (FileError e = AnswerDeposits(app, undecided, answers, a))
        return e;
    files::StagedFiles staged(app.settings.DataPath);
    staged.describe(QStringLiteral("how an earlier version posted deposit entries kept"));
    if (FileError e = staged.stage(a.path, a.answered))
        return e;
    return staged.commit();
}

void MarkPostedEarlierWay(DepRecord& r, int account, bool deposit)
{
    SetDepositPosting(r, DepositPosting::EarlierWay, account);
    SetDepositAmountPosted(r, deposit);
}

namespace {

// What tells a ledger's content as read from any other, for the check that it is unchanged
// when the change is put in place: a 64-bit hash, with the length beside it, holds a fixed
// amount however long the ledger, where a copy would hold every ledger of the change at once.
std::size_t contentHash(QByteArrayView bytes) { return qHash(bytes, std::size_t(0x9e3779b97f4a7c15ULL)); }

// A ledger's balance as the bank window sums it, of its records `asRead`, and of them with
// those of `written` in their places and `added` after them.
std::pair<Money, Money> balancesOf(QByteArrayView asRead, const std::map<qint64, QByteArray>& written, QByteArrayView added)
{
    constexpr int debitAt = reccodec::offsetOf(&BankTxRecord::Debit);
    constexpr int creditAt = reccodec::offsetOf(&BankTxRecord::Credit);
    const auto money = [](const char* at) { return Money::fromRaw(std::int64_t(reccodec::loadLE<std::uint64_t>(at))); };
    const auto next = [&](Money b, const char* record) { return NextBalance(b, money(record + debitAt), money(record + creditAt)); };
    Money now, after;
    auto w = written.begin();
    for (qsizetype at = 0, no = 1; at + BankTxRecord::Length <= asRead.size(); at += BankTxRecord::Length, ++no) {
        now = next(now, asRead.data() + at);
        const bool changed = w != written.end() && w->first == no;
        after = next(after, changed ? w->second.constData() : asRead.data() + at);
        if (changed)
            ++w;
    }
    for (qsizetype at = 0; at + BankTxRecord::Length <= added.size(); at += BankTxRecord::Length)
        after = next(after, added.data() + at);
    return {now, after};
}

// Each ledger the postings of `found` change, with what turning them writes over it and adds:
// lines tied change sides, a Balance Forward changes by twice what it may hold of the earlier
// way, postings are added. Refused when a ledger no longer holds what was found. With
// `stageNow`, each ledger's content to be is staged there as it is made, and nothing is kept in
// `out`.
FileError turnedLedgers(const std::vector<EarlierDepositPosting>& found, std::vector<EarlierDepositChange::Ledger>& out,
                        files::StagedFiles* stageNow = nullptr)
{
    struct LedgerChange {
        int account = 0;
        std::vector<const EarlierDepositPosting*> swaps;
        std::map<qint64, std::pair<BankTxRecord, Money>> folds;
        std::vector<BankTxRecord> added;
    };
    std::map<QString, LedgerChange> byLedger;
    for (const EarlierDepositPosting& f : found) {
        // Interest and costs went into the bank, and out, the way they go now; a ledger gone
        // took what the posting put there with it, and nothing is posted.
        if (!f.deposit || f.postsNothing())
            continue;
        LedgerChange& change = byLedger[f.ledger];
        change.account = f.account;
        if (f.lineNo > 0) {
            change.swaps.push_back(&f);
            continue;
        }
        const Money amount = RoundTo3(f.record.DepAmount);
        const auto twice = amount.plus(amount);
        if (!twice)
            return {FileErr::Overflow, QStringLiteral("Overflow"), f.ledger};
        if (f.foldNo > 0) {
            auto& [fold, by] = change.folds[f.foldNo];
            fold = f.fold;
            by -= *twice;
        } else {
            change.added.push_back(turningPosting(f.record, -*twice));
        }
    }
    for (const auto& [path, change] : byLedger) {
        // A ledger that went since the search is not made again: the change is refused.
        const RawRecordFile ledger(path, BankTxRecord::Length);
        if (FileError looked; !files::fileToRead(path, &looked))
            return looked ? looked : changedSince(path);
        EarlierDepositChange::Ledger file;
        file.account = change.account;
        file.path = ledger.resolvedPath();
        QByteArray asRead;
        if (FileError e = ledger.readAllRaw(asRead, stageNow ? qsizetype(change.added.size()) : 0))
            return e;
        // Record `no` as the changes before have left it.
        const auto current = [&](qint64 no) {
            const auto w = file.written.find(no);
            return w != file.written.end()
                ? QByteArrayView(w->second)
                : QByteArrayView(asRead).sliced((no - 1) * BankTxRecord::Length, BankTxRecord::Length);
        };
        const auto holdsNow = [&](qint64 no, const BankTxRecord& expected) {
            return no >= 1 && no * BankTxRecord::Length <= asRead.size() && current(no) == QByteArrayView(expected.encode());
        };
        for (const EarlierDepositPosting* f : change.swaps) {
            if (!holdsNow(f->lineNo, f->line))
                return changedSince(file.path);
            QByteArray line = current(f->lineNo).toByteArray();
            swapSides(line, 0);
            file.written[f->lineNo] = std::move(line);
        }
        for (const auto& [no, fold] : change.folds) {
            if (!holdsNow(no, fold.first))
                return changedSince(file.path);
            BankTxRecord head = fold.first;
            const auto net = (head.Credit - head.Debit).plus(fold.second);
            if (!net)
                return {FileErr::Overflow, QStringLiteral("Overflow"), file.path};
            head.Debit = *net < Money{} ? -*net : Money{};
            head.Credit = *net < Money{} ? Money{} : *net;
            file.written[no] = head.encode();
        }
        file.added = EncodeRecords(change.added);
        if (stageNow) {
            writeTurning(file, asRead);
            if (FileError e = stageNow->stage(file.path, asRead))
                return e;
            continue;
        }
        file.size = asRead.size();
        file.content = contentHash(asRead);
        file.changes = !file.added.isEmpty();
        for (const auto& [no, record] : file.written)
            file.changes = file.changes
                || QByteArrayView(asRead).sliced((no - 1) * BankTxRecord::Length, BankTxRecord::Length) != QByteArrayView(record);
        std::tie(file.balanceNow, file.balanceAfter) = balancesOf(asRead, file.written, file.added);
        out.push_back(std::move(file));
    }
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.account < b.account; });
    return {};
}

// The records of `bytes` (the deposits file `path`) with every one of `found` turned: each says
// it is posted this version's way, or, where its bank's ledger is gone or holds nothing of it,
// to no bank account.
FileError turnedDeposits(QByteArray& bytes, const QString& path, const std::vector<EarlierDepositPosting>& found)
{
    std::vector<DepRecord> unposted;
    for (const EarlierDepositPosting& f : found) {
        if (!holds(bytes, f.recordNo, f.record))
            return changedSince(path);
        DepRecord r = f.record;
        // Turned, it says what its posting moved, whatever its type: a Deposit column never
        // placed counts neither in a bank nor in the deposit.
        SetDepositAmountPosted(r, f.deposit);
        if (f.postsNothing()) {
            // Its bank's ledger is gone, or holds nothing of it: nothing is posted, and the
            // deposit keeps what it holds; interest and costs that went through that bank stay
            // out of it.
            MarkPostedToGoneBank(r);
        } else {
            if (auto rest = takeUnpostedPart(r))
                unposted.push_back(*rest);
            SetDepositPosting(r, DepositPosting::ThisWay, f.account);
        }
        reccodec::encodeTo(r, bytes.data() + (f.recordNo - 1) * DepRecord::Length);
    }
    if (!unposted.empty()) {
        bytes += EncodeRecords(unposted);
        SortRecordBytes(SortKind::Deposits, bytes);
    }
    return {};
}

// What the deposits hold by the records of `bytes`, as every report counts it.
Money heldBy(const QByteArray& bytes)
{
    Money sum;
    for (qsizetype at = 0; at + DepRecord::Length <= bytes.size(); at += DepRecord::Length) {
        const DepRecord r = DepRecord::decode(QByteArrayView(bytes).sliced(at, DepRecord::Length));
        if (!isMarkedDeleted(r.RecStatus))
            sum = sum.plus(DepositHeldChange(r)).value_or(sum);
    }
    return sum;
}

} // namespace

FileError TurnedLedgerFiles(const std::vector<EarlierDepositPosting>& found, std::vector<EarlierDepositChange::Ledger>& out)
{
    return turnedLedgers(found, out);
}

FileError EarlierDepositChange::Ledger::contentToBe(QByteArray& out) const
{
    out.clear();
    if (FileError e = RawRecordFile(path, BankTxRecord::Length).readAllRaw(out, added.size() / BankTxRecord::Length))
        return e;
    if (out.size() != size || contentHash(out) != content)
        return changedSince(path);
    writeTurning(*this, out);
    return {};
}

QStringList BankFigureLines(const std::vector<EarlierDepositChange::Ledger>& ledgers)
{
    QStringList out;
    for (const EarlierDepositChange::Ledger& f : ledgers)
        out << QStringLiteral("Bank account %1: %2 now, %3 after")
                   .arg(f.account)
                   .arg(amountText(f.balanceNow), amountText(f.balanceAfter));
    return out;
}

namespace {

// The change that turns `found`, or, where `undecided` were asked about, the entries found again
// once `answers` are written in. The entries it turns are kept in `out.found`, unless
// `keepFound` is false and nothing was asked: then `found` is only read.
FileError planChange(const App& app, const std::vector<UndecidedDeposit>& undecided,
                     const std::vector<EarlierDepositPosting>& found, const std::vector<DepositAnswer>& answers,
                     EarlierDepositChange& out, bool keepFound)
{
    out = {};
    const QString path = depositsPath(app);
    const RawRecordFile deposits(path, DepRecord::Length);
    out.deposits.path = files::exists(path) ? deposits.resolvedPath() : path;
    if (FileError e = deposits.readAllRaw(out.deposits.asRead))
        return e;
    QByteArray bytes = out.deposits.asRead;
    const std::vector<EarlierDepositPosting>* turned = &found;
    if (!undecided.empty()) {
        // The answers written into the records as read, and the entries found again in them: an
        // entry answered takes a line of the account answered first.
        if (FileError e = answered(bytes, out.deposits.path, undecided, answers, true))
            return e;
        EarlierDepositSearch again = FindEarlierDepositPostings(app, {}, &bytes);
        if (again.error)
            return again.error;
        out.found = std::move(again.found);
        turned = &out.found;
        out.apart = BookedThroughNoBank(undecided, answers);
    } else if (keepFound) {
        out.found = found;
        turned = &out.found;
    }
    if (FileError e = turnedDeposits(bytes, out.deposits.path, *turned))
        return e;
    out.deposits.after = std::move(bytes);
    if (FileError e = turnedLedgers(*turned, out.ledgers))
        return e;
    out.heldNow = heldBy(out.deposits.asRead);
    out.heldAfter = heldBy(out.deposits.after);
    return {};
}

} // namespace

FileError PlanEarlierDepositChange(const App& app, const EarlierDepositSearch& search,
                                   const std::vector<DepositAnswer>& answers, EarlierDepositChange& out)
{
    return planChange(app, search.undecided, search.found, answers, out, true);
}

FileError StageEarlierDepositChange(const EarlierDepositChange& change, files::StagedFiles& staged)
{
    // Each file as it was read when the change was shown, or the change is refused.
    const EarlierDepositChange::File& d = change.deposits;
    if (d.after != d.asRead) {
        QByteArray now;
        if (FileError e = RawRecordFile(d.path, DepRecord::Length).readAllRaw(now))
            return e;
        if (now != d.asRead)
            return changedSince(d.path);
        if (FileError e = staged.stage(d.path, d.after))
            return e;
    }
    for (const EarlierDepositChange::Ledger& f : change.ledgers) {
        if (!f.changes)
            continue;
        QByteArray bytes;
        if (FileError e = f.contentToBe(bytes))
            return e;
        if (FileError e = staged.stage(f.path, bytes))
            return e;
    }
    return {};
}

FileError PutEarlierDepositChange(const App& app, const EarlierDepositChange& change)
{
    files::StagedFiles staged(app.settings.DataPath);
    staged.describe(QStringLiteral("the deposit postings of an earlier version turned"));
    if (FileError e = StageEarlierDepositChange(change, staged))
        return e;
    return staged.commit();
}

FileError StageTurnedPostings(const std::vector<EarlierDepositPosting>& found, files::StagedFiles& staged)
{
    std::vector<EarlierDepositChange::Ledger> none;
    return turnedLedgers(found, none, &staged);
}

FileError TurnEarlierDepositPostings(const App& app, const std::vector<EarlierDepositPosting>& found)
{
    if (found.empty())
        return {};
    EarlierDepositChange change;
    if (FileError e = planChange(app, {}, found, {}, change, false))
        return e;
    return PutEarlierDepositChange(app, change);
}

std::optional<EarlierWayEdit> SplitEarlierWayEdit(const DepRecord& asRead, const DepRecord& edited)
{
    const DepositPosted was = DepositPostingOf(asRead);
    if (was.how != DepositPosting::EarlierWay)
        return std::nullopt;
    EarlierWayEdit out;
    out.posted = edited;
    if (DepositType(asRead) != DepositType(edited)) {
        // What the posting moved no longer says what the record is: the user is asked again,
        // and until then its columns count as typed.
        SetDepositAskAgain(out.posted);
        SetDepositAmountAsTyped(out.posted);
        out.line = entryLine(asRead, !DepositAmountNeverPlaced(asRead)) + QStringLiteral(": its type changed, so the account it was posted to is asked "
                                                      "again when the portfolio is next selected");
        return out;
    }
    Money* const to[] = {&out.posted.DepAmount, &out.posted.IntReceived, &out.posted.DepCosts, &out.posted.GSTPaid};
    const Money from[] = {asRead.DepAmount, asRead.IntReceived, asRead.DepCosts, asRead.GSTPaid};
    // A Deposit column the posting never moved was never placed: what is typed there now is
    // placed through no bank account, whole; typed away, it is gone from the record.
    const bool neverPlaced = DepositAmountNeverPlaced(asRead);
    const Money counted[] = {DepositPlaced(asRead), asRead.IntReceived, asRead.DepCosts, asRead.GSTPaid};
    DepRecord rest = edited;
    Money* const apart[] = {&rest.DepAmount, &rest.IntReceived, &rest.DepCosts, &rest.GSTPaid};
    bool changed = false;
    for (size_t k = 0; k < 4; ++k) {
        changed = changed || *to[k] != from[k];
        const auto difference = (*to[k]).plus(-counted[k]);
        out.fits = out.fits && difference.has_value() && counted[k] != Money::fromRaw(std::numeric_limits<std::int64_t>::min());
        *apart[k] = difference.value_or(Money{});
        *to[k] = from[k];
    }
    if (!changed)
        return std::nullopt;
    if (neverPlaced && edited.DepAmount.isZero()) {
        out.posted.DepAmount = Money{};
        SetDepositAmountAsTyped(out.posted);
    }
    SetDepositPosting(rest, DepositPosting::NotPosted);
    SetDepositAmountAsTyped(rest);  // typed since, through no bank account
    const bool restHolds = !rest.DepAmount.isZero() || !rest.IntReceived.isZero() || !rest.DepCosts.isZero()
        || !rest.GSTPaid.isZero();
    if (!restHolds)
        return out;  // a never placed amount typed away: nothing else changed, nothing to tell
    QString posted = movedText(out.posted) + QStringLiteral(" as posted to bank account %1").arg(was.account);
    if (DepositAmountNeverPlaced(out.posted)) {
        DepRecord paid = out.posted;
        paid.DepAmount = Money{};
        const bool income = !paid.IntReceived.isZero() || !paid.DepCosts.isZero() || !paid.GSTPaid.isZero();
        posted = (income ? movedText(paid) + QStringLiteral(" as posted to bank account %1")
                         : QStringLiteral("nothing as posted to bank account %1"))
                     .arg(was.account)
            + QStringLiteral(" (the %1 in its Deposit column never placed)").arg(amountText(out.posted.DepAmount));
    }
    out.line = QStringLiteral("%1: %2, and %3 through no bank account").arg(entryLine(edited), posted, movedText(rest));
    out.rest = rest;
    return out;
}

std::optional<RetypedPosting> KeepPostingOfRetyped(const DepRecord& asRead, const DepRecord& edited)
{
    if (DepositType(asRead) == DepositType(edited))
        return std::nullopt;
    const DepositPosted was = DepositPostingOf(asRead);
    RetypedPosting out{edited, {}};
    if (was.how == DepositPosting::Unknown && !was.askAgain) {
        SetDepositAskAgain(out.record);
        out.line = entryLine(asRead) + QStringLiteral(": its type changed, so the bank account an earlier version "
                                                      "posted it to is asked when the portfolio is next selected");
        return out;
    }
    if (was.how == DepositPosting::ThisWay && DepositIncomePosted(asRead) != DepositIncomePosted(edited)) {
        SetDepositIncomePosted(out.record, DepositIncomePosted(asRead));
        return out;
    }
    return std::nullopt;
}

FileError KeepEarlierWayAccounts(QByteArray& bytes, const QString& path,
                                 const std::vector<const EarlierDepositPosting*>& found)
{
    for (const EarlierDepositPosting* f : found) {
        if (!holds(bytes, f->recordNo, f->record))
            return changedSince(path);
        DepRecord r = f->record;
        MarkPostedEarlierWay(r, f->account, f->deposit);
        reccodec::encodeTo(r, bytes.data() + (f->recordNo - 1) * DepRecord::Length);
    }
    return {};
}

FileError KeepEarlierDepositTies(const App& app, int account, const QString& ledgerPath, const QByteArray& ledgerBytes,
                                 std::vector<files::LinkAway>* notKept)
{
    // The portfolios whose entries the ledger holds: the current one, or every one where one
    // list serves them all.
    std::vector<int> portfolios;
    if (app.settings.LimitBanks) {
        for (const int n : PortfoliosWithFile(app.settings.DataPath, QStringLiteral("DEP"), 99))
            portfolios.push_back(n);
    } else if (app.pf.isSelected()) {
        portfolios.push_back(app.pf.number());
    }
    const EarlierDepositSearch search = FindInPortfolios(app, portfolios);
    if (search.error && (search.leftOut.empty() || ledgerPath.isEmpty() || !notKept))
        return search.error;
    if (notKept)
        *notKept = search.leftOut;
    std::map<int, std::vector<const EarlierDepositPosting*>> byPortfolio;
    for (const EarlierDepositPosting* f : TiedBySearchAlone(search.found))
        if (f->account == account && f->lineNo > 0)
            byPortfolio[f->portfolio].push_back(f);
    if (byPortfolio.empty() && ledgerPath.isEmpty())
        return {};
    files::StagedFiles staged(app.settings.DataPath);
    staged.describe(ledgerPath.isEmpty()
                        ? QStringLiteral("the bank account of deposit entries an earlier version posted kept")
                        : QStringLiteral("bank account %1 cleared to a balance forward, the deposit entries its "
                                         "postings tie keeping the account").arg(account));
    if (!ledgerPath.isEmpty())
        if (FileError e = staged.stage(ledgerPath, ledgerBytes))
            return e;
    for (const auto& [n, found] : byPortfolio) {
        const RawRecordFile deposits(dataFile(app.settings.DataPath, portfolioFileName(n, QStringLiteral("DEP"))),
                                     DepRecord::Length);
        QByteArray bytes;
        if (FileError e = deposits.readAllRaw(bytes))
            return e;
        if (FileError e = KeepEarlierWayAccounts(bytes, deposits.resolvedPath(), found))
            return e;
        if (FileError e = staged.stage(deposits.resolvedPath(), bytes))
            return e;
    }
    return staged.commit();
}

} // namespace vemo
