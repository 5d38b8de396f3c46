#include "lists/HistoryOrders.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Sorts.h"
#include <algorithm>
#include <cstring>

namespace vemo {

namespace {

// Without the blanks around it; other white space stays part of the key.
QByteArrayView blankTrimmed(QByteArrayView b)
{
    qsizetype first = 0, last = b.size();
    while (first < last && b[first] == ' ')
        ++first;
    while (last > first && b[last - 1] == ' ')
        --last;
    return b.sliced(first, last - first);
}

QByteArray fitted(QByteArray key)
{
    key.resize(HistoryKeyLength, ' ');
    return key;
}

QByteArray deletedKey() { return QByteArray(HistoryKeyLength, '\0'); }

// Reads the whole file and puts its live records in key order.
template <class R, class KeyFn, class CopyFn>
FileError sortFile(const QString& path, std::vector<R>& sorted, KeyFn key, CopyFn copy)
{
    sorted.clear();
    std::vector<R> live;
    if (FileError e = RecordFile<R>(path).readAll(live))
        return e;
    std::vector<QByteArray> keys;
    keys.reserve(live.size());
    for (const R& r : live)
        keys.push_back(isMarkedDeleted(r.RecStatus) ? deletedKey() : key(r));
    const std::vector<qsizetype> order = HistoryExchangeOrder(keys);
    sorted.reserve(live.size());
    for (qsizetype i : order) {
        const R& r = live[size_t(i)];
        if (!isMarkedDeleted(r.RecStatus))
            sorted.push_back(copy(r));
    }
    return {};
}

} // namespace

QByteArray HistoryTradeKey(const EqyRecord& r, TradeOrder order)
{
    if (isMarkedDeleted(r.RecStatus))
        return deletedKey();
    QByteArray key;
    key.reserve(48);
    switch (order) {
    case TradeOrder::ByCode:
        key.append(blankTrimmed(r.Code.bytes())).append(blankTrimmed(r.TranDate.bytes()));
        break;
    case TradeOrder::ByDate:
        key.append(blankTrimmed(r.TranDate.bytes())).append(blankTrimmed(r.Code.bytes()));
        break;
    case TradeOrder::ByBroker:
        key.append(blankTrimmed(r.Broker.bytes())).append(blankTrimmed(r.Code.bytes()));
        // A sale sorts under the date of the parcel it sold, after that day's records.
        if (r.TranType.data()[0] == 'S')
            key.append(blankTrimmed(r.BuyDate.bytes())).append(r.TranType.bytes()).append(r.TranDate.bytes());
        else
            key.append(blankTrimmed(r.TranDate.bytes())).append(r.TranType.bytes());
        key.append(QByteArray::number(r.SeqNo));
        break;
    }
    return fitted(key);
}

QByteArray HistoryDividendKey(const DivRecord& r)
{
    if (isMarkedDeleted(r.RecStatus))
        return deletedKey();
    QByteArray key;
    key.append(blankTrimmed(r.TranDate.bytes())).append(blankTrimmed(r.Code.bytes()));
    return fitted(key);
}

std::vector<qsizetype> HistoryExchangeOrder(const std::vector<QByteArray>& keys)
{
    const qsizetype n = qsizetype(keys.size());
    std::vector<qsizetype> at(static_cast<size_t>(n));  // the key in each place
    for (qsizetype i = 0; i < n; ++i)
        at[size_t(i)] = i;
    if (n < 2)
        return at;
    // Each key's rank among the distinct keys, from one comparison sort; the passes then
    // order whole numbers.
    std::vector<qsizetype> byKey(at);
    std::sort(byKey.begin(), byKey.end(), [&keys](qsizetype a, qsizetype b) {
        return std::memcmp(keys[size_t(a)].constData(), keys[size_t(b)].constData(), HistoryKeyLength) < 0;
    });
    std::vector<qsizetype> rank(static_cast<size_t>(n));
    std::vector<qsizetype> firstOfRank;  // where each rank starts among the keys in order
    for (qsizetype i = 0; i < n; ++i) {
        const qsizetype k = byKey[size_t(i)];
        if (i == 0
            || std::memcmp(keys[size_t(byKey[size_t(i - 1)])].constData(), keys[size_t(k)].constData(),
                           HistoryKeyLength) != 0)
            firstOfRank.push_back(i);
        rank[size_t(k)] = qsizetype(firstOfRank.size()) - 1;
    }
    // A pass leaves each chain of places one increment apart sorted by key and, among equal
    // keys, in the reverse of their places before it (an entry moves down past every entry
    // not greater than itself). One counting pass does it for every chain at once: the places
    // taken from the last down, spread by rank, then dealt back into their chains in turn.
    qsizetype p = 4;
    while (p < n)
        p *= 2;
    std::vector<qsizetype> placesByRank(static_cast<size_t>(n)), next(firstOfRank.size()), slot, before;
    for (qsizetype gap = (p - 1) / 2; gap >= 1; gap /= 2) {
        std::copy(firstOfRank.begin(), firstOfRank.end(), next.begin());
        for (qsizetype i = n - 1; i >= 0; --i)
            placesByRank[size_t(next[size_t(rank[size_t(at[size_t(i)])])]++)] = i;
        const qsizetype chains = std::min(gap, n);
        slot.resize(size_t(chains));
        for (qsizetype c = 0; c < chains; ++c)
            slot[size_t(c)] = c;
        before = at;
        for (qsizetype i : placesByRank) {
            qsizetype& s = slot[size_t(i % gap)];
            at[size_t(s)] = before[size_t(i)];
            s += gap;
        }
    }
    return at;
}

FileError SortTrades(const QString& eqyPath, TradeOrder order, std::vector<EqyRecord>& sorted)
{
    return sortFile(eqyPath, sorted, [order](const EqyRecord& r) { return HistoryTradeKey(r, order); },
                    [](const EqyRecord& r) {
                        EqyRecord c = r;
                        c.Code = UpperCode(r.Code.toString());
                        c.VerMark = CurrentVerMark;
                        c.Spare.clear();
                        return c;
                    });
}

FileError SortTradesByCode(const QString& eqyPath, std::vector<EqyRecord>& sorted)
{
    return SortTrades(eqyPath, TradeOrder::ByCode, sorted);
}

FileError SortTradesByBroker(const QString& eqyPath, std::vector<EqyRecord>& sorted)
{
    return SortTrades(eqyPath, TradeOrder::ByBroker, sorted);
}

FileError SortTradesByDate(const QString& eqyPath, std::vector<EqyRecord>& sorted)
{
    return SortTrades(eqyPath, TradeOrder::ByDate, sorted);
}

FileError SortDividendsByDate(const QString& divPath, std::vector<DivRecord>& sorted)
{
    return sortFile(divPath, sorted, [](const DivRecord& r) { return HistoryDividendKey(r); },
                    [](const DivRecord& r) {
                        DivRecord c = r;
                        c.Spare.clear();
                        return c;
                    });
}

} // namespace vemo
