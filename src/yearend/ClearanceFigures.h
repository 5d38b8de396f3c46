#pragma once
// What the sections of the year-end clearance share in working on records: the one-letter
// and two-letter kinds, the grouping key of a code as the sorts write it, and the products of
// a restatement, which must come out to the cent.
#include "portfolio/FixedText.h"
#include "portfolio/Records.h"
#include "core/Money.h"
#include <QByteArray>
#include <functional>
#include <optional>
#include <vector>

namespace vemo::clearance {

// A one-character type field, trimmed; 0 when it is blank or longer.
template <int N>
char typeOf(const FixedText<N>& t)
{
    const QByteArrayView v = t.trimmedBytes();
    return v.size() == 1 ? v[0] : '\0';
}

template <class R>
bool isLive(const R& r)
{
    return !isMarkedDeleted(r.RecStatus);
}
template <class R>
void markRemoved(R& r)
{
    r.RecStatus = RecDeleted;
}
template <class R>
void markKept(R& r)
{
    r.RecStatus.clear();
}

// A record to be numbered among those of its code and date: its group (the code in capitals,
// as the sorts write it, and the date), its old number and its place in the file.
struct Numbered {
    QByteArray group;
    std::int16_t seq;
    size_t index;
};
QByteArray numberGroup(QByteArrayView trimmedCode, qint64 date);
// Numbers the records of each group 1, 2, ... in the order the sorts keep them (old number,
// then file order) and hands each index its number. False when a group outgrows 32,767.
bool numberInGroups(std::vector<Numbered> items, const std::function<void(size_t, std::int16_t)>& number);

// units x price, the single taken as the decimal it was written from, to four decimals.
std::optional<Money> product(Money units, float price);
// a - b, nullopt when it does not fit.
std::optional<Money> difference(Money a, Money b);
// The share of a record's GST carried with `kept` of its `whole` units or contracts, as the
// kept share of the charges goes, to four decimals; all of it when all are kept or the record
// counts none. nullopt when it does not fit.
std::optional<Money> keptGst(Money gst, Money whole, Money kept);

} // namespace vemo::clearance
