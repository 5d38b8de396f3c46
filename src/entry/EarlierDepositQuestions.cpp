// The questions about deposit entries an earlier version posted: every entry the files cannot
// tell about in one window, and the withdrawal's question. They ask; the search finds and the
// turning applies.
#include "entry/EarlierDeposits.h"
#include "entry/EarlierDepositRules.h"
#include "core/App.h"
#include "core/Dates.h"
#include "core/FileHelpers.h"
#include "core/Format.h"
#include "core/ListMessage.h"
#include "core/ShellServices.h"
#include "portfolio/RecordFile.h"
#include <algorithm>
#include <map>

namespace vemo {

namespace {

using namespace earlier;

// The window's columns: the entry as shown, then its answers, then what they take out of a
// balance carried forward as interest a bank holds, worked out as they are typed.
enum Column { EntryCol, DateCol, AmountCol, LedgersCol, AccountCol, ThroughCol, HeldCol, InterestCol, Columns };
constexpr int Shown = AccountCol;

QString plain(Money m) { return FormatMoney(m, QStringLiteral("0.00")); }
Money magnitude(Money m) { return m < Money{} ? -m : m; }

QString whatOf(const DepRecord& r, bool depositMoved)
{
    QStringList words;
    for (const MovedPart& p : movedParts(r, depositMoved))
        words << p.what;
    return r.Code.trimmed() + QLatin1Char(' ') + words.join(QStringLiteral(" and "));
}

QString amountOf(const DepRecord& r, bool depositMoved)
{
    QStringList amounts;
    for (const MovedPart& p : movedParts(r, depositMoved))
        amounts << amountText(p.amount);
    return amounts.join(QStringLiteral(" and "));
}

// What an answer books through no bank account: of an entry answered as posted to an account,
// the part that came from no bank (below 0: went to none), as the record kept apart holds it;
// of a balance carried forward answered as posted to none, what the deposit holds beyond it
// (below 0: short of it). An entry of another kind answered as posted to none stays as it is.
// Of a balance carried forward answered as posted to an account, what the deposit holds beside
// what was placed is its own income (keptOf), not money through no bank.
Money noBankOf(const UndecidedDeposit& u, const DepositAnswer& a)
{
    const DepRecord& r = u.record;
    if (isCarried(r))
        return a.account == 0 ? a.held - r.DepAmount : Money{};
    if (a.account == 0)
        return {};
    return u.deposit ? r.DepAmount - a.placed : Money{};
}

// A balance carried forward answered as posted to an account is what was placed from it, what
// the deposit earned and kept less what it paid out through no bank, and what a bank holds of
// it (interest paid into a bank less costs paid from one), which the earlier rule counted in
// the deposit as well: the record carries all three, the deposit holds the first two.
// What the deposit holds beyond what was placed: interest it earned and kept (below 0: costs
// it paid, or money withdrawn to no bank account).
Money keptOf(const DepRecord& r, const DepositAnswer& a)
{
    if (!isCarried(r) || a.account == 0)
        return {};
    return a.held - a.placed;
}
// What the record carries beyond what the deposit holds: it leaves the deposit as interest a
// bank holds already; below 0, costs a bank paid already, which the record took out of the
// deposit as well. Both are what true answers book where interest was paid into a bank or
// costs paid from one, shown beside the answers as they are typed.
Money interestOutOf(const DepRecord& r, const DepositAnswer& a)
{
    if (!isCarried(r) || a.account == 0)
        return {};
    return r.DepAmount - a.held;
}

// The bound past which what a carried row's answers book beside what was placed (interest a
// bank holds, costs a bank paid, interest kept or costs paid in the deposit) is out of all
// proportion to it, as a slipped digit makes it: more than a quarter of the amount placed.
// Interest and costs of an ordinary deposit over its years stay well within it.
bool outOfProportion(Money amount, Money placed)
{
    const Money size = magnitude(amount);
    const Money quarter = Money::fromRaw(magnitude(placed).raw() / 4);
    return size > quarter;
}

QString interestOutText(Money out)
{
    return out > Money{}
        ? QStringLiteral("%1 left the deposit as interest a bank holds already").arg(amountText(out))
        : QStringLiteral("%1 came back into the deposit as costs a bank paid already").arg(amountText(-out));
}
QString keptText(Money kept)
{
    return kept > Money{}
        ? QStringLiteral("%1 kept in the deposit through no bank account, as interest it earned").arg(amountText(kept))
        : QStringLiteral("%1 paid out of the deposit through no bank account, as costs").arg(amountText(-kept));
}

// "1", "1 and 2", "1, 2 and 3": the first few, and how many more.
QString numbersText(const std::vector<int>& numbers)
{
    QStringList said;
    for (size_t k = 0; k < numbers.size() && k < size_t(ListNamesShown); ++k)
        said << QString::number(numbers[k]);
    if (numbers.size() > size_t(ListNamesShown))
        return said.join(QStringLiteral(", ")) + QStringLiteral(" and %1 more").arg(numbers.size() - ListNamesShown);
    if (said.size() < 2)
        return said.join(QString());
    const QString last = said.takeLast();
    return said.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

QString accountsText(const std::vector<int>& accounts)
{
    return (accounts.size() == 1 ? QStringLiteral("bank account ") : QStringLiteral("bank accounts "))
        + numbersText(accounts);
}

// The accounts of the Balance Forwards that may hold the row's posting by their dates, or
// (`mayHold` false) of those dated before it, which cannot.
std::vector<int> foldAccountsOf(const UndecidedDeposit& u, bool mayHold)
{
    std::vector<int> accounts;
    if (!u.folds) {
        if (u.foldAccount > 0 && mayHold)
            accounts.push_back(u.foldAccount);
        return accounts;
    }
    for (const FoldSeen& f : *u.folds)
        if (foldMayHold(u.record, f.date) == mayHold)
            accounts.push_back(f.account);
    return accounts;
}

// The accounts the row's ledgers name: of a part posted, of the one posting like it, and each
// Balance Forward that may hold it. Sorted, each once.
std::vector<int> namedAccounts(const UndecidedDeposit& u)
{
    std::vector<int> named = foldAccountsOf(u, true);
    if (u.tied != TiedPart::None)
        named.push_back(u.tiedTo);
    if (u.likeCount == 1)
        named.push_back(u.likeAccount);
    std::sort(named.begin(), named.end());
    named.erase(std::unique(named.begin(), named.end()), named.end());
    return named;
}

// True when the account answered is none the row's ledgers name, where they name any. Of an
// entry whose one part's posting was found, 0 says the other part was posted nowhere.
bool contradicted(const UndecidedDeposit& u, const std::vector<int>& named, int account)
{
    if (named.empty() || std::binary_search(named.begin(), named.end(), account))
        return false;
    return !(account == 0 && u.tied != TiedPart::None);
}

// What the ledgers hold that could be the entry's posting.
QString ledgersOf(const UndecidedDeposit& u)
{
    QStringList said;
    if (u.askedAgain)
        said << QStringLiteral("its type changed since its account was known");
    if (u.tied != TiedPart::None)
        said << QStringLiteral("its %1 posted to account %2; its %3 none")
                    .arg(u.tied == TiedPart::Interest ? QStringLiteral("interest") : QStringLiteral("costs"))
                    .arg(u.tiedTo)
                    .arg(u.tied == TiedPart::Interest ? QStringLiteral("costs") : QStringLiteral("interest"));
    if (u.shared)
        said << QStringLiteral("a posting another entry could have made as well");
    if (u.likeCount == 1)
        said << QStringLiteral("a posting of %1 in account %2").arg(amountText(u.likeAmount)).arg(u.likeAccount);
    else if (u.likeCount > 1)
        said << QStringLiteral("%1 postings like it").arg(u.likeCount);
    const std::vector<int> folds = foldAccountsOf(u, true), before = foldAccountsOf(u, false);
    if (folds.size() > 1)
        said << QStringLiteral("the Balance Forwards of accounts %1").arg(numbersText(folds));
    else if (folds.size() == 1)
        said << QStringLiteral("the Balance Forward of account %1").arg(folds[0]);
    else if (u.foldAccount < 0)
        said << QStringLiteral("Balance Forwards");
    // Dated before the entry, a Balance Forward holds its posting only where its ledger was not
    // in date order when folded: said as what it is, and naming no account.
    if (before.size() > 1)
        said << QStringLiteral("the Balance Forwards of accounts %1, dated before it").arg(numbersText(before));
    else if (before.size() == 1)
        said << QStringLiteral("the Balance Forward of account %1, dated before it").arg(before[0]);
    if (said.isEmpty())
        said << QStringLiteral("postings of its kind no entry ties");
    return said.join(QStringLiteral("; "));
}

// The answers proposed: the account of the one posting like it, where the ledgers name one;
// of a placement or withdrawal, the amount that posting moved where it is less than the
// entry's, else its own. A balance carried forward proposes no amount: it carries interest
// and costs as well as what was placed, and a guess would book them unseen.
QuestionTable::Row rowOf(const UndecidedDeposit& u)
{
    const DepRecord& r = u.record;
    QuestionTable::Row row;
    const bool oneLike = u.likeCount == 1 && !u.shared && u.tied == TiedPart::None;
    row.cells = QStringList{whatOf(r, u.deposit), DateYmdToDmy(r.TranDate.toString()), amountOf(r, u.deposit), ledgersOf(u),
                            oneLike ? QString::number(u.likeAccount) : QString(), QString(), QString(), QString()};
    row.answers = {true, u.deposit, isCarried(r)};
    if (!isCarried(r) && u.deposit) {
        const Money whole = magnitude(r.DepAmount);
        row.cells[ThroughCol] = plain(oneLike && u.likeAmount < whole ? u.likeAmount : whole);
    }
    return row;
}

std::optional<Money> readAmount(const QString& typed)
{
    QString t = typed.trimmed();
    t.remove(QLatin1Char(','));
    bool overflow = false;
    const Money m = ValMoney(t, &overflow);
    if (!IsNumericText(t) || overflow)
        return std::nullopt;
    return m;
}

// The answers as typed, checked by one rule. Refused: what no entry can have been (an account
// beyond the list, an amount below 0 or beyond the record and the other amount together). A
// possible slip, named before OK keeps it: money booked through no bank account, an account
// the row's ledgers contradict, an account with no ledger. Every other shape is true (of a
// balance carried forward, interest a bank holds and costs a bank paid), and what it books
// shows beside it as it is typed.
class Answers {
public:
    Answers(const App& app, const std::vector<UndecidedDeposit>& undecided) : app_(app), undecided_(undecided) {}

    // A refusal of the first row refused; else, where answers may be slips, one notice naming
    // them, the first few by their entries, the keyboard in the first and every one marked.
    std::optional<QuestionTable::Refusal> check(const QuestionTable& t, std::vector<DepositAnswer>* out) const
    {
        ledgers_.clear();
        std::optional<QuestionTable::Refusal> notice;
        int slips = 0;
        for (int i = 0; i < t.rows.size(); ++i) {
            DepositAnswer a;
            if (auto refused = read(i, t.rows[i].cells, a))
                return refused;
            if (const auto said = slip(i, a)) {
                if (!notice)
                    notice = QuestionTable::Refusal{i, said->second - Shown, {}, true, {}};
                notice->marked.append({i, said->second - Shown});
                // The window's line holds the first few; the rest are counted, so that it fits.
                if (++slips <= ListNamesShown) {
                    if (slips > 1)
                        notice->reason += QLatin1Char('\n');
                    notice->reason += entryLine(undecided_[size_t(i)].record, undecided_[size_t(i)].deposit) + QStringLiteral(": ") + said->first;
                }
            }
            if (out)
                out->push_back(a);
        }
        if (!notice)
            return notice;
        if (slips > ListNamesShown)
            notice->reason += QStringLiteral("\nand %1 more rows, marked, whose answers book money through no bank "
                                             "account, out of all proportion to what was placed, against their "
                                             "ledgers or to an account with no ledger")
                                  .arg(FormatNumber(slips - ListNamesShown, QStringLiteral("#,##0")));
        notice->reason += QStringLiteral("\nOK again keeps these answers as they are; correct any that is a slip.");
        return notice;
    }

    // What a row's answers as typed take out of a balance carried forward as interest a bank
    // holds; blank where nothing, or where they cannot be read.
    QString interestShown(const QStringList& cells, int i) const
    {
        DepositAnswer a;
        if (size_t(i) >= undecided_.size() || !isCarried(undecided_[size_t(i)].record) || read(i, cells, a))
            return {};
        const Money out = interestOutOf(undecided_[size_t(i)].record, a);
        return out.isZero() ? QString() : amountText(out);
    }

private:
    std::optional<QuestionTable::Refusal> refuse(int row, int column, const QString& why) const
    {
        return QuestionTable::Refusal{row, column - Shown,
                                      entryLine(undecided_[size_t(row)].record, undecided_[size_t(row)].deposit) + QStringLiteral(":\n") + why, false,
                                      {{row, column - Shown}}};
    }

    std::optional<QuestionTable::Refusal> read(int i, const QStringList& cells, DepositAnswer& a) const
    {
        const UndecidedDeposit& u = undecided_[size_t(i)];
        const DepRecord& r = u.record;
        const QString typed = cells.value(AccountCol).trimmed();
        const int accounts = BankSlots(app_.settings);
        bool ok = false;
        a.account = typed.toInt(&ok);
        if (typed.isEmpty())
            return refuse(i, AccountCol, QStringLiteral("Type the bank account an earlier version posted it to, or 0 if "
                                                        "it was not posted to a bank account."));
        if (!ok || a.account < 0 || a.account > accounts)
            return refuse(i, AccountCol, QStringLiteral("Type the number of a bank account, 1 to %1, or 0.").arg(accounts));
        if (a.account > 0 && !isAccount(a.account))
            return refuse(i, AccountCol, noSuchAccount(a.account));
        // An account whose ledger is gone (closed since) may have been posted to: taken, and
        // named before OK with what it books.
        if (!u.deposit)
            return std::nullopt;
        const auto through = readAmount(cells.value(ThroughCol));
        if (!isCarried(r)) {
            if (a.account == 0)
                return std::nullopt;
            const Money whole = magnitude(r.DepAmount);
            if (!through)
                return refuse(i, ThroughCol, QStringLiteral("Type an amount, such as %1.").arg(amountText(whole)));
            if (*through < Money{} || *through > whole)
                return refuse(i, ThroughCol,
                              QStringLiteral("%1 is beyond the entry's %2: only what it %3 can have gone through the bank.")
                                  .arg(amountText(*through), amountText(whole),
                                       isPlacement(r) ? QStringLiteral("placed") : QStringLiteral("withdrew")));
            a.placed = isPlacement(r) ? *through : -*through;
            return std::nullopt;
        }
        // A balance carried forward: the amounts take its sign; each is part of it, or of it
        // and the other together (the deposit holds more than it where costs were paid from a
        // bank; more was placed than it holds where some was withdrawn to no bank).
        const auto held = readAmount(cells.value(HeldCol));
        const Money whole = r.DepAmount;
        if (a.account > 0 && !through)
            return refuse(i, ThroughCol,
                          QStringLiteral("Type how much of the %1 it carries was placed from bank account %2, less what "
                                         "was withdrawn to it: interest it carries was paid into a bank, and is not "
                                         "part of it.")
                              .arg(amountText(whole))
                              .arg(a.account));
        if (!held)
            return refuse(i, HeldCol,
                          QStringLiteral("Type how much of the %1 it carries the deposit holds: interest paid into a bank "
                                         "is not part of it.")
                              .arg(amountText(whole)));
        const bool below = whole < Money{};
        const auto beyond = [&](Money m, Money other) {
            const Money x = below ? -m : m, o = below ? -other : other, w = below ? -whole : whole;
            return x < Money{} || x > w + (o > Money{} ? o : Money{});
        };
        const Money placed = a.account > 0 ? *through : Money{};
        if (a.account > 0 && beyond(placed, *held))
            return refuse(i, ThroughCol,
                          QStringLiteral("%1 placed is beyond the record: it carries %2, and the deposit holds %3.")
                              .arg(amountText(placed), amountText(whole), amountText(*held)));
        if (beyond(*held, placed))
            return refuse(i, HeldCol,
                          QStringLiteral("%1 held is beyond the record: it carries %2, and %3 was placed from the bank.")
                              .arg(amountText(*held), amountText(whole), amountText(placed)));
        a.placed = placed;
        a.held = *held;
        return std::nullopt;
    }

    // Answers that may be a slip, what they book and the column to look at: any part through no
    // bank account; an account the row's ledgers contradict; an account with no ledger. A slip
    // of a digit in one amount books money through no bank, whichever way it went. What true
    // answers book beside these (interest a bank holds, costs a bank paid) is no slip, and shows
    // in its column as typed.
    std::optional<std::pair<QString, int>> slip(int i, const DepositAnswer& a) const
    {
        const UndecidedDeposit& u = undecided_[size_t(i)];
        const DepRecord& r = u.record;
        const std::vector<int> named = namedAccounts(u);
        const bool against = contradicted(u, named, a.account);
        const bool noLedger = a.account > 0 && !hasLedger(a.account);
        const QString where = against ? QStringLiteral(", where its ledgers name %1").arg(accountsText(named)) : QString();
        const QString gone = QStringLiteral("bank account %1 has no ledger: nothing of its posting is turned, and the "
                                            "entry counts as posted to no bank account")
                                 .arg(a.account);
        QStringList said;
        if (!isCarried(r)) {
            Money noBank = noBankOf(u, a);
            if (a.account == 0 && against && u.deposit)
                noBank = r.DepAmount;  // the whole entry, where a ledger may hold its posting
            if (!noBank.isZero())
                said << noBankText(noBank);
            if (noLedger)
                said << gone;
            else if (a.account > 0 && against && u.deposit)
                said << QStringLiteral("turned, %1 comes %2 bank account %3")
                            .arg(amountText(magnitude(a.placed + a.placed)),
                                 isPlacement(r) ? QStringLiteral("out of") : QStringLiteral("into"))
                            .arg(a.account);
            if (said.isEmpty() && !against)
                return std::nullopt;
            const QString what = a.account == 0 ? QStringLiteral("posted to no bank account")
                : u.deposit ? QStringLiteral("%1 of it through bank account %2").arg(amountText(magnitude(a.placed))).arg(a.account)
                            : QStringLiteral("posted to bank account %1").arg(a.account);
            if (said.isEmpty()) {
                // A Deposit column its posting never moved is no money paid, through a bank or none.
                const bool neverPlaced = !u.deposit && movesDeposit(r);
                DepRecord paid = r;
                if (neverPlaced)
                    paid.DepAmount = Money{};
                if (!neverPlaced || !paid.IntReceived.isZero() || !paid.DepCosts.isZero() || !paid.GSTPaid.isZero())
                    said << (a.account == 0
                                 ? QStringLiteral("%1 kept in the deposit, as paid through no bank account").arg(movedText(paid))
                                 : QStringLiteral("%1 taken as paid through bank account %2").arg(movedText(paid)).arg(a.account));
                if (neverPlaced)
                    said << QStringLiteral("the %1 in its Deposit column never placed: counted neither in a bank nor in "
                                           "the deposit")
                                .arg(amountText(r.DepAmount));
            }
            return std::pair{what + where + QStringLiteral("; ") + said.join(QStringLiteral("; ")) + QLatin1Char('.'),
                             int(against || noLedger ? AccountCol : ThroughCol)};
        }
        // Beyond what the record carries is no slip in itself: the deposit holds more where
        // costs were paid from a bank, and more was placed where some was withdrawn to no bank.
        // What the answers book beside what was placed (interest a bank holds, costs a bank
        // paid, what the deposit kept or paid through no bank) is what true answers book, and a
        // slip only where it is out of all proportion to what was placed.
        const bool below = r.DepAmount < Money{};
        const auto size = [below](Money m) { return below ? -m : m; };
        const Money whole = size(r.DepAmount), placed = size(a.placed), held = size(a.held);
        const Money noBank = noBankOf(u, a);
        const Money out = size(interestOutOf(r, a)), kept = size(keptOf(r, a));
        const bool outSlip = a.account > 0 && !out.isZero() && outOfProportion(out, placed);
        const bool keptSlip = a.account > 0 && !kept.isZero() && outOfProportion(kept, placed);
        if (noBank.isZero() && !against && !noLedger && !outSlip && !keptSlip)
            return std::nullopt;
        if (!noBank.isZero())
            said << noBankText(noBank);
        if (outSlip || keptSlip) {
            QStringList parts;
            if (outSlip)
                parts << interestOutText(out);
            if (keptSlip)
                parts << keptText(kept);
            said << parts.join(QStringLiteral(", and "))
                    + (placed.isZero() ? QStringLiteral(", where nothing was placed from the bank")
                                       : QStringLiteral("%1 more than a quarter of the %2 placed")
                                             .arg(parts.size() > 1 ? QStringLiteral(": each") : QStringLiteral(","),
                                                  amountText(placed)));
        }
        if (noLedger)
            said << gone;
        else if (a.account > 0 && (placed > whole || against || outSlip || keptSlip))
            said << QStringLiteral("turned, %1 comes %2 bank account %3")
                        .arg(amountText(placed + placed), below ? QStringLiteral("into") : QStringLiteral("out of"))
                        .arg(a.account);
        QString what = amountText(held) + QStringLiteral(" held");
        what += a.account > 0 ? QStringLiteral(" and %1 through bank account %2").arg(amountText(placed)).arg(a.account)
                              : QStringLiteral(", through no bank account");
        what += where;
        if (said.isEmpty())
            said << QStringLiteral("nothing of it comes out of %1").arg(accountsText(named));
        // The answer furthest from what the record carries is the likelier slip.
        const auto off = [whole](Money m) { return m > whole ? m - whole : whole - m; };
        const int column = against || noLedger ? AccountCol
            : a.account > 0 && off(placed) >= off(held) ? ThroughCol
                                                         : HeldCol;
        return std::pair{what + QStringLiteral("; ") + said.join(QStringLiteral("; ")) + QLatin1Char('.'), column};
    }

    // True when a row of the bank accounts list holds `account`, or its ledger is there (an
    // account closed since keeps its row, or its ledger): one no row holds was never an
    // account the earlier version could post to.
    bool isAccount(int account) const
    {
        if (!list_) {
            list_.emplace();
            if (const auto path = BankListPath(app_.settings, app_.pf)) {
                std::vector<BankListRecord> rows;
                FileError e;
                if (files::fileToRead(*path, &e))
                    e = RecordFile<BankListRecord>(*path).readAll(rows);
                listRead_ = !e;
                for (size_t k = 0; k < rows.size(); ++k)
                    if (!rows[k].isEmptySlot())
                        list_->push_back(int(k) + 1);
            }
        }
        // A list that cannot be read tells nothing: every account in range is taken.
        return !listRead_ || std::find(list_->begin(), list_->end(), account) != list_->end() || hasLedger(account);
    }
    QString noSuchAccount(int account) const
    {
        std::vector<int> known = *list_;
        const int inUse = BankSlots(app_.settings);
        std::erase_if(known, [inUse](int k) { return k > inUse; });
        const QString which = known.empty()
            ? QStringLiteral("it holds none")
            : QStringLiteral("it holds %1").arg(accountsText(known));
        return QStringLiteral("There is no bank account %1: no row of the bank accounts list holds it (%2). Type the "
                              "bank account an earlier version posted it to, or 0 if it was not posted to a bank "
                              "account.")
            .arg(account)
            .arg(which);
    }

    // True when the ledger of `account` exists; each looked at once a check. One that cannot be
    // looked at (or a folder in its place) is no closed account: it is taken as there, and the
    // turning that reads it names it.
    bool hasLedger(int account) const
    {
        if (const auto known = ledgers_.find(account); known != ledgers_.end())
            return known->second;
        const auto ledger = BankLedgerPath(app_.settings, app_.pf, account);
        FileError looked;
        return ledgers_[account] = ledger && (files::fileToRead(*ledger, &looked) || looked);
    }

    const App& app_;
    const std::vector<UndecidedDeposit>& undecided_;
    mutable std::map<int, bool> ledgers_;
    mutable std::optional<std::vector<int>> list_;  // the accounts the bank accounts list holds, read once
    mutable bool listRead_ = false;
};

// What the window says of an interest entry's Deposit column its posting did not move, where
// a row has one: the upgrade reads it as never placed, whatever is answered.
QString neverPlacedNote(const std::vector<UndecidedDeposit>& undecided)
{
    for (const UndecidedDeposit& u : undecided)
        if (!u.deposit && movesDeposit(u.record) && !isCarried(u.record))
            return QStringLiteral("An amount an interest entry carries in its Deposit column, where no amount is asked "
                                  "for, was never placed: it counts neither in a bank nor in the deposit.\n\n");
    return {};
}

} // namespace

std::optional<std::vector<DepositAnswer>> AskDepositAnswers(App& app, const std::vector<UndecidedDeposit>& undecided,
                                                           const QString& lead, const QString& cancelNote,
                                                           QList<QStringList>* typed, int startRow)
{
    if (undecided.empty())
        return std::vector<DepositAnswer>{};
    QuestionTable t;
    t.text = lead
        + QStringLiteral("The files cannot tell whether an earlier version posted these deposit entries to a bank "
                         "account, nor to which: a posting may be folded into a Balance Forward, or the entry or its "
                         "posting changed since. Type for each the bank account it was posted to, or 0 if none; of a "
                         "placement or withdrawal, how much of it went through that account; of a B/Fwd balance, how "
                         "much of it was placed from that account, less what was withdrawn to it, and how much the "
                         "deposit holds (the rest is interest paid into a bank less costs paid from one, which the "
                         "last column shows as you type).\n\n")
        + neverPlacedNote(undecided)
        + QStringLiteral("OK shows what the answers do before anything is kept. ")
        + cancelNote;
    t.headings = QStringList{QStringLiteral("Entry"), QStringLiteral("Date"), QStringLiteral("Amount"),
                             QStringLiteral("In the ledgers"), QStringLiteral("Bank account"),
                             QStringLiteral("Through the bank"), QStringLiteral("Deposit holds"),
                             QStringLiteral("Interest a bank holds")};
    t.shown = Shown;
    t.liveColumns = 1;
    for (const UndecidedDeposit& u : undecided)
        t.rows.append(rowOf(u));
    // The answers as typed before, where the window comes back to them.
    if (typed && typed->size() == t.rows.size()) {
        for (int i = 0; i < t.rows.size(); ++i)
            for (int c = AccountCol; c < InterestCol; ++c)
                t.rows[i].cells[c] = (*typed)[i].value(c);
        t.typedBefore = true;
    }
    if (startRow >= 0 && startRow < t.rows.size())
        t.start = std::pair{startRow, 0};
    const Answers answers(app, undecided);
    t.check = [&answers](const QuestionTable& table) { return answers.check(table, nullptr); };
    t.live = [&answers](const QStringList& cells, int row, int) { return answers.interestShown(cells, row); };
    t.updateLive();
    if (!app.prompter->askTable(t, EarlierDepositsTitle))
        return std::nullopt;
    std::vector<DepositAnswer> out;
    if (const auto refused = answers.check(t, &out); refused && !refused->notice)
        return std::nullopt;  // the window takes only answers its check takes
    if (typed) {
        typed->clear();
        for (const QuestionTable::Row& row : t.rows)
            typed->append(row.cells);
    }
    return out;
}

std::vector<BookedApart> BookedThroughNoBank(const std::vector<UndecidedDeposit>& undecided,
                                             const std::vector<DepositAnswer>& answers)
{
    std::vector<BookedApart> apart;
    for (size_t i = 0; i < undecided.size() && i < answers.size(); ++i) {
        const DepRecord& r = undecided[i].record;
        const BookedApart b{r, undecided[i].deposit, i, noBankOf(undecided[i], answers[i]),
                            interestOutOf(r, answers[i]), keptOf(r, answers[i])};
        if (!b.noBank.isZero() || !b.interestOut.isZero() || !b.kept.isZero())
            apart.push_back(b);
    }
    // The largest first.
    const auto largest = [](const BookedApart& b) {
        return std::max({magnitude(b.noBank), magnitude(b.interestOut), magnitude(b.kept)});
    };
    std::stable_sort(apart.begin(), apart.end(),
                     [&](const BookedApart& x, const BookedApart& y) { return largest(x) > largest(y); });
    return apart;
}

QString BookedApartLine(const BookedApart& b)
{
    QStringList said;
    if (!b.noBank.isZero())
        said << noBankText(b.noBank);
    const bool below = b.record.DepAmount < Money{};
    if (!b.interestOut.isZero())
        said << interestOutText(below ? -b.interestOut : b.interestOut);
    if (!b.kept.isZero())
        said << keptText(below ? -b.kept : b.kept);
    return entryLine(b.record, b.deposit) + QStringLiteral(": as answered, ") + said.join(QStringLiteral("; "));
}

bool ConfirmEarlierWayWithdrawal(App& app, const QString& code, const std::vector<const EarlierDepositPosting*>& tied,
                                 const std::vector<BookedApart>* answered)
{
    if ((tied.empty() && !answered) || !app.prompter)
        return true;
    QStringList named;
    for (const EarlierDepositPosting* f : tied)
        named << foundLine(f->record, f->account);
    ListMessage m = tied.empty()
        ? ListMessage{QStringLiteral("The withdrawal from %1 is saved with the answers typed.").arg(code), {}}
        : MakeListMessage(QStringLiteral("The withdrawal from %1 takes what these entries put into the bank by an "
                                         "earlier version's rule back out of it, the way it went in:\n")
                              .arg(code),
                          named, QString(), ListLayout::Lines);
    if (answered && !answered->empty()) {
        QStringList booked;
        for (const BookedApart& b : *answered)
            booked << BookedApartLine(b);
        m = JoinListMessages(m, MakeListMessage(QStringLiteral("\n\nWhat the answers book that no ledger line shows, "
                                                               "the largest first:\n"),
                                                booked, QString(), ListLayout::Lines));
    }
    m.text += answered ? QStringLiteral("\n\nSave the withdrawal so, and keep the answers? The entries keep the bank "
                                        "account, and count as an earlier version counted them until they are "
                                        "turned. Cancel keeps nothing and leaves the withdrawal unsaved.")
                       : QStringLiteral("\n\nSave the withdrawal so? The entries keep the bank account, and count as "
                                        "an earlier version counted them until they are turned. Cancel leaves the "
                                        "withdrawal unsaved.");
    return ShowListMessage(*app.prompter, m, EarlierDepositsTitle, MsgButtons::OkCancel, MsgIcon::Question) == MsgAnswer::Ok;
}

} // namespace vemo
