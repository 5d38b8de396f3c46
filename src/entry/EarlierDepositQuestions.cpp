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
#include <algorithm>

namespace vemo {

namespace {

using namespace earlier;

// The window's columns: the entry as shown, then its answers.
enum Column { EntryCol, DateCol, AmountCol, LedgersCol, AccountCol, ThroughCol, HeldCol, Columns };
constexpr int Shown = AccountCol;

QString plain(Money m) { return FormatMoney(m, QStringLiteral("0.00")); }
Money magnitude(Money m) { return m < Money{} ? -m : m; }

QString whatOf(const DepRecord& r)
{
    QStringList words;
    for (const MovedPart& p : movedParts(r))
        words << p.what;
    return r.Code.trimmed() + QLatin1Char(' ') + words.join(QStringLiteral(" and "));
}

QString amountOf(const DepRecord& r)
{
    QStringList amounts;
    for (const MovedPart& p : movedParts(r))
        amounts << amountText(p.amount);
    return amounts.join(QStringLiteral(" and "));
}

// What an answer books through no bank account: of an entry answered as posted to an account,
// the part that came from no bank (below 0: went to none), as the record kept apart holds it.
Money noBankOf(const DepRecord& r, const DepositAnswer& a)
{
    if (a.account == 0)
        return {};
    if (isCarried(r))
        return a.held - a.placed;
    return movesDeposit(r) ? r.DepAmount - a.placed : Money{};
}

// Of a balance carried forward, what the deposit keeps below what the record carries, beyond
// the part gone to no bank: it leaves the deposit as interest a bank holds already. Right for
// the interest; a slip downwards in both answers otherwise.
Money interestOutOf(const DepRecord& r, const DepositAnswer& a)
{
    if (!isCarried(r))
        return {};
    const bool below = r.DepAmount < Money{};
    const auto size = [below](Money m) { return below ? -m : m; };
    const Money whole = size(r.DepAmount), placed = size(a.placed), held = size(a.held);
    const Money kept = a.account > 0 && !a.placed.isZero() ? std::max(held, placed) : held;
    return kept < whole ? whole - kept : Money{};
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
    if (u.foldAccount > 0)
        said << QStringLiteral("the Balance Forward of account %1").arg(u.foldAccount);
    else if (u.foldAccount < 0)
        said << QStringLiteral("Balance Forwards");
    if (said.isEmpty())
        said << QStringLiteral("postings of its kind no entry ties");
    return said.join(QStringLiteral("; "));
}

// The answers proposed: the account of the one posting like it, where the ledgers name one;
// of a placement or withdrawal, the amount that posting moved where it is less than the
// entry's; of a balance carried forward, its whole amount.
QuestionTable::Row rowOf(const UndecidedDeposit& u)
{
    const DepRecord& r = u.record;
    QuestionTable::Row row;
    const bool oneLike = u.likeCount == 1 && !u.shared && u.tied == TiedPart::None;
    row.cells = QStringList{whatOf(r), DateYmdToDmy(r.TranDate.toString()), amountOf(r), ledgersOf(u),
                            oneLike ? QString::number(u.likeAccount) : QString(), QString(), QString()};
    const bool moved = movesDeposit(r);
    row.answers = {true, moved, isCarried(r)};
    if (isCarried(r)) {
        row.cells[ThroughCol] = plain(r.DepAmount);
        row.cells[HeldCol] = plain(r.DepAmount);
    } else if (moved) {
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

// The answers as typed, checked: each row's account one that has a ledger (or 0), and its
// amounts ones its record can hold.
class Answers {
public:
    Answers(const App& app, const std::vector<UndecidedDeposit>& undecided) : app_(app), undecided_(undecided) {}

    // A refusal of the first row refused; else, where answers book money their records do not
    // account for, one notice naming each such row.
    std::optional<QuestionTable::Refusal> check(const QuestionTable& t, std::vector<DepositAnswer>* out) const
    {
        std::optional<QuestionTable::Refusal> notice;
        int booking = 0;
        for (int i = 0; i < t.rows.size(); ++i) {
            DepositAnswer a;
            if (auto refused = read(i, t.rows[i].cells, a))
                return refused;
            if (const auto said = booked(i, a)) {
                if (!notice)
                    notice = QuestionTable::Refusal{i, said->second - Shown, {}, true};
                // The window's line holds the first few; the rest are counted, so that it fits.
                if (++booking <= ListNamesShown) {
                    if (booking > 1)
                        notice->reason += QLatin1Char('\n');
                    notice->reason += entryLine(undecided_[size_t(i)].record) + QStringLiteral(": ") + said->first;
                }
            }
            if (out)
                out->push_back(a);
        }
        if (!notice)
            return notice;
        if (booking > ListNamesShown)
            notice->reason += QStringLiteral("\nand %1 more rows whose answers book money through no bank account or "
                                             "beyond their records")
                                  .arg(FormatNumber(booking - ListNamesShown, QStringLiteral("#,##0")));
        notice->reason += QStringLiteral("\nOK again keeps these answers as they are; correct any that is a slip.");
        return notice;
    }

private:
    std::optional<QuestionTable::Refusal> refuse(int row, int column, const QString& why) const
    {
        return QuestionTable::Refusal{row, column - Shown, entryLine(undecided_[size_t(row)].record) + QStringLiteral(":\n") + why};
    }

    std::optional<QuestionTable::Refusal> read(int i, const QStringList& cells, DepositAnswer& a) const
    {
        const DepRecord& r = undecided_[size_t(i)].record;
        const QString typed = cells.value(AccountCol).trimmed();
        const int accounts = BankSlots(app_.settings);
        bool ok = false;
        a.account = typed.toInt(&ok);
        if (typed.isEmpty())
            return refuse(i, AccountCol, QStringLiteral("Type the bank account an earlier version posted it to, or 0 if "
                                                        "it was not posted to a bank account."));
        if (!ok || a.account < 0 || a.account > accounts)
            return refuse(i, AccountCol, QStringLiteral("Type the number of a bank account, 1 to %1, or 0.").arg(accounts));
        if (a.account > 0) {
            const auto ledger = BankLedgerPath(app_.settings, app_.pf, a.account);
            if (!ledger || !files::exists(*ledger))
                return refuse(i, AccountCol,
                              QStringLiteral("Bank account %1 has no ledger, so nothing was posted to it.").arg(a.account));
        }
        if (!movesDeposit(r))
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
            return refuse(i, ThroughCol, QStringLiteral("Type an amount, such as %1.").arg(amountText(whole)));
        if (!held)
            return refuse(i, HeldCol, QStringLiteral("Type an amount, such as %1.").arg(amountText(whole)));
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

    // What the answers book that the record does not account for, and the column to look at:
    // any part through no bank account, and of a balance carried forward an amount beyond what
    // it carries (turned, twice what went through the bank comes out of it) or what leaves it
    // below that. Each slip of a digit shows so, whichever way it went.
    std::optional<std::pair<QString, int>> booked(int i, const DepositAnswer& a) const
    {
        const DepRecord& r = undecided_[size_t(i)].record;
        const Money noBank = noBankOf(r, a);
        QStringList said;
        if (!noBank.isZero())
            said << noBankText(noBank);
        if (!isCarried(r)) {
            if (said.isEmpty())
                return std::nullopt;
            return std::pair{QStringLiteral("%1 of it through bank account %2; ")
                                     .arg(amountText(magnitude(a.placed)))
                                     .arg(a.account)
                                 + said.join(QStringLiteral("; ")) + QLatin1Char('.'),
                             int(ThroughCol)};
        }
        const bool below = r.DepAmount < Money{};
        const auto size = [below](Money m) { return below ? -m : m; };
        const Money whole = size(r.DepAmount), placed = size(a.placed), held = size(a.held);
        const bool beyond = held > whole || placed > whole;
        if (a.account == 0 && held > whole)
            said << noBankText(a.held - r.DepAmount);
        if (a.account > 0 && placed > whole)
            said << QStringLiteral("turned, %1 comes %2 bank account %3")
                        .arg(amountText(placed + placed), below ? QStringLiteral("into") : QStringLiteral("out of"))
                        .arg(a.account);
        if (const Money out = interestOutOf(r, a); !out.isZero())
            said << QStringLiteral("%1 of the %2 the record carries leaves the deposit, taken as interest a bank holds already")
                        .arg(amountText(out), amountText(whole));
        if (said.isEmpty())
            return std::nullopt;
        QString what = amountText(held) + QStringLiteral(" held");
        if (a.account > 0)
            what += QStringLiteral(" and %1 through bank account %2").arg(amountText(placed)).arg(a.account);
        if (beyond)
            what += QStringLiteral(", beyond the %1 the record carries").arg(amountText(whole));
        // The answer furthest from what the record carries is the likelier slip.
        const auto off = [whole](Money m) { return m > whole ? m - whole : whole - m; };
        const int column = a.account > 0 && off(placed) >= off(held) ? ThroughCol : HeldCol;
        return std::pair{what + QStringLiteral("; ") + said.join(QStringLiteral("; ")) + QLatin1Char('.'), column};
    }

    const App& app_;
    const std::vector<UndecidedDeposit>& undecided_;
};

} // namespace

std::optional<std::vector<DepositAnswer>> AskDepositAnswers(App& app, const std::vector<UndecidedDeposit>& undecided,
                                                           const QString& lead, const QString& cancelNote)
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
                         "deposit holds (the rest is interest paid into a bank less costs paid from one).\n\n"
                         "OK keeps every answer. ")
        + cancelNote;
    t.headings = QStringList{QStringLiteral("Entry"), QStringLiteral("Date"), QStringLiteral("Amount"),
                             QStringLiteral("In the ledgers"), QStringLiteral("Bank account"),
                             QStringLiteral("Through the bank"), QStringLiteral("Deposit holds")};
    t.shown = Shown;
    for (const UndecidedDeposit& u : undecided)
        t.rows.append(rowOf(u));
    const Answers answers(app, undecided);
    t.check = [&answers](const QuestionTable& typed) { return answers.check(typed, nullptr); };
    if (!app.prompter->askTable(t, EarlierDepositsTitle))
        return std::nullopt;
    std::vector<DepositAnswer> out;
    if (const auto refused = answers.check(t, &out); refused && !refused->notice)
        return std::nullopt;  // the window takes only answers its check takes
    return out;
}

std::vector<BookedApart> BookedThroughNoBank(const std::vector<UndecidedDeposit>& undecided,
                                             const std::vector<DepositAnswer>& answers)
{
    std::vector<BookedApart> apart;
    for (size_t i = 0; i < undecided.size() && i < answers.size(); ++i)
        if (const Money m = noBankOf(undecided[i].record, answers[i]), out = interestOutOf(undecided[i].record, answers[i]);
            !m.isZero() || !out.isZero())
            apart.push_back({undecided[i].record, m, out});
    return apart;
}

AskOutcome AskAboutUndecidedDeposits(App& app, const std::vector<UndecidedDeposit>& undecided, const QString& lead,
                                     const QString& cancelNote, std::vector<BookedApart>* apart)
{
    if (undecided.empty())
        return AskOutcome::Answered;
    const auto answers = AskDepositAnswers(app, undecided, lead, cancelNote);
    if (!answers)
        return AskOutcome::Cancelled;
    BusyPointer busy(app.shell);
    if (FileError e = KeepDepositAnswers(app, undecided, *answers)) {
        ShowNothingChanged(*app.prompter, e);
        return AskOutcome::Failed;
    }
    if (apart)
        *apart = BookedThroughNoBank(undecided, *answers);
    return AskOutcome::Answered;
}

bool ConfirmEarlierWayWithdrawal(App& app, const QString& code, const std::vector<const EarlierDepositPosting*>& tied)
{
    if (tied.empty() || !app.prompter)
        return true;
    QStringList named;
    for (const EarlierDepositPosting* f : tied)
        named << foundLine(f->record, f->account);
    const ListMessage m = MakeListMessage(
        QStringLiteral("The withdrawal from %1 takes what these entries put into the bank by an earlier version's "
                       "rule back out of it, the way it went in:\n")
            .arg(code),
        named,
        QStringLiteral("\n\nSave the withdrawal so? The entries keep the bank account, and count as an earlier "
                       "version counted them until they are turned. Cancel leaves the withdrawal unsaved."),
        ListLayout::Lines);
    return ShowListMessage(*app.prompter, m, EarlierDepositsTitle, MsgButtons::OkCancel, MsgIcon::Question) == MsgAnswer::Ok;
}

} // namespace vemo
