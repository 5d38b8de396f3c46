/*
 * Gives the record types their encode and decode, and works out option cost shares and the bank
 * and balance figures of a deposit record. The deposit functions build on each other: posting mark
 * and account are read together, then the income and amount marks, with the type letter as
 * fallback, tell what went through a bank. DepositHeldChange adds up the result. The only state is
 * in the record's own mark bytes, so setters and readers must agree on the letters.
 */
#include "portfolio/Records.h"
#include "portfolio/Sorts.h"
#include "core/Cp1252.h"
#include <algorithm>
#include <limits>

namespace vemo {

// The header only declares these two members for each record type, so a new type needs its line
// below or calls to them will not link.
#define VEMO_RECORD_CODEC_IMPL(R)                                                                 \
    QByteArray R::encode() const { return reccodec::encode(*this); }                              \
    R R::decode(QByteArrayView bytes) { return reccodec::decode<R>(bytes); }

VEMO_RECORD_CODEC_IMPL(EqyRecord)
VEMO_RECORD_CODEC_IMPL(DivRecord)
VEMO_RECORD_CODEC_IMPL(OptRecord)
VEMO_RECORD_CODEC_IMPL(DepRecord)
VEMO_RECORD_CODEC_IMPL(ProRecord)
VEMO_RECORD_CODEC_IMPL(PFHeadRecord)
VEMO_RECORD_CODEC_IMPL(AsxRecord)
VEMO_RECORD_CODEC_IMPL(MiscRecord)
VEMO_RECORD_CODEC_IMPL(CodeHeldRecord)

#undef VEMO_RECORD_CODEC_IMPL

std::optional<Money> ClosedContractsCost(const OptRecord& o, Money n)
{
    if (!(o.Contracts > Money{}))
        return std::nullopt;
    // An open count below 0 or above the contracts is clamped here, not refused as in
    // OpenContractsCost. The check above keeps the clamp's bounds in order.
    const Money before = std::clamp(o.Contracts - o.OpenContracts, Money{}, o.Contracts);
    const auto after = before.plus(n);
    if (!after)
        return std::nullopt;
    // With 4 contracts costing 200.00, 3 still open and n = 2, before is 1 and after is 3: 150.00
    // - 50.00 = 100.00. Each step starts at the share where the last one ended, so rounding cannot
    // build up.
    return ShareOfTotal(o.TotalCost, *after, o.Contracts) - ShareOfTotal(o.TotalCost, before, o.Contracts);
}

std::optional<Money> OpenContractsCost(const OptRecord& o)
{
    if (!(o.Contracts > Money{}) || o.OpenContracts < Money{} || o.OpenContracts > o.Contracts)
        return std::nullopt;
    return o.TotalCost - ShareOfTotal(o.TotalCost, o.Contracts - o.OpenContracts, o.Contracts);
}

DepositPosted DepositPostingOf(const DepRecord& r)
{
    int account = 0;
    // Blank text passes as digits and leaves account 0. One other character, as in "1A", voids the
    // whole number. Three stored bytes keep it to 999 at most.
    bool digits = true;
    for (const char c : r.BankAcct.trimmedBytes()) {
        if (c < '0' || c > '9') {
            digits = false;
            break;
        }
        account = account * 10 + (c - '0');
    }
    if (!digits)
        account = 0;
    switch (r.PostMark.data()[0]) {
    case 'N': return {DepositPosting::NotPosted, 0};
    case 'P': return {account > 0 ? DepositPosting::ThisWay : DepositPosting::NotPosted, account};
    case 'E': return {account > 0 ? DepositPosting::EarlierWay : DepositPosting::Unknown, account};
    case 'A': return {DepositPosting::Unknown, 0, true};
    default: break;
    }
    // A blank or unfamiliar mark is decided by the account alone.
    return account > 0 ? DepositPosted{DepositPosting::ThisWay, account} : DepositPosted{};
}

void SetDepositPosting(DepRecord& r, DepositPosting how, int account)
{
    // Without an account above 0, "P" is written as "N" and "E" as blank, which is how
    // DepositPostingOf would read those marks anyway.
    const bool withAccount = (how == DepositPosting::ThisWay || how == DepositPosting::EarlierWay) && account > 0;
    r.BankAcct = withAccount ? QString::number(account) : QString();
    const char* mark = " ";
    switch (how) {
    case DepositPosting::NotPosted: mark = "N"; break;
    case DepositPosting::ThisWay: mark = withAccount ? "P" : "N"; break;
    case DepositPosting::EarlierWay: mark = withAccount ? "E" : " "; break;
    case DepositPosting::Unknown: break;
    }
    r.PostMark = QString::fromLatin1(mark);
}

char DepositType(const DepRecord& r)
{
    const QByteArrayView t = r.TranType.trimmedBytes();
    // The cast keeps bytes above 127 from becoming a negative index where char is signed.
    return t.isEmpty() ? '\0' : char(cp1252::upperBytes()[std::uint8_t(t[0])]);
}

namespace {
// How the record's interest and costs went whatever its type (IncomeMark), and whether its
// Deposit column went through the bank once that is known (AmountMark): blank in every earlier
// version's record, and then read by its type and posting mark.
constexpr char IncomePostedFlag = 'I', IncomeKeptFlag = 'K';
constexpr char AmountPostedFlag = 'D', AmountNeverPlacedFlag = 'U';

char amountMark(const DepRecord& r) { return r.AmountMark.data()[0]; }
} // namespace

bool DepositIncomePosted(const DepRecord& r)
{
    switch (r.IncomeMark.data()[0]) {
    case IncomePostedFlag: return true;
    case IncomeKeptFlag: return false;
    default: return DepositType(r) != 'C';
    }
}

void SetDepositIncomePosted(DepRecord& r, bool posted)
{
    r.IncomeMark.data()[0] = posted ? IncomePostedFlag : IncomeKeptFlag;
}

void SetDepositAskAgain(DepRecord& r)
{
    // This call clears the account but also blanks the mark, so "A" has to be written after it.
    SetDepositPosting(r, DepositPosting::Unknown);
    r.PostMark = QStringLiteral("A");
}

bool DepositAmountPostedByRule(const DepRecord& r)
{
    if (r.DepAmount.isZero())
        return false;
    switch (amountMark(r)) {
    case AmountPostedFlag: return true;
    case AmountNeverPlacedFlag: return false;
    default: break;
    }
    return DepositType(r) != 'I' || DepositPostingOf(r).askAgain;
}

void SetDepositAmountPosted(DepRecord& r, bool posted)
{
    r.AmountMark.data()[0] = r.DepAmount.isZero() ? ' ' : posted ? AmountPostedFlag : AmountNeverPlacedFlag;
}

void SetDepositAmountAsTyped(DepRecord& r) { r.AmountMark.clear(); }

bool DepositAmountNeverPlaced(const DepRecord& r)
{
    if (r.DepAmount.isZero())
        return false;
    switch (amountMark(r)) {
    case AmountPostedFlag: return false;
    case AmountNeverPlacedFlag: return true;
    default: break;
    }
    // With no amount mark, this holds just for type "I", the one type the rule leaves unposted.
    return DepositPostingOf(r).how == DepositPosting::EarlierWay && !DepositAmountPostedByRule(r);
}

Money DepositPlaced(const DepRecord& r) { return DepositAmountNeverPlaced(r) ? Money{} : r.DepAmount; }

bool DepositIncomeInBank(const DepRecord& r)
{
    switch (DepositPostingOf(r).how) {
    case DepositPosting::ThisWay: return DepositIncomePosted(r);
    // The type is no fallback here: an unposted record needs the explicit mark that
    // MarkPostedToGoneBank leaves.
    case DepositPosting::NotPosted: return r.IncomeMark.data()[0] == IncomePostedFlag;
    default: return false;
    }
}

void MarkPostedToGoneBank(DepRecord& r)
{
    const bool income = DepositIncomePosted(r);
    SetDepositPosting(r, DepositPosting::NotPosted);
    if (income)
        SetDepositIncomePosted(r, true);
}

namespace {

// a + b, saturating; `fits` cleared when the sum did not fit.
Money sumOf(Money a, Money b, bool* fits)
{
    const auto s = a.plus(b);
    if (s)
        return *s;
    // The flag is cleared but never set, so one flag can serve a chain of sums if the caller
    // starts it as true.
    if (fits)
        *fits = false;
    return a + b;
}

} // namespace

Money DepositCostsPaid(Money costs, Money gst, bool* fits) { return sumOf(costs, gst, fits); }

Money DepositCostsPaid(const DepRecord& r, bool* fits) { return DepositCostsPaid(r.DepCosts, r.GSTPaid, fits); }

Money DepositIncome(const DepRecord& r, bool* fits)
{
    const Money costs = DepositCostsPaid(r, fits);
    if (costs == Money::fromRaw(std::numeric_limits<std::int64_t>::min()) && fits)
        *fits = false;  // its negative does not fit
    return sumOf(r.IntReceived, -costs, fits);
}

Money DepositHeldChange(const DepRecord& r, bool* fits)
{
    const Money placed = DepositPlaced(r);
    if (DepositIncomeInBank(r))
        return placed;
    // Placed 1000.00, interest 50.00, costs 10.00 and GST 1.00 give 1039.00, or 1000.00 when the
    // income went to a bank.
    return sumOf(placed, DepositIncome(r, fits), fits);
}

QString ShareCodeOf(const QString& optionCode) { return UpperCode(optionCode.trimmed().left(3)); }

bool IsShareOwnCode(const QString& optionCode)
{
    const QString code = UpperCode(optionCode.trimmed());
    return !code.isEmpty() && code == ShareCodeOf(code);
}

} // namespace vemo
