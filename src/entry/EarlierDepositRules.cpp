/*
 * Holds the shared rules by which deposit records become bank postings, and the wording that names
 * those records in messages. A record is first classed by its type, its details and the sign of
 * its Deposit column. From that come the postings of either rule, which the search turns into keys
 * and matches against ledger lines by kind, date, code and exact sides. The functions keep no
 * state, so a change to a side, a sign or the rounding here changes which ledger lines are found.
 */
#include "entry/EarlierDepositRules.h"
#include "entry/BankPostings.h"
#include "portfolio/PortfolioFiles.h"
#include "core/App.h"
#include "core/Dates.h"
#include "core/FileHelpers.h"
#include "core/Format.h"
#include <QDir>
#include <QStringList>

namespace vemo::earlier {

// Any char that is no other kind, 0 included, gets the costs words.
QByteArrayView wordsOf(char kind)
{
    switch (kind) {
    case Placed: return DepositPlacedWords;
    case Drawn: return DepositDrawnWords;
    case Interest: return DepositInterestWords;
    default: return DepositCostsWords;
    }
}

Head headOf(QByteArrayView particulars)
{
    const qsizetype blank = particulars.indexOf(' ');
    // Rejects both a missing blank (-1) and a leading one (0), as either leaves no code.
    if (blank <= 0)
        return {};
    // The slice keeps the blank, so the words must match from the blank on. With "TD1" before it,
    // blank is 3 and so is the code length.
    const QByteArrayView rest = particulars.sliced(blank);
    for (const char kind : {Placed, Drawn, Interest, Costs})
        if (rest.startsWith(wordsOf(kind)))
            return {kind, int(blank)};
    return {};
}

bool isType(const DepRecord& r, char type) { return DepositType(r) == type; }

bool isCarried(const DepRecord& r) { return isType(r, 'C') && r.Details.trimmedBytes() == QByteArrayView("B/Fwd"); }

bool foldMayHold(const DepRecord& r, const FixedText<8>& date)
{
    // Dates are compared as year-first bytes, so byte order is date order: a fold of 20040131 may
    // hold an entry of 20040115, but not one of 20040201.
    return isCarried(r) || date.isBlank() || date.bytes() >= r.TranDate.bytes();
}

// An amount of 0 counts as a placement, so callers that need real money test movesDeposit as well.
bool isPlacement(const DepRecord& r) { return r.DepAmount >= Money{}; }

bool movesDeposit(const DepRecord& r) { return !r.DepAmount.isZero(); }

bool mayMoveDeposit(const DepRecord& r) { return movesDeposit(r) && !DepositAmountPostedByRule(r); }

Money Posting::amount() const
{
    const auto magnitude = [](Money m) { return m < Money{} ? -m : m; };
    // Sides can be negative, so each magnitude is taken before adding.
    return magnitude(debit) + magnitude(credit);
}

Posting depositPosting(const DepRecord& r)
{
    const bool placed = isPlacement(r);
    const Money amount = RoundTo3(placed ? r.DepAmount : -r.DepAmount);
    return placed ? Posting{Placed, Money{}, amount} : Posting{Drawn, amount, Money{}};
}

// The deposit posting, where there is one, comes first in `out`; EarlierWayPosting reads that
// first slot.
int earlierPostings(const DepRecord& r, Posting out[MaxPostings])
{
    const Money zero;
    if (isCarried(r))
        return 0;
    int n = 0;
    if (DepositAmountPostedByRule(r))
        out[n++] = depositPosting(r);
    if (!DepositIncomePosted(r))
        return n;
    if (!r.IntReceived.isZero()) {
        const Money i = RoundTo3(r.IntReceived);
        // The sign is kept on the debit side: interest of -3.00 gives debit -3.00 and credit 0.
        out[n++] = {Interest, i < zero ? i : zero, i > zero ? i : zero};
    }
    // GST alone makes no posting here, whereas thisWayIncomePostings tests costs and GST together.
    if (!r.DepCosts.isZero()) {
        const Money paid = RoundTo3(r.DepCosts > zero ? DepositCostsPaid(r) : r.DepCosts);
        out[n++] = {Costs, r.DepCosts > zero ? paid : zero, r.DepCosts < zero ? paid : zero};
    }
    return n;
}

int thisWayIncomePostings(const DepRecord& r, Posting out[MaxPostings])
{
    int n = 0;
    if (!r.IntReceived.isZero()) {
        const PostingSides s = MoneyInSides(r.IntReceived);
        out[n++] = {Interest, s.debit, s.credit};
    }
    if (const Money costs = DepositCostsPaid(r.DepCosts, r.GSTPaid); !costs.isZero()) {
        const PostingSides s = MoneyOutSides(costs);
        out[n++] = {Costs, s.debit, s.credit};
    }
    return n;
}

bool onEarlierSide(char kind, Money debit, Money credit)
{
    switch (kind) {
    // A deposit line with both sides filled, or neither, is on no earlier side.
    case Placed: return debit.isZero() && !credit.isZero();
    case Drawn: return credit.isZero() && !debit.isZero();
    default: return true;  // interest and costs go the same way by either rule
    }
}

QString amountText(Money m) { return FormatMoney(m, QStringLiteral("#,##0.00;-#,##0.00")); }

std::vector<MovedPart> movedParts(const DepRecord& r, bool depositMoved)
{
    if (isCarried(r))
        return {{QStringLiteral("B/Fwd"), r.DepAmount}};
    std::vector<MovedPart> parts;
    // When every column is 0, this stays false and the record still yields "placed 0.00", so its
    // text is never empty.
    const bool income = !r.IntReceived.isZero() || !r.DepCosts.isZero() || !r.GSTPaid.isZero();
    if (!depositMoved && movesDeposit(r))
        parts.push_back(isPlacement(r) ? MovedPart{QStringLiteral("never placed"), r.DepAmount}
                                       : MovedPart{QStringLiteral("never withdrawn"), -r.DepAmount});
    else if (movesDeposit(r) || !income)
        parts.push_back(isPlacement(r) ? MovedPart{QStringLiteral("placed"), r.DepAmount}
                                       : MovedPart{QStringLiteral("withdrawn"), -r.DepAmount});
    if (!r.IntReceived.isZero())
        parts.push_back({QStringLiteral("interest"), r.IntReceived});
    if (!r.DepCosts.isZero() || !r.GSTPaid.isZero())
        parts.push_back({QStringLiteral("costs"), DepositCostsPaid(r)});
    return parts;
}

QString movedText(const DepRecord& r, bool depositMoved)
{
    QStringList said;
    for (const MovedPart& p : movedParts(r, depositMoved))
        said << p.what + QLatin1Char(' ') + amountText(p.amount);
    return said.join(QStringLiteral(" and "));
}

QString noBankText(Money m)
{
    return m < Money{} ? QStringLiteral("%1 withdrawn to no bank account").arg(amountText(-m))
                       : QStringLiteral("%1 placed from no bank account").arg(amountText(m));
}

QString entryLine(const DepRecord& r, bool depositMoved)
{
    // The three texts go in with one arg call, so a "%" and digit inside a code is not taken for a
    // place marker.
    return QStringLiteral("%1 %2 on %3")
        .arg(r.Code.trimmed(), movedText(r, depositMoved), DateYmdToDmy(r.TranDate.toString()));
}

QString foundLine(const DepRecord& r, int account, bool depositMoved)
{
    return entryLine(r, depositMoved) + QStringLiteral(", bank account %1").arg(account);
}

QString depositsPath(const App& app)
{
    const QString name = app.pf.DepFile.trimmed();
    // An empty path stands for no deposits file; the search checks for it before reading.
    return name.isEmpty() ? QString() : dataFile(app.settings.DataPath, name);
}

QString depositsPathOf(const App& app, int portfolio)
{
    // Built from the portfolio's number, unlike depositsPath, which takes the name the open
    // portfolio carries.
    return dataFile(app.settings.DataPath, portfolioFileName(portfolio, QStringLiteral("DEP")));
}

FileError changedSince(const QString& path)
{
    return {FileErr::BadFileFormat,
            QStringLiteral("%1 has changed since its deposit postings were looked for").arg(QDir::toNativeSeparators(path)),
            path};
}

} // namespace vemo::earlier
