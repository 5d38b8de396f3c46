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
