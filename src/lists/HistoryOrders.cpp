#include "lists/HistoryOrders.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Sorts.h"
#include <algorithm>
#include <cstdint>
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
    if (n < 2)
        return std::vector<qsizetype>(keys.empty() ? 0 : 1, 0);
    // Each key's rank among the distinct keys, from one sort of small entries (a key's first
    // 12 bytes, as whole numbers, compare as its bytes do); the passes then order ranks. Places
    // and keys are numbered in 32 bits, as the file sorts number records.
    // The rest of the key travels in the entry too: equal keys are common, and a tie looked
    // up in the keys themselves would miss the cache on every comparison of a large list.
    struct Keyed {
        std::uint64_t head;   // bytes 0 to 7
        std::uint32_t next;   // bytes 8 to 11
        std::uint32_t index;  // the key's number
        char tail[HistoryKeyLength - 12];
    };
    std::vector<Keyed> byKey(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        const char* k = keys[size_t(i)].constData();
        Keyed& e = byKey[size_t(i)];
        std::uint64_t head;
        std::uint32_t next;
        std::memcpy(&head, k, 8);
        std::memcpy(&next, k + 8, 4);
        e.head = __builtin_bswap64(head);
        e.next = __builtin_bswap32(next);
        e.index = std::uint32_t(i);
        std::memcpy(e.tail, k + 12, sizeof e.tail);
    }
    const auto compare = [](const Keyed& a, const Keyed& b) {
        if (a.head != b.head)
            return a.head < b.head ? -1 : 1;
        if (a.next != b.next)
            return a.next < b.next ? -1 : 1;
        return std::memcmp(a.tail, b.tail, sizeof a.tail);
    };
    std::sort(byKey.begin(), byKey.end(), [&](const Keyed& a, const Keyed& b) { return compare(a, b) < 0; });
    std::vector<std::uint32_t> rank(static_cast<size_t>(n));  // by key index, then by place
    std::vector<std::uint32_t> firstOfRank;  // where each rank starts among the keys in order
    for (qsizetype i = 0; i < n; ++i) {
        if (i == 0 || compare(byKey[size_t(i - 1)], byKey[size_t(i)]) != 0)
            firstOfRank.push_back(std::uint32_t(i));
        rank[byKey[size_t(i)].index] = std::uint32_t(firstOfRank.size() - 1);
    }
    // The places hold keys 0..n-1 in file order; each key's rank travels with it.
    std::vector<std::uint32_t> at(static_cast<size_t>(n)), next(firstOfRank.size()), byRank(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i)
        at[size_t(i)] = std::uint32_t(i);
    std::vector<std::uint32_t> atAfter(static_cast<size_t>(n)), rankAfter(static_cast<size_t>(n)), slot;
    qsizetype p = 4;
    while (p < n)
        p *= 2;
    // A pass leaves each chain of places one increment apart sorted by key and, among equal
    // keys, in the reverse of their places before it (an entry moves down past every entry
    // not greater than itself). One counting pass does it for every chain at once: the places
    // taken from the last down, spread by rank, then dealt back into their chains in turn.
    for (qsizetype gap = (p - 1) / 2; gap >= 1; gap /= 2) {
        std::copy(firstOfRank.begin(), firstOfRank.end(), next.begin());
        for (qsizetype i = n - 1; i >= 0; --i)
            byRank[next[rank[size_t(i)]]++] = std::uint32_t(i);
        const qsizetype chains = std::min(gap, n);
        slot.resize(size_t(chains));
        for (qsizetype c = 0; c < chains; ++c)
            slot[size_t(c)] = std::uint32_t(c);
        for (std::uint32_t i : byRank) {
            std::uint32_t& s = slot[size_t(i % std::uint32_t(gap))];
            atAfter[s] = at[i];
            rankAfter[s] = rank[i];
            s += std::uint32_t(gap);
        }
        at.swap(atAfter);
        rank.swap(rankAfter);
    }
    return std::vector<qsizetype>(at.begin(), at.end());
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
