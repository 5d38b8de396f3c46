#include "adjust/MarkOff.h"
#include "adjust/IndexedGain.h"
#include "adjust/IndexUpdate.h"
#include "core/Numbers.h"
#include <algorithm>
#include <optional>

namespace vemo {

namespace {

Money rounded(Money m, int decimals) { return m.roundedTo(decimals, Rounding::HalfAwayFromZero).value_or(m); }
Money timesRatio(Money m, double ratio) { return m.times(ratio, Rounding::HalfEven).value_or(Money{}); }

bool isInstalment(const EqyRecord& r)
{
    const QString t = r.TranType.trimmed();
    return t.size() == 1 && t[0] >= QLatin1Char('1') && t[0] <= QLatin1Char('9');
}

long long markOffDate(const QString& ymd) { return ymd.trimmed().left(8).toLongLong(); }

} // namespace

std::vector<Money> AutoMarkOff(const std::vector<Money>& holdings, Money unitsSold)
{
    std::vector<Money> marks(holdings.size());
    Money remaining = unitsSold;
    for (size_t i = 0; i < holdings.size() && remaining > Money{}; ++i) {
        marks[i] = std::min(holdings[i], remaining);
        remaining -= marks[i];
    }
    return marks;
}

LaterInstalments FindLaterInstalments(const EqyRecord& parcel, const std::vector<EqyRecord>& following,
                                      const QString& saleDate)
{
    LaterInstalments later;
    const QString code = parcel.Code.trimmed();
    const long long sold = markOffDate(saleDate);
    for (const EqyRecord& r : following) {
        if (r.Code.trimmed() != code)
            break;
        const QString t = r.TranType.trimmed();
        if (isMarkedDeleted(r.RecStatus) || !isInstalment(r) || t == QLatin1String("1"))
            continue;
        if (markOffDate(r.TranDate.trimmed()) > sold || r.BuyDate != parcel.TranDate || r.SeqNo != parcel.SeqNo)
            continue;
        later.unitPrice += SingleValue(r.UnitPrice);
        later.totalCost += r.TotalCost;
        later.charges += r.Charges;
        later.gst += r.GSTPaid;
        ++later.count;
        later.records.push_back(r);
    }
    return later;
}

std::vector<SalePart> CostSaleParts(const SaleTerms& sale, const std::vector<MarkedParcel>& parcels,
                                    const IndexTable& table)
{
    const auto marked = std::count_if(parcels.begin(), parcels.end(),
                                      [](const MarkedParcel& p) { return p.mark > Money{}; });
    const bool several = marked > 1;
    // A parcel's share of the sale's charges and GST, by units, rounded once: a per-unit figure
    // rounded to four decimals first would lose cents (29.95 over 600 units is 0.049916...).
    auto shareOf = [&sale](Money amount, Money m) {
        return sale.units.isZero() ? Money{} : amount.mulDiv(m, sale.units, Rounding::HalfEven).value_or(Money{});
    };

    std::vector<SalePart> parts;
    for (const MarkedParcel& p : parcels) {
        if (!(p.mark > Money{}))
            continue;
        const EqyRecord& buy = p.buy;
        const Money m = p.mark;
        // A later instalment paid by the sale date is part of the parcel's cost.
        const bool withLater = isInstalment(buy) && p.later.count > 0;
        const Money parcelTotal = buy.TotalCost + (withLater ? p.later.totalCost : Money{});
        double unitCost = SingleValue(buy.AvePrice);
        if (withLater && !buy.Units.isZero())
            unitCost = parcelTotal.dividedBy(buy.Units, Rounding::HalfEven).value_or(Money{}).toDouble();
        const bool whole = m == buy.Units;

        SalePart s;
        s.units = m;
        Money premium = sale.premium;
        if (!several && whole) {
            s.charges = sale.charges;
            s.gst = sale.gst;
        } else {
            s.charges = shareOf(sale.charges, m);
            s.gst = shareOf(sale.gst, m);
            premium = shareOf(sale.premium, m);
        }
        const Money gross = timesRatio(m, sale.price);
        s.proceeds = gross - (s.charges + s.gst) - premium;
        if (!(several && !whole))
            s.proceeds = rounded(s.proceeds, 3);

        // Each payment's share for the units sold: the parcel's over its units, a later
        // instalment's over the units it was paid on (those held then), so that one paid after
        // a part sale is carried whole by the units that paid it.
        Money cost, buyCharges;
        const auto take = [&](const EqyRecord& paid) {
            const Money soldBefore = std::max(Money{}, paid.Units - buy.Holding);
            cost += ShareOfTotal(paid.TotalCost, soldBefore + m, paid.Units)
                    - ShareOfTotal(paid.TotalCost, soldBefore, paid.Units);
            const Money charges = paid.Charges + paid.GSTPaid;
            buyCharges += ShareOfTotal(charges, soldBefore + m, paid.Units)
                          - ShareOfTotal(charges, soldBefore, paid.Units);
        };
        take(buy);
        if (withLater)
            for (const EqyRecord& k : p.later.records)
                take(k);
        s.buyCharges = rounded(buyCharges, 2);
        s.gain = rounded(s.proceeds - cost, 2);
        s.cost = rounded(cost, 2);
        s.buyUnitPrice = unitCost;

        s.buyIndex = float(rounded(Money::fromDoubleOrZero(SingleValue(buy.CPI)), 2).toDouble());
        s.saleIndex = float(rounded(Money::fromDoubleOrZero(SingleValue(sale.saleIndex)), 2).toDouble());
        // A parcel bought by instalments: each instalment indexed from its own quarter, as the
        // index update costs it.
        std::optional<InstalmentCosts> byInstalment;
        if (isInstalment(buy)) {
            if (!UsableIndex(s.saleIndex))
                s.saleIndex = LookupQtrIndex(table, sale.saleDate);
            s.saleIndex = DisposalIndex(sale.saleDate, s.saleIndex);
            EqyRecord sold = EqyRecord::cleared();
            sold.Code = buy.Code;
            sold.BuyDate = buy.TranDate;
            sold.SeqNo = buy.SeqNo;
            sold.TranDate = sale.saleDate;
            sold.Units = m;
            sold.CPI = s.saleIndex;
            std::vector<EqyRecord> instalments{buy};
            instalments.insert(instalments.end(), p.later.records.begin(), p.later.records.end());
            byInstalment = CostInstalmentSale(std::move(instalments), sold, table);
        }
        bool byRule = false;
        if (!CalcIndexedGain(buy.TranDate.trimmed(), sale.saleDate, s.buyIndex, s.saleIndex, s.cost,
                             s.proceeds, s.gain, s.indexedGain, byRule, sale.details, table,
                             byInstalment ? std::optional<Money>(byInstalment->indexed) : std::nullopt))
            s.missingIndex = s.buyIndex == 0 ? buy.TranDate.trimmed() : sale.saleDate;
        else if (byInstalment && !byRule && !byInstalment->unindexed.isEmpty()) {
            // Not worked out: no purchase index, as for a missing purchase quarter.
            s.missingIndex = byInstalment->unindexed;
            s.buyIndex = 0;
            s.indexedGain = {};
        }
        if (byInstalment && s.buyIndex != 0 && s.saleIndex != 0)
            s.buyIndex = InstalmentBuyIndex(*byInstalment, s.saleIndex);
        parts.push_back(s);
    }
    return parts;
}

} // namespace vemo
