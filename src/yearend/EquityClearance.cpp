#include "yearend/EquityClearance.h"
#include "yearend/ClearanceFigures.h"
#include "portfolio/Sorts.h"
#include <QHash>
#include <limits>

namespace vemo {

using namespace clearance;

namespace {

bool isParcel(char t) { return t == 'B' || t == '1'; }
bool isLaterInstalment(char t) { return t >= '2' && t <= '9'; }

// A parcel as its sales and instalments name it: code as stored (trimmed), date, number.
QByteArray parcelKey(QByteArrayView code, qint64 date, std::int16_t seq)
{
    QByteArray k(code.data(), code.size());
    k += '\0';
    k += QByteArray::number(date);
    k += '/';
    k += QByteArray::number(seq);
    return k;
}

enum class Fate : char { Unchanged, Removed, Restated };

} // namespace

bool RestateParcel(EqyRecord& r, Money units)
{
    const bool parcel = isParcel(typeOf(r.TranType));
    const auto total = product(units, r.AvePrice);
    const auto atPrice = product(units, r.UnitPrice);
    if (!total || !atPrice)
        return false;
    // The kept share of the GST goes with the kept share of the charges, so that units x
    // price + charges + GST still make the total cost. A record of no units keeps its GST.
    const std::optional<Money> gst = keptGst(r.GSTPaid, r.Units, units);
    if (!gst)
        return false;
    const auto beforeGst = difference(*total, *atPrice);
    const auto charges = beforeGst ? difference(*beforeGst, *gst) : std::nullopt;
    if (!charges)
        return false;
    markKept(r);
    r.GSTPaid = *gst;
    r.Units = units;
    if (!parcel)
        r.Holding = Money{};
    r.TotalCost = *total;
    r.Charges = *charges;
    if (parcel)
        r.BuyDate.clear();
    r.BuyCPI = 0;
    r.BuyUnitPrice = 0;
    r.BuyCost = Money{};
    r.IndexedGain = Money{};
    r.Gain = Money{};
    if (typeOf(r.TranType) == 'B')
        r.SeqNo = 1;
    return true;
}

std::optional<qint64> ClearEquityRecords(std::vector<EqyRecord>& records, const ClearancePeriod& period)
{
    const size_t n = records.size();
    constexpr size_t None = std::numeric_limits<size_t>::max();

    // Each sale and later instalment meets its parcel through one map: the first live parcel
    // of its code, date and number, in file order.
    QHash<QByteArray, size_t> parcelAt;
    for (size_t i = 0; i < n; ++i) {
        const EqyRecord& r = records[i];
        if (isLive(r) && isParcel(typeOf(r.TranType))) {
            const QByteArray key = parcelKey(r.Code.trimmedBytes(), DateNumber(r.TranDate), r.SeqNo);
            if (!parcelAt.contains(key))
                parcelAt.insert(key, i);
        }
    }
    std::vector<size_t> parcelOf(n, None);
    for (size_t i = 0; i < n; ++i) {
        const EqyRecord& r = records[i];
        const char t = typeOf(r.TranType);
        if (!isLive(r) || !(t == 'S' || isLaterInstalment(t)))
            continue;
        const auto it = parcelAt.constFind(parcelKey(r.Code.trimmedBytes(), DateNumber(r.BuyDate), r.SeqNo));
        if (it != parcelAt.cend())
            parcelOf[i] = *it;
    }

    // Sales: those of the period go; the units of those that stay are kept with their parcel.
    std::vector<char> saleRemoved(n, 0), saleKept(n, 0);
    std::vector<Money> keptSold(n);
    for (size_t i = 0; i < n; ++i) {
        EqyRecord& r = records[i];
        if (!isLive(r) || typeOf(r.TranType) != 'S')
            continue;
        const size_t p = parcelOf[i];
        if (period.contains(r.TranDate)) {
            markRemoved(r);
            if (p != None)
                saleRemoved[p] = 1;
        } else if (p != None) {
            saleKept[p] = 1;
            const auto sum = keptSold[p].plus(r.Units);
            if (!sum)
                return std::nullopt;
            keptSold[p] = *sum;
        }
    }

    // Parcels: with a period only those that lost a sale change.
    std::vector<Fate> fate(n, Fate::Unchanged);
    for (size_t p = 0; p < n; ++p) {
        EqyRecord& r = records[p];
        if (!isLive(r) || !isParcel(typeOf(r.TranType)))
            continue;
        Money units;
        if (period.all) {
            if (r.Holding == r.Units && !r.Holding.isZero())
                continue;
            units = r.Holding;
        } else {
            if (!saleRemoved[p])
                continue;
            const auto sum = r.Holding.plus(keptSold[p]);
            if (!sum)
                return std::nullopt;
            units = *sum;
        }
        if (units.isZero() && r.Holding.isZero() && !saleKept[p]) {
            markRemoved(r);
            fate[p] = Fate::Removed;
        } else {
            if (!RestateParcel(r, units))
                return std::nullopt;
            fate[p] = Fate::Restated;
        }
    }

    // Later instalments go or are restated with their parcel.
    for (size_t i = 0; i < n; ++i) {
        EqyRecord& r = records[i];
        const size_t p = parcelOf[i];
        if (p == None || !isLive(r) || !isLaterInstalment(typeOf(r.TranType)))
            continue;
        if (fate[p] == Fate::Removed)
            markRemoved(r);
        else if (fate[p] == Fate::Restated && !RestateParcel(r, records[p].Units))
            return std::nullopt;
    }

    // Kept parcels of one code and date are numbered 1, 2, ... in the order the sort keeps
    // them (their old numbers, then file order); their sales and instalments follow.
    std::vector<Numbered> parcels;
    for (size_t i = 0; i < n; ++i) {
        const EqyRecord& r = records[i];
        if (isLive(r) && isParcel(typeOf(r.TranType)))
            parcels.push_back({numberGroup(r.Code.trimmedBytes(), DateNumber(r.TranDate)), r.SeqNo, i});
    }
    std::vector<std::int16_t> newSeq(n, 0);
    if (!numberInGroups(std::move(parcels), [&](size_t i, std::int16_t seq) { newSeq[i] = seq; }))
        return std::nullopt;
    for (size_t i = 0; i < n; ++i) {
        EqyRecord& r = records[i];
        if (!isLive(r))
            continue;
        if (isParcel(typeOf(r.TranType)))
            r.SeqNo = newSeq[i];
        else if (parcelOf[i] != None && isLive(records[parcelOf[i]]))
            r.SeqNo = newSeq[parcelOf[i]];
    }

    SortEquityRecords(records);
    return qint64(n) - qint64(records.size());
}

qint64 ClearDividendRecords(std::vector<DivRecord>& records, const ClearancePeriod& period)
{
    const qint64 before = qint64(records.size());
    if (period.all) {
        records.clear();
        return before;
    }
    for (DivRecord& r : records)
        if (isLive(r) && period.contains(r.TranDate))
            markRemoved(r);
    SortDividendRecords(records);
    return before - qint64(records.size());
}

} // namespace vemo
