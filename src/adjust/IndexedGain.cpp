#include "adjust/IndexedGain.h"
#include "core/Dates.h"
#include <QDate>
#include <algorithm>
#include <cmath>
#include <limits>

namespace vemo {

namespace {

// An index number to four decimals (its shortest decimal form); 0 when it is not a positive
// finite number.
std::int64_t indexRaw(float index)
{
    if (!UsableIndex(index))
        return 0;
    const auto m = Money::fromDouble(double(index));
    return m && m->raw() > 0 ? m->raw() : 0;
}

} // namespace

long long FirstAnniversaryNumber(long long ymd)
{
    if (ymd <= 0)
        return 0;
    const long long year = ymd / 10000;
    const int month = int(ymd / 100 % 100), day = int(ymd % 100);
    // A purchase of 29 February has its anniversary on 28 February: the last day of that month.
    const long long next = year + 1;
    const bool leap = next % 4 == 0 && (next % 100 != 0 || next % 400 == 0);
    return next * 10000 + month * 100 + (month == 2 && day == 29 && !leap ? 28 : day);
}

bool HeldTwelveMonthsNumbers(long long buy, long long sale)
{
    const long long anniversary = FirstAnniversaryNumber(buy);
    return anniversary != 0 && sale > 0 && sale > anniversary;
}

long long FirstAnniversary(const QString& ymd)
{
    if (const long long n = RealDateNumber(ymd))
        return FirstAnniversaryNumber(n);
    const auto d = DateFromYmd(ymd.trimmed());
    if (!d)
        return 0;
    int year = 0, month = 0, day = 0;
    d->getDate(&year, &month, &day);
    return FirstAnniversaryNumber((long long)year * 10000 + month * 100 + day);
}

bool HeldTwelveMonths(const QString& buyYmd, const QString& saleYmd)
{
    // Eight digits of a real date on both sides, the common case, without the calendar.
    const long long buy = RealDateNumber(buyYmd), sale = RealDateNumber(saleYmd);
    if (buy && sale)
        return HeldTwelveMonthsNumbers(buy, sale);
    const long long anniversary = FirstAnniversary(buyYmd);
    return anniversary != 0 && DateFromYmd(saleYmd.trimmed()) && DateNumber(saleYmd) > anniversary;
}

bool DiscountAllowed(const QString& saleYmd) { return DiscountAllowed(DateNumber(saleYmd)); }

bool DiscountAllowed(long long saleDateNumber) { return saleDateNumber > indexation::LastUndiscountedSale; }

namespace {

std::optional<Money> indexedGainLessDiscount(Money gain, Money pct)
{
    return gain.times((Money::fromInt(100) - pct).toDouble() / 100.0, Rounding::HalfEven);
}

IndexClass indexClassOfNumber(long long bought, bool markedNotIndexed)
{
    using namespace indexation;
    if (bought < FirstIndexedBuy || markedNotIndexed)
        return IndexClass::NotIndexed;
    return bought > LastIndexedBuy ? IndexClass::AfterFreeze : IndexClass::Indexed;
}

} // namespace

std::optional<Money> DiscountedGain(Money gain, Money pct, const QString& buyYmd, const QString& saleYmd,
                                    bool& applied)
{
    applied = gain.raw() > 0 && DiscountAllowed(saleYmd) && HeldTwelveMonths(buyYmd, saleYmd);
    return applied ? indexedGainLessDiscount(gain, pct) : gain;
}

std::optional<Money> DiscountedGain(Money gain, Money pct, long long buy, long long sale, bool& applied)
{
    applied = gain.raw() > 0 && DiscountAllowed(sale) && HeldTwelveMonthsNumbers(buy, sale);
    return applied ? indexedGainLessDiscount(gain, pct) : gain;
}

std::optional<Money> NetCapitalGain(const CapitalGainsPools& pools, Money pct)
{
    const auto leftOfPlain = pools.losses.raw() == std::numeric_limits<std::int64_t>::min()
                                 ? std::nullopt
                                 : pools.nonDiscountable.plus(-pools.losses);
    if (!leftOfPlain)
        return std::nullopt;
    if (leftOfPlain->raw() >= 0) {
        const auto discounted = indexedGainLessDiscount(pools.discountable, pct);
        return discounted ? leftOfPlain->plus(*discounted) : std::nullopt;
    }
    // The losses beyond the plain gains come off the discountable gains before the discount.
    const auto left = pools.discountable.plus(*leftOfPlain);
    if (!left || left->raw() <= 0)
        return left;
    return indexedGainLessDiscount(*left, pct);
}

// The choice, with k = 1 - pct/100, losses L and the undiscounted gains P, discountable D:
//   net = P - L + kD            when P >= L
//       = k(P + D - L)          when P < L <= P + D
//       = P + D - L             when less (a net loss, no discount).
// Indexing a gain moves it from D (as g) to P (as a <= g). Where a < kg every piece falls, so
// it is indexed whatever else is chosen. A gain with a >= g never lowers anything. For the
// rest (kg <= a < g): if indexing all of them gives a net loss, that is the least net; else
// with R = L - P the losses the undiscounted gains leave, a set S of them gives
//   net = k(P + D - L) - k.sum(g - a) + (1 - k).max(0, sum(a) - R)
// so the best set packs indexed gains into R, each worth k(g - a), every dollar past R
// costing 1 - k: a knapsack with whole rows (subset-sum in the worst case, so no greedy or
// threshold on the ratios is exact; indexing rows in ratio order until the losses are used
// misses sets that fill R better). It is solved exactly by the sets' Pareto frontier
// (indexed total below R against value), a set past R being final since any further row
// costs more than it is worth.
std::vector<bool> ChooseIndexation(const CapitalGainsPools& fixed, const std::vector<EitherMethodGain>& open, Money pct)
{
    using I = __int128;
    constexpr std::int64_t Whole = 1000000;  // 100% as a raw percentage
    std::vector<bool> indexed(open.size(), false);
    const std::int64_t p = pct.raw();
    // Everything below is scaled by Whole: k.x is (Whole - p).x, (1 - k).x is p.x.
    const auto alone = [p](const EitherMethodGain& e) {
        return I(e.indexed.raw()) * Whole - I(Whole - p) * e.gain.raw();  // Whole (a - kg)
    };
    if (p < 0 || p > Whole) {
        for (size_t i = 0; i < open.size(); ++i)
            indexed[i] = alone(open[i]) < 0;
        return indexed;
    }
    I plain = fixed.nonDiscountable.raw();
    I discountable = fixed.discountable.raw();
    const I losses = fixed.losses.raw();
    // The gains whose method depends on the others, with their indexed gain (weight) and what
    // indexing them saves below R (worth).
    struct Row {
        size_t at;
        I weight, worth;
    };
    std::vector<Row> rows;
    I saving = 0;  // sum(g - a) of those
    for (size_t i = 0; i < open.size(); ++i) {
        const std::int64_t a = open[i].indexed.raw(), g = open[i].gain.raw();
        if (alone(open[i]) < 0) {
            indexed[i] = true;
            plain += a;
        } else {
            discountable += g;
            if (a < g) {
                rows.push_back({i, a, I(Whole - p) * (I(g) - a)});
                saving += I(g) - a;
            }
        }
    }
    if (rows.empty())
        return indexed;
    if (plain + discountable - losses - saving < 0) {
        for (const Row& r : rows)
            indexed[r.at] = true;
        return indexed;
    }
    const I room = losses - plain;  // R
    // A gain worth nothing below R (a discount of 100%) is not indexed: past a net loss it
    // only costs.
    std::erase_if(rows, [](const Row& r) { return r.worth <= 0; });
    if (room <= 0 || rows.empty())
        return indexed;

    // Best worth per dollar first, so that the fractional fill of what is left of R bounds
    // what any state can still reach (every weight is above 0: a gain of indexed gain 0 has
    // a below kg and is indexed alone).
    std::stable_sort(rows.begin(), rows.end(), [](const Row& x, const Row& y) {
        return x.worth * y.weight > y.worth * x.weight;
    });
    const size_t n = rows.size();
    std::vector<I> sumWeight(n + 1, 0), sumWorth(n + 1, 0);
    for (size_t j = 0; j < n; ++j) {
        sumWeight[j + 1] = sumWeight[j] + rows[j].weight;
        sumWorth[j + 1] = sumWorth[j] + rows[j].worth;
    }
    // The most a set of indexed total `w` and worth `v` can reach with rows from `next` on.
    const auto reach = [&](I w, I v, size_t next) {
        const I left = room - w;
        size_t m = size_t(std::upper_bound(sumWeight.begin() + std::ptrdiff_t(next), sumWeight.end(),
                                           sumWeight[next] + left)
                          - sumWeight.begin()) - 1;
        I bound = v + sumWorth[m] - sumWorth[next];
        if (m < n) {
            const I part = rows[m].worth * (left - (sumWeight[m] - sumWeight[next]));
            bound += (part + rows[m].weight - 1) / rows[m].weight;
        }
        return bound;
    };

    // The frontier: sets by indexed total W below R, each worth more than every set of a
    // smaller W. A set that reaches R is final: any further row costs p.a - worth >= 0 more.
    struct Node {
        std::int32_t row, parent;  // in `rows`, and the set it extends (-1: none)
    };
    struct State {
        I W, V;
        std::int32_t node;
    };
    std::vector<Node> nodes;
    std::vector<State> frontier{{0, 0, -1}}, grown, merged;
    I bestV = 0;  // the empty set: every gain discounted
    std::int32_t bestNode = -1;
    constexpr size_t Limit = 1 << 20;
    for (size_t j = 0; j < n; ++j) {
        const Row& r = rows[j];
        grown.clear();
        for (const State& st : frontier) {
            const I w = st.W + r.weight;
            const I v = st.V + r.worth - (w > room ? I(p) * (w - room) : 0);
            if (w < room) {
                grown.push_back({w, v, st.node});  // node: the parent until kept
            } else if (v > bestV) {
                nodes.push_back({std::int32_t(j), st.node});
                bestV = v;
                bestNode = std::int32_t(nodes.size() - 1);
            }
        }
        // Merge by W; a state stays only when worth more than every state of smaller W (on
        // equal worth the one already there, with fewer indexed gains) and when it can still
        // beat the best set found.
        merged.clear();
        size_t x = 0, y = 0;
        while (x < frontier.size() || y < grown.size()) {
            const bool old = y == grown.size() || (x < frontier.size() && frontier[x].W <= grown[y].W);
            State st = old ? frontier[x++] : grown[y++];
            if (!merged.empty() && st.V <= merged.back().V)
                continue;
            if (!merged.empty() && st.W == merged.back().W)
                merged.pop_back();
            if (!old) {
                nodes.push_back({std::int32_t(j), st.node});
                st.node = std::int32_t(nodes.size() - 1);
            }
            if (st.V > bestV) {
                bestV = st.V;
                bestNode = st.node;
            }
            merged.push_back(st);
        }
        frontier.clear();
        for (const State& st : merged)
            if (reach(st.W, st.V, j + 1) > bestV)
                frontier.push_back(st);
        // A guard against a pathological year (a million sets none of which dominates another
        // nor is bounded out, as with many rows of one ratio): keep the best of each of
        // `Limit` equal bands of W.
        if (frontier.size() > Limit) {
            merged.clear();
            const I band = room / I(Limit) + 1;
            for (const State& st : frontier) {
                if (!merged.empty() && merged.back().W / band == st.W / band)
                    merged.back() = st;  // worth more than the one before it
                else
                    merged.push_back(st);
            }
            frontier.swap(merged);
        }
    }
    for (std::int32_t node = bestNode; node >= 0; node = nodes[size_t(node)].parent)
        indexed[rows[size_t(nodes[size_t(node)].row)].at] = true;
    return indexed;
}

IndexClass IndexClassOf(const QString& buyYmd, const QString& details)
{
    return indexClassOfNumber(DateNumber(buyYmd), details.startsWith(indexation::NotIndexedMark));
}

IndexClass IndexClassOf(QByteArrayView buyYmd, QByteArrayView details)
{
    // The mark is plain letters, read alike from the stored bytes as from their text.
    return indexClassOfNumber(DateNumber(buyYmd),
                              QLatin1StringView(details.data(), details.size()).startsWith(indexation::NotIndexedMark));
}

float DisposalIndex(const QString& saleYmd, float index)
{
    return DateNumber(saleYmd) > indexation::FreezeDate ? indexation::FrozenIndex : index;
}

Money IndexationFactor(float saleIndex, float buyIndex)
{
    const std::int64_t s = indexRaw(saleIndex);
    const std::int64_t b = indexRaw(buyIndex);
    if (s == 0 || b == 0)
        return {};
    // Thousandths of the exact quotient, halves up (both are positive).
    __int128 thousandths = (__int128(s) * 2000 + b) / (__int128(b) * 2);
    // A quarter whose index fell below the purchase's leaves the cost as it was.
    if (thousandths < 1000)
        thousandths = 1000;
    if (thousandths > std::numeric_limits<std::int64_t>::max() / 10)
        return {};
    return Money::fromRaw(std::int64_t(thousandths) * 10);
}

bool CalcIndexedGain(const QString& buyDate, const QString& saleDate, float& buyIndex,
                     float& saleIndex, Money cost, Money proceeds, Money gain, Money& indexedGain,
                     bool& byRule, const QString& details, const IndexTable& table,
                     std::optional<Money> indexedCost)
{
    using namespace indexation;
    if (saleDate.trimmed().isEmpty() || buyDate.trimmed().isEmpty()) {
        indexedGain = {};
        return true;
    }
    const long long bought = DateNumber(buyDate);
    if (bought < FirstIndexedBuy || details.startsWith(NotIndexedMark)) {
        buyIndex = 0;
        saleIndex = 0;
        indexedGain = {};
        byRule = true;
        return true;
    }
    if (bought > LastIndexedBuy) {
        buyIndex = 0;
        saleIndex = 0;
        indexedGain = gain;
        return true;
    }
    // A slip in a stored or chosen index is no figure: it is looked up as one not known.
    if (!UsableIndex(buyIndex))
        buyIndex = 0;
    if (!UsableIndex(saleIndex))
        saleIndex = 0;
    // The purchase's quarter from the list whenever it is not known yet (a sale entered
    // before the index numbers were applied).
    if (buyIndex == 0) {
        float found = 0;
        bool ok = false;
        GetCpiIndex(table, buyDate, found, ok);
        if (ok) {
            buyIndex = found;
            saleIndex = DisposalIndex(saleDate, saleIndex);
        }
    }
    if (saleIndex == 0) {
        saleIndex = DisposalIndex(saleDate, 0);
        if (saleIndex == 0) {
            float found = 0;
            bool ok = false;
            GetCpiIndex(table, saleDate, found, ok);
            if (ok)
                saleIndex = found;
        }
    }

    // Indexation never applies to a holding of twelve months or less, nor changes a loss.
    if (!HeldTwelveMonths(buyDate, saleDate) || proceeds < cost) {
        indexedGain = gain;
        byRule = true;
        return true;
    }
    const Money factor = IndexationFactor(saleIndex, buyIndex);
    if (factor.isZero()) {
        indexedGain = {};
        return false;
    }
    if (!indexedCost)
        indexedCost = cost.times(factor, Rounding::HalfEven);
    if (!indexedCost) {
        indexedGain = {};
        return true;
    }
    indexedGain = proceeds - *indexedCost;
    if (proceeds > *indexedCost)
        return true;
    indexedGain = {};
    byRule = true;
    return true;
}

} // namespace vemo
