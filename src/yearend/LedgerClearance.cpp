#include "yearend/LedgerClearance.h"
#include "yearend/ClearanceFigures.h"
#include "portfolio/Sorts.h"
#include <QHash>

namespace vemo {

using namespace clearance;

namespace {

// Adds `b` to `a`; false when the sum does not fit.
bool add(Money& a, Money b)
{
    const auto s = a.plus(b);
    if (s)
        a = *s;
    return bool(s);
}

// The entries of one table, one per code (trimmed, case significant), in the order codes are
// first met.
template <class Entry>
class CodeTable {
public:
    Entry& operator[](QByteArrayView code)
    {
        const QByteArray key(code.data(), code.size());
        auto it = index_.constFind(key);
        if (it == index_.cend()) {
            it = index_.insert(key, entries_.size());
            entries_.push_back(Entry{});
            entries_.back().code = key;
        }
        return entries_[*it];
    }
    const std::vector<Entry>& entries() const { return entries_; }

private:
    QHash<QByteArray, size_t> index_;
    std::vector<Entry> entries_;
};

struct DepositEntry {
    QByteArray code;
    int earlierAccount = 0;  // the balance of entries posted to it by an earlier version's rule
    Money balance;
    float rate = 0;
    std::int16_t months = 0;
    FixedText<8> date;
};

struct PropertyEntry {
    QByteArray code;
    bool bought = false;
    bool disposed = false;
    Money purchases;
    Money loans;
    Money expenses;
    FixedText<8> date;
};

} // namespace

std::optional<qint64> ClearDepositRecords(std::vector<DepRecord>& records, const ClearancePeriod& period,
                                          const QString& periodEnd)
{
    const qint64 before = qint64(records.size());
    CodeTable<DepositEntry> table;
    for (DepRecord& r : records) {
        if (!isLive(r) || !period.contains(r.TranDate))
            continue;
        // Entries posted by an earlier version's rule and not turned are carried apart, each
        // account's in a balance of its own that says so, so that they can still be turned.
        // The Deposit column of an interest and costs record went through no bank by that rule:
        // it is carried with the money no posting moved.
        const DepositPosted posted = DepositPostingOf(r);
        const int earlier = posted.how == DepositPosting::EarlierWay ? posted.account : 0;
        const int carriedTo = earlier > 0 && DepositAmountPostedByRule(r) ? earlier : 0;
        QByteArray key = r.Code.trimmedBytes().toByteArray();
        if (carriedTo > 0)
            key.append('\0').append(QByteArray::number(carriedTo));
        DepositEntry& e = table[key];
        e.code = r.Code.trimmedBytes().toByteArray();
        e.earlierAccount = carriedTo;
        // The balance carried is what the deposit holds: interest and costs that went through
        // a bank account stay there, whichever rule posted them.
        bool fits = true;
        const Money net = earlier > 0 && DepositIncomePosted(r) ? DepositPlaced(r) : DepositHeldChange(r, &fits);
        if (!fits || !add(e.balance, net))
            return std::nullopt;
        if (r.IntRate != 0)
            e.rate = r.IntRate;
        if (r.PeriodMths != 0)
            e.months = r.PeriodMths;
        if (!r.TranDate.isBlank())
            e.date = r.TranDate;
        markRemoved(r);
    }
    qint64 added = 0;
    for (const DepositEntry& e : table.entries()) {
        if (e.balance.isZero())
            continue;
        DepRecord b = DepRecord::cleared();
        b.Code.setBytes(e.code);
        b.TranDate = period.all ? e.date : FixedText<8>(periodEnd);
        b.TranType = "C";
        b.Details = BalanceForwardDetails;
        b.DepAmount = e.balance;
        b.IntRate = e.rate;
        b.PeriodMths = e.months;
        // A balance carried forward has no posting of its own.
        SetDepositPosting(b, e.earlierAccount > 0 ? DepositPosting::EarlierWay : DepositPosting::NotPosted,
                          e.earlierAccount);
        records.push_back(b);
        ++added;
    }
    SortDepositRecords(records);
    return before + added - qint64(records.size());
}

std::optional<qint64> ClearPropertyRecords(std::vector<ProRecord>& records)
{
    const qint64 before = qint64(records.size());
    CodeTable<PropertyEntry> table;
    for (ProRecord& r : records) {
        const char t = typeOf(r.TranType);
        if (!isLive(r) || !(t == 'A' || t == 'X' || t == 'E' || t == 'R'))
            continue;
        PropertyEntry& e = table[r.Code.trimmedBytes()];
        bool fits = true;
        switch (t) {
        case 'A':
            e.bought = true;
            fits = add(e.purchases, r.PurchasePrice) && add(e.loans, r.LoanAmount);
            e.date = r.TranDate;
            break;
        case 'X':
            e.disposed = true;
            break;
        case 'E':
            fits = add(e.expenses, r.Expense);
            break;
        default:
            break;  // rent is income: nothing of it is carried
        }
        if (!fits)
            return std::nullopt;
        markRemoved(r);
    }
    qint64 added = 0;
    for (const PropertyEntry& e : table.entries()) {
        if (!e.bought || e.disposed || e.purchases.isZero())
            continue;
        Money price = e.purchases;
        if (!add(price, e.expenses))
            return std::nullopt;
        ProRecord b = ProRecord::cleared();
        b.Code.setBytes(e.code);
        b.TranDate = e.date;
        b.TranType = "A";
        b.Details = BalanceForwardDetails;
        b.PurchasePrice = price;
        b.LoanAmount = e.loans;
        records.push_back(b);
        ++added;
    }
    SortPropertyRecords(records);
    return before + added - qint64(records.size());
}

} // namespace vemo
