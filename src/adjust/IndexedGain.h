#pragma once
// The capital gain of a parcel by the indexation method, and the rules that say when
// indexation does not apply. Every indexed cost of the program is worked out here.
#include "adjust/IndexNumbers.h"
#include "core/Money.h"
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <vector>

namespace vemo {

namespace indexation {
// Capital gains tax, and with it indexation, applies to assets acquired from 20 September 1985.
inline constexpr long long FirstIndexedBuy = 19850920;
// Indexation stops at this date: a later disposal takes the frozen index, a later
// acquisition is not indexed.
inline constexpr long long FreezeDate = 19990930;
// Indexation is for assets acquired by 21 September 1999: a purchase dated after it is not
// indexed (the freeze date above only fixes the disposal index).
inline constexpr long long LastIndexedBuy = 19990921;
// The index of the quarter ending 30 September 1999.
inline constexpr float FrozenIndex = 123.4f;
// The first two characters of Details that keep a holding out of indexation (case-sensitive).
inline const QString NotIndexedMark = QStringLiteral("NI");
// The discount is granted only to a disposal dated after this (21 September 1999).
inline constexpr long long LastUndiscountedSale = 19990921;
} // namespace indexation

// The first anniversary of a "yyyymmdd" date as a number: the same day and month a year
// later, 28 February for a date of 29 February; 0 when the text is no date.
long long FirstAnniversary(const QString& ymd);

// Held at least twelve months: the sale (or valuation) is dated after the first anniversary
// of the purchase, neither day counted. False when either text is no date.
bool HeldTwelveMonths(const QString& buyYmd, const QString& saleYmd);

// The same rule on the numbers of real dates (core/Dates' RealDateNumber), for a report that
// turns every row's dates through it: no calendar conversions. 0 stands for no date.
long long FirstAnniversaryNumber(long long ymd);
bool HeldTwelveMonthsNumbers(long long buy, long long sale);

// Whether a disposal dated `saleYmd` may take the percentage discount at all.
bool DiscountAllowed(const QString& saleYmd);
bool DiscountAllowed(long long saleDateNumber);  // of the sale date's DateNumber

// The gain after the discount percentage `pct` (to four decimals, ties to even) when the
// discount applies (a gain, a disposal after 21 September 1999, held twelve months); else the
// gain itself. `applied` says which; nullopt on overflow.
std::optional<Money> DiscountedGain(Money gain, Money pct, const QString& buyYmd, const QString& saleYmd,
                                    bool& applied);
// The same of the numbers of two real dates (RealDateNumber's).
std::optional<Money> DiscountedGain(Money gain, Money pct, long long buy, long long sale, bool& applied);

// The year's capital gains by kind, as a report adds them up: the gains that take no discount
// (indexed gains, gains held twelve months or less, disposals before the discount), the
// discountable gains before their discount, and the losses (as positive amounts).
struct CapitalGainsPools {
    Money nonDiscountable;
    Money discountable;
    Money losses;
};
// The net capital gain: the losses taken first from the gains that get no discount, then from
// the discountable ones, and only then the discount `pct` on what discountable gain is left
// (to four decimals, ties to even). A net loss is negative and gets no discount. nullopt on
// overflow.
std::optional<Money> NetCapitalGain(const CapitalGainsPools& pools, Money pct);

// A gain of the year that may be worked out by either method (held twelve months, bought
// within the indexation years, disposed of when the discount applies): its indexed gain and
// its gain before the discount.
struct EitherMethodGain {
    Money indexed;
    Money gain;
};
// For each of `open`, whether it takes the indexation method: the choice that makes the
// year's net capital gain (NetCapitalGain of `fixed` with each gain added to its method's
// pool: an indexed gain to the gains without discount, else the gain to the discountable
// ones) the least. A choice that changes nothing keeps the discount. Losses come off the
// undiscounted gains first, so with losses a gain whose indexed figure is the higher one may
// still be better indexed, and whole rows make the best set a subset-sum (see the .cpp). The
// search is bounded in time and memory whatever the rows: it is exact where it can finish
// or meet its upper bound (`proven`, when given, says so), and its choice never gives a net
// above that of each row taking its own lower figure.
std::vector<bool> ChooseIndexation(const CapitalGainsPools& fixed, const std::vector<EitherMethodGain>& open,
                                   Money pct, bool* proven = nullptr);

// Where the purchase date lies for indexation: before capital gains tax (or marked "NI"),
// within the indexation years, or after the freeze.
enum class IndexClass { NotIndexed, Indexed, AfterFreeze };
IndexClass IndexClassOf(const QString& buyYmd, const QString& details);
// The same of a record's stored bytes.
IndexClass IndexClassOf(QByteArrayView buyYmd, QByteArrayView details);

// The index a disposal dated `saleYmd` is indexed to: `index` (its own quarter's, or the one
// chosen), or the September 1999 quarter's for a disposal after the freeze.
float DisposalIndex(const QString& saleYmd, float index);

// saleIndex / buyIndex to three decimals, a fourth decimal of 5 or more rounding up, as the
// indexation factor is worked out, and never below 1 (indexation never raises a gain); 0 when
// either index is not usable (UsableIndex).
Money IndexationFactor(float saleIndex, float buyIndex);

// The indexed gain of a parcel bought on `buyDate` and sold (or valued) on `saleDate`
// ("yyyymmdd"). `buyIndex` and `saleIndex` (0 = not known yet) are looked up in `table` where
// needed and written back; `details` is the Details text of the record concerned (the sale
// record, or the holding's purchase for an unrealised gain). `byRule` is only ever set, to
// true, when the result comes from an exclusion or a limiting rule. An index passed in that is
// not usable counts as not known. Returns false when the indexed gain could not be worked out
// because an index number is missing from `table` (the result is then 0 and stands for
// nothing): `buyIndex` left 0 names the purchase's quarter, else the sale's. `indexedCost`, when given, is the indexed cost worked out elsewhere (a parcel
// bought by instalments, each indexed from its own quarter), used in place of the cost times
// the factor.
bool CalcIndexedGain(const QString& buyDate, const QString& saleDate, float& buyIndex,
                     float& saleIndex, Money cost, Money proceeds, Money gain, Money& indexedGain,
                     bool& byRule, const QString& details, const IndexTable& table,
                     std::optional<Money> indexedCost = std::nullopt);

} // namespace vemo
