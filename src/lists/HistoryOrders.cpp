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
    auto less = [&keys](qsizetype a, qsizetype b) {
        return std::memcmp(keys[size_t(a)].constData(), keys[size_t(b)].constData(), HistoryKeyLength) < 0;
    };
    qsizetype p = 4;
    while (p < n)
        p *= 2;
    std::vector<std::pair<qsizetype, qsizetype>> chain;  // (key, place before the pass)
    for (qsizetype gap = (p - 1) / 2; gap >= 1; gap /= 2) {
        for (qsizetype start = 0; start < gap && start + gap < n; ++start) {
            chain.clear();
            for (qsizetype i = start; i < n; i += gap)
                chain.emplace_back(at[size_t(i)], i);
            // An entry moves down past every entry not greater than itself: equal keys end
            // in the reverse of their places.
            std::sort(chain.begin(), chain.end(), [&](const auto& a, const auto& b) {
                if (less(a.first, b.first))
                    return true;
                if (less(b.first, a.first))
                    return false;
                return a.second > b.second;
            });
            qsizetype i = start;
            for (const auto& e : chain) {
                at[size_t(i)] = e.first;
                i += gap;
            }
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
