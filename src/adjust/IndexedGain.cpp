#include "adjust/IndexedGain.h"
#include "core/Dates.h"
#include <QDate>
#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <optional>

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
// misses sets that fill R better). It is searched by the sets' Pareto frontier (indexed total
// below R against value), a set past R being final since any further row costs more than it
// is worth, and each set kept only while the best it can still reach beats the best found.
// The frontier has a cap set by the number of rows, so that the work is bounded whatever the
// rows (rows of one ratio make every set of the frontier worth keeping); past the cap only the
// best set of each band of indexed totals is kept, and the search is no longer a proof.
namespace {

using Wide = __int128;
constexpr std::int64_t WholePct = 1000000;  // 100% as a raw percentage

// A gain whose method depends on the others: its indexed gain (weight) and what indexing it
// takes off the gains (saving, g - a), both raw.
struct OpenGain {
    size_t at;
    std::int64_t weight, saving;
};

// The search over the gains `rows` (best saving per dollar first) with `room` the losses
// left, value scaled as k' = WholePct - p per dollar saved and p per dollar past the room.
class IndexationSearch {
public:
    IndexationSearch(const std::vector<OpenGain>& rows, std::int64_t room, std::int64_t p)
        : rows_(rows), room_(room), k_(WholePct - p), c_(p)
    {
        const size_t n = rows_.size();
        restSaving_.assign(n + 1, 0);
        for (size_t j = n; j-- > 0;)
            restSaving_[j] = restSaving_[j + 1] + rows_[j].saving;
        // Every set of up to 20 rows is kept; a longer year gets a fixed amount of work shared
        // among its rows.
        cap_ = n <= 20 ? MaxCap : std::clamp<size_t>(WorkPerYear / n, MinCap, MaxCap);
    }

    // The best set found (positions in `rows`); `proven` when it is the best there is.
    std::vector<bool> run(bool& proven)
    {
        const size_t n = rows_.size();
        greedy();
        const Wide bound = upperBound();
        bool exact = true;
        std::vector<State> frontier{{0, 0, -1}}, merged;
        for (size_t j = 0; j < n && !frontier.empty() && bestV_ < bound; ++j) {
            const OpenGain& r = rows_[j];
            // The frontier with row j added keeps its order by W: those still below the room
            // are merged in, the rest are final (any further row costs more than it saves).
            size_t below = frontier.size();
            while (below > 0 && frontier[below - 1].W + r.weight >= room_) {
                const State& st = frontier[--below];
                const Wide v = Wide(k_) * (st.S + r.saving) - Wide(c_) * (st.W + r.weight - room_);
                if (v > bestV_) {
                    bestV_ = v;
                    bestNode_ = newNode(std::int32_t(j), st.node);
                    fromGreedy_ = false;
                }
            }
            // Merge by W; a set stays only when it saves more than every set of smaller W (on
            // equal saving the one already there, with fewer indexed gains).
            merged.clear();
            size_t x = 0, y = 0;
            while (x < frontier.size() || y < below) {
                const bool old = y == below || (x < frontier.size() && frontier[x].W <= frontier[y].W + r.weight);
                State st = old ? frontier[x++] : State{frontier[y].W + r.weight, frontier[y].S + r.saving, frontier[y].node};
                if (!old)
                    ++y;
                if (!merged.empty() && st.S <= merged.back().S)
                    continue;
                if (!merged.empty() && st.W == merged.back().W)
                    merged.pop_back();
                if (!old)
                    st.node = newNode(std::int32_t(j), st.node);
                if (const Wide v = Wide(k_) * st.S; v > bestV_) {
                    bestV_ = v;
                    bestNode_ = st.node;
                    fromGreedy_ = false;
                }
                merged.push_back(st);
            }
            frontier.clear();
            for (const State& st : merged)
                if (canBeat(st, j + 1))
                    frontier.push_back(st);
            if (frontier.size() > cap_) {
                exact = false;
                trim(frontier);
            }
            if (nodes_.size() > collectAt_ && !collect(frontier)) {
                // The sets' rows outgrow their bound: fewer sets from here on.
                exact = false;
                cap_ = std::max(MinCap, cap_ / 2);
                trim(frontier);
                collect(frontier);
            }
        }
        proven = exact || bestV_ >= bound;
        std::vector<bool> chosen(n, false);
        if (fromGreedy_)
            return greedy_;
        for (std::int32_t node = bestNode_; node >= 0; node = nodes_[size_t(node)].parent)
            chosen[size_t(nodes_[size_t(node)].row)] = true;
        return chosen;
    }

private:
    // Indexed total W below the room and saving S of a set, and the last row it took.
    struct State {
        std::int64_t W, S;
        std::int32_t node;
    };
    struct Node {
        std::int32_t row, parent;  // in rows_, and the set it extends (-1: none)
    };
    static constexpr size_t WorkPerYear = size_t(1) << 23;
    static constexpr size_t MinCap = 256, MaxCap = size_t(1) << 20;
    static constexpr size_t NodeLimit = size_t(1) << 21;

    std::int32_t newNode(std::int32_t row, std::int32_t parent)
    {
        nodes_.push_back({row, parent});
        return std::int32_t(nodes_.size() - 1);
    }

    // Whether a set, with rows from `next` on still open, can reach more than the best found:
    // at most every saving left, and at most the room left filled at the best ratio left.
    bool canBeat(const State& st, size_t next) const
    {
        if (next >= rows_.size())
            return false;
        const Wide v = Wide(k_) * st.S;
        if (v + Wide(k_) * restSaving_[next] <= bestV_)
            return false;
        const OpenGain& r = rows_[next];
        return (v - bestV_) * r.weight + Wide(k_) * (room_ - st.W) * r.saving > 0;
    }

    // The fractional fill of the room in ratio order: nothing can be worth more.
    Wide upperBound() const
    {
        std::int64_t w = 0, s = 0;
        for (const OpenGain& r : rows_) {
            if (w + r.weight > room_) {
                const Wide part = Wide(k_) * (room_ - w) * r.saving;
                return Wide(k_) * s + (part + r.weight - 1) / r.weight;
            }
            w += r.weight;
            s += r.saving;
        }
        return Wide(k_) * s;
    }

    // The rows in ratio order while they fit below the room, and the best one to cross it.
    void greedy()
    {
        greedy_.assign(rows_.size(), false);
        std::int64_t w = 0, s = 0;
        std::optional<size_t> crossing;
        Wide crossingV = 0;
        for (size_t j = 0; j < rows_.size(); ++j) {
            const OpenGain& r = rows_[j];
            if (w + r.weight < room_) {
                w += r.weight;
                s += r.saving;
                greedy_[j] = true;
                continue;
            }
            const Wide v = Wide(k_) * (s + r.saving) - Wide(c_) * (w + r.weight - room_);
            if (!crossing || v > crossingV) {
                crossing = j;
                crossingV = v;
            }
        }
        bestV_ = Wide(k_) * s;
        // A row that crosses after the rows that fit: its value is at least its own with
        // fewer rows before it. Those rows and it are the set crossingV was counted of.
        if (crossing && crossingV > bestV_) {
            bestV_ = crossingV;
            for (size_t j = *crossing + 1; j < rows_.size(); ++j)
                greedy_[j] = false;
            greedy_[*crossing] = true;
        }
        fromGreedy_ = bestV_ > 0;
    }

    // The best set of each of cap_ equal bands of W.
    void trim(std::vector<State>& frontier) const
    {
        const std::int64_t band = room_ / std::int64_t(cap_) + 1;
        size_t kept = 0;
        for (const State& st : frontier) {
            if (kept > 0 && frontier[kept - 1].W / band == st.W / band)
                frontier[kept - 1] = st;  // saves more than the one before it
            else
                frontier[kept++] = st;
        }
        frontier.resize(kept);
    }

    // Drops the nodes no set of the frontier (nor the best) goes through; false when those
    // left are over the limit.
    bool collect(std::vector<State>& frontier)
    {
        std::vector<std::int32_t> to(nodes_.size(), -1);
        const auto mark = [&](std::int32_t node) {
            for (; node >= 0 && to[size_t(node)] < 0; node = nodes_[size_t(node)].parent)
                to[size_t(node)] = 0;
        };
        for (const State& st : frontier)
            mark(st.node);
        if (!fromGreedy_)
            mark(bestNode_);
        // A parent is always made before its child, so one pass renumbers both.
        std::int32_t live = 0;
        for (size_t i = 0; i < nodes_.size(); ++i) {
            if (to[i] < 0)
                continue;
            const Node nd = nodes_[i];
            nodes_[size_t(live)] = {nd.row, nd.parent < 0 ? -1 : to[size_t(nd.parent)]};
            to[i] = live++;
        }
        nodes_.resize(size_t(live));
        nodes_.shrink_to_fit();
        for (State& st : frontier)
            st.node = st.node < 0 ? -1 : to[size_t(st.node)];
        if (!fromGreedy_ && bestNode_ >= 0)
            bestNode_ = to[size_t(bestNode_)];
        collectAt_ = std::max(CollectFirst, 2 * size_t(live));
        return size_t(live) <= NodeLimit;
    }
    static constexpr size_t CollectFirst = size_t(1) << 20;

    const std::vector<OpenGain>& rows_;
    const std::int64_t room_, k_, c_;
    std::vector<std::int64_t> restSaving_;  // the savings of rows j.. on
    size_t cap_ = MaxCap;
    std::vector<Node> nodes_;
    size_t collectAt_ = CollectFirst;
    Wide bestV_ = 0;
    std::int32_t bestNode_ = -1;
    std::vector<bool> greedy_;
    bool fromGreedy_ = false;
};

// The net of `fixed` with the gains `indexed` taken by indexation; nullopt on overflow.
std::optional<Money> netWithChoice(CapitalGainsPools pools, const std::vector<EitherMethodGain>& open,
                                   const std::vector<bool>& indexed, Money pct)
{
    for (size_t i = 0; i < open.size(); ++i) {
        Money& pool = indexed[i] ? pools.nonDiscountable : pools.discountable;
        const auto sum = pool.plus(indexed[i] ? open[i].indexed : open[i].gain);
        if (!sum)
            return std::nullopt;
        pool = *sum;
    }
    return NetCapitalGain(pools, pct);
}

} // namespace

std::vector<bool> ChooseIndexation(const CapitalGainsPools& fixed, const std::vector<EitherMethodGain>& open, Money pct,
                                   bool* proven)
{
    using I = Wide;
    constexpr std::int64_t Whole = WholePct;
    bool exact = true;
    std::vector<bool> indexed(open.size(), false);
    const std::int64_t p = pct.raw();
    // Each row by its own lower figure: what the year's choice is never worse than.
    std::vector<bool> byRow(open.size(), false);
    for (size_t i = 0; i < open.size(); ++i) {
        const auto less = indexedGainLessDiscount(open[i].gain, pct);
        byRow[i] = less && open[i].indexed < *less;
    }
    const auto finish = [&]() {
        if (proven)
            *proven = exact;
        const auto chosenNet = netWithChoice(fixed, open, indexed, pct);
        const auto byRowNet = netWithChoice(fixed, open, byRow, pct);
        if (byRowNet && (!chosenNet || *byRowNet < *chosenNet))
            return byRow;
        return indexed;
    };
    // Everything below is scaled by Whole: k.x is (Whole - p).x, (1 - k).x is p.x.
    const auto alone = [p](const EitherMethodGain& e) {
        return I(e.indexed.raw()) * Whole - I(Whole - p) * e.gain.raw();  // Whole (a - kg)
    };
    if (p < 0 || p > Whole) {
        for (size_t i = 0; i < open.size(); ++i)
            indexed[i] = alone(open[i]) < 0;
        return finish();
    }
    I plain = fixed.nonDiscountable.raw();
    I discountable = fixed.discountable.raw();
    const I losses = fixed.losses.raw();
    std::vector<OpenGain> rows;
    I saving = 0, weights = 0;  // sum(g - a) and sum(a) of those
    for (size_t i = 0; i < open.size(); ++i) {
        const std::int64_t a = open[i].indexed.raw(), g = open[i].gain.raw();
        if (alone(open[i]) < 0) {
            indexed[i] = true;
            plain += a;
        } else {
            discountable += g;
            if (a < g) {
                rows.push_back({i, a, std::int64_t(I(g) - a)});
                saving += I(g) - a;
                weights += a;
            }
        }
    }
    if (rows.empty())
        return finish();
    if (plain + discountable - losses - saving < 0) {
        for (const OpenGain& r : rows)
            indexed[r.at] = true;
        return finish();
    }
    const I room = losses - plain;  // R
    // A gain worth nothing below R (a discount of 100%) is not indexed: past a net loss it
    // only costs. Every weight left is above 0: a gain of indexed gain 0 has a below kg and
    // is indexed alone.
    if (p == Whole)
        rows.clear();
    if (room <= 0 || rows.empty())
        return finish();
    // Figures beyond any year's (a hundred billion dollars) would overflow the search's
    // arithmetic: the rows then keep their own lower figures.
    constexpr I Largest = I(1) << 50;
    if (room > Largest || saving > Largest || weights > Largest) {
        exact = false;
        indexed = byRow;
        return finish();
    }
    // Best saving per dollar first, so that the room left filled at the next row's ratio
    // bounds what any set can still reach.
    std::stable_sort(rows.begin(), rows.end(), [](const OpenGain& x, const OpenGain& y) {
        return I(x.saving) * y.weight > I(y.saving) * x.weight;
    });
    try {
        IndexationSearch search(rows, std::int64_t(room), p);
        const std::vector<bool> best = search.run(exact);
        for (size_t j = 0; j < rows.size(); ++j)
            if (best[j])
                indexed[rows[j].at] = true;
    } catch (const std::bad_alloc&) {
        // Its memory is bounded, but a machine may still be short of it: the rows then keep
        // their own lower figures rather than end the program.
        exact = false;
        indexed = byRow;
    }
    return finish();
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
