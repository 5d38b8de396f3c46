// The indexed gain: the indexation factor as the tax law rounds it, the exclusions (before
// 20 September 1985, "NI", both dates after the freeze), the frozen index, the twelve-month
// rule and the limits that keep indexation from making or deepening a loss; and the discount's
// own two conditions.
#include "adjust/IndexedGain.h"
#include "core/Dates.h"
#include <QByteArray>
#include <QDate>
#include <gtest/gtest.h>
#include <array>
#include <random>

using namespace vemo;

namespace {
Money gainMoney(const char* text)
{
    return Money::fromDouble(QString::fromLatin1(text).toDouble()).value();
}

// ABS CPI, all groups, weighted average of eight capital cities, as the ATO lists it for the
// indexation method (quarters ending on the dates given).
const IndexTable AbsCpi = {
    {"19850930", 71.3f},  {"19851231", 72.7f},  {"19950331", 114.7f}, {"19950630", 116.2f},
    {"19950930", 117.6f}, {"19980630", 121.0f}, {"19990331", 121.8f}, {"19990630", 122.3f},
    {"19990930", 123.4f},
};

struct GainRun {
    float buyIndex;
    float saleIndex;
    Money indexedGain = gainMoney("-999");
    bool byRule = false;
    bool workedOut = false;
};

// Bought and sold on the given dates with cost 1,000.00; `gain` is proceeds less cost.
GainRun run(const char* buyDate, const char* saleDate, float buyIndex, float saleIndex,
        const char* proceeds, const QString& details = QString())
{
    GainRun r{buyIndex, saleIndex};
    const Money cost = gainMoney("1000");
    const Money p = gainMoney(proceeds);
    r.workedOut = CalcIndexedGain(QString::fromLatin1(buyDate), QString::fromLatin1(saleDate), r.buyIndex,
                    r.saleIndex, cost, p, p - cost, r.indexedGain, r.byRule, details, AbsCpi);
    return r;
}
} // namespace

TEST(IndexationFactor, IsTheQuotientToThreeDecimalsWithAFourthOfFiveRoundingUp)
{
    // ATO: divide the September 1999 CPI (123.4) by the CPI of the quarter the cost was
    // incurred in; round to 3 decimal places, up when the fourth decimal is 5 or more.
    const struct {
        float sale, buy;
        const char* factor;
    } cases[] = {
        {123.4f, 116.2f, "1.062"},  // 1.06196...
        {123.4f, 72.7f, "1.697"},   // 1.69738...
        {123.4f, 103.3f, "1.195"},  // 1.19457...: fourth decimal 5
        {123.4f, 106.6f, "1.158"},  // 1.15759...
        {110.0f, 100.0f, "1.100"},
        {123.4f, 123.4f, "1.000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IndexationFactor(c.sale, c.buy), gainMoney(c.factor)) << c.sale << " / " << c.buy;
    EXPECT_TRUE(IndexationFactor(123.4f, 0).isZero());
    EXPECT_TRUE(IndexationFactor(0, 100.0f).isZero());
    EXPECT_TRUE(IndexationFactor(123.4f, -5.0f).isZero());
}

TEST(CalcIndexedGain, HeldOverAYearBeforeTheFreeze)
{
    // Bought 10/5/1995, sold 1/6/1998, cost 1,000.00, indices 100.0 and 110.0: indexed cost 1,100.00.
    const struct {
        const char* proceeds;
        const char* indexedGain;
        bool byRule;
    } cases[] = {
        {"1200", "100", false},  // beyond the indexed cost
        {"1050", "0", true},     // the gain lies within the indexation
        {"1100", "0", true},     // exactly the indexed cost
        {"900", "-100", true},   // a loss stays the ordinary loss
        {"1000", "0", true},
    };
    for (const auto& c : cases) {
        const GainRun r = run("19950510", "19980601", 100.0f, 110.0f, c.proceeds);
        EXPECT_EQ(r.indexedGain, gainMoney(c.indexedGain)) << c.proceeds;
        EXPECT_EQ(r.byRule, c.byRule) << c.proceeds;
        EXPECT_FLOAT_EQ(r.buyIndex, 100.0f);
        EXPECT_FLOAT_EQ(r.saleIndex, 110.0f);
    }
}

TEST(CalcIndexedGain, TwelveMonthRuleGivesTheOrdinaryGainUpToTheFirstAnniversary)
{
    GainRun r = run("19950510", "19960510", 100.0f, 110.0f, "1200");
    EXPECT_EQ(r.indexedGain, gainMoney("200"));
    EXPECT_TRUE(r.byRule);

    // Bought 15/5/1998 (June 1998 index 121.0); the sale quarter is looked up (June 1999, 122.3).
    r = run("19980515", "19990515", 121.0f, 0, "1200");
    EXPECT_EQ(r.indexedGain, gainMoney("200"));
    EXPECT_TRUE(r.byRule);
    EXPECT_FLOAT_EQ(r.saleIndex, 122.3f);

    r = run("19980515", "19990516", 121.0f, 0, "1200");
    // 122.3 / 121.0 = 1.01074... -> 1.011; indexed cost 1,011.00.
    EXPECT_EQ(r.indexedGain, gainMoney("189"));
    EXPECT_FALSE(r.byRule);
}

TEST(CalcIndexedGain, ExclusionsGiveZeroAndClearTheIndices)
{
    const struct {
        const char* buyDate;
        const char* details;
    } cases[] = {
        {"19850630", ""},            // before capital gains tax
        {"19850919", ""},            // the day before it began
        {"19950510", "NI"},
        {"19950510", "NI holding"},
    };
    for (const auto& c : cases) {
        const GainRun r = run(c.buyDate, "19980601", 100.0f, 110.0f, "1200", QString::fromLatin1(c.details));
        EXPECT_TRUE(r.indexedGain.isZero()) << c.buyDate << c.details;
        EXPECT_EQ(r.buyIndex, 0);
        EXPECT_EQ(r.saleIndex, 0);
        EXPECT_TRUE(r.byRule);
    }
    for (const char* details : {"ni holding", " NI", "Nil"}) {
        const GainRun r = run("19950510", "19980601", 100.0f, 110.0f, "1200", QString::fromLatin1(details));
        EXPECT_EQ(r.indexedGain, gainMoney("100")) << details;
        EXPECT_FALSE(r.byRule);
    }
    // Acquired on the first day of capital gains tax: indexed.
    EXPECT_EQ(run("19850920", "19980601", 100.0f, 110.0f, "1200").indexedGain, gainMoney("100"));
}

TEST(CalcIndexedGain, BlankDatesGiveZeroAndTouchNothingElse)
{
    for (const auto& [buy, sale] : {std::pair{"", "19980601"}, std::pair{"19950510", "        "}}) {
        const GainRun r = run(buy, sale, 100.0f, 110.0f, "1200");
        EXPECT_TRUE(r.indexedGain.isZero());
        EXPECT_FLOAT_EQ(r.buyIndex, 100.0f);
        EXPECT_FLOAT_EQ(r.saleIndex, 110.0f);
        EXPECT_FALSE(r.byRule);
    }
}

TEST(CalcIndexedGain, BoughtAndSoldAfterTheFreezeIsTheOrdinaryGain)
{
    const GainRun r = run("19991115", "20010320", 124.1f, 132.7f, "1200");
    EXPECT_EQ(r.indexedGain, gainMoney("200"));
    EXPECT_EQ(r.buyIndex, 0);
    EXPECT_EQ(r.saleIndex, 0);
    EXPECT_FALSE(r.byRule);
}

TEST(CalcIndexedGain, SaleAfterTheFreezeUsesTheSeptember1999Index)
{
    // Bought 10/5/1995: June 1995 quarter 116.2 is looked up; the sale index becomes 123.4
    // whatever was passed. Factor 1.062, indexed cost 1,062.00 (not 1,061.96 from the raw quotient).
    GainRun r = run("19950510", "20020510", 0, 110.0f, "1200");
    EXPECT_FLOAT_EQ(r.buyIndex, 116.2f);
    EXPECT_FLOAT_EQ(r.saleIndex, 123.4f);
    EXPECT_EQ(r.indexedGain, gainMoney("138"));
    EXPECT_FALSE(r.byRule);

    // With the buy index passed, no look-up: a zero sale index is frozen at 123.4.
    r = run("19950510", "20020510", 103.3f, 0, "1200");
    EXPECT_FLOAT_EQ(r.saleIndex, 123.4f);
    EXPECT_EQ(r.indexedGain, gainMoney("5"));  // factor 1.195
}

TEST(CalcIndexedGain, APurchaseIndexNotStoredIsLookedUpForASaleBeforeTheFreezeToo)
{
    // Bought 10/5/1995 (June 1995, 116.2), sold 10/5/1998 (June 1998, 121.0), both looked up:
    // 121.0 / 116.2 = 1.04131 -> 1.041, indexed cost 1,041.00, indexed gain 1,200 - 1,041 = 159.
    const GainRun r = run("19950510", "19980510", 0, 0, "1200");
    EXPECT_TRUE(r.workedOut);
    EXPECT_FLOAT_EQ(r.buyIndex, 116.2f);
    EXPECT_FLOAT_EQ(r.saleIndex, 121.0f);
    EXPECT_EQ(r.indexedGain, gainMoney("159"));
}

TEST(CalcIndexedGain, AnIndexNotFoundIsSaidNotGivenAsZero)
{
    // The sale quarter (March 1997) is not in the table.
    GainRun r = run("19950510", "19970315", 116.2f, 0, "1200");
    EXPECT_FALSE(r.workedOut);
    EXPECT_TRUE(r.indexedGain.isZero());
    EXPECT_EQ(r.saleIndex, 0);

    // The buy quarter (June 1996) is not in the table: the buy index stays 0 and names it.
    r = run("19960510", "20020510", 0, 0, "1200");
    EXPECT_FALSE(r.workedOut);
    EXPECT_EQ(r.buyIndex, 0);
    EXPECT_FLOAT_EQ(r.saleIndex, 123.4f);

    // Neither a loss nor a gain within twelve months needs an index.
    r = run("19960510", "20020510", 0, 0, "900");
    EXPECT_TRUE(r.workedOut);
    EXPECT_EQ(r.indexedGain, gainMoney("-100"));
    r = run("19960510", "19970101", 0, 0, "1200");
    EXPECT_TRUE(r.workedOut);
    EXPECT_EQ(r.indexedGain, gainMoney("200"));
}

TEST(TwelveMonthRule, TheSaleMustFollowTheFirstAnniversary)
{
    // Held at least twelve months: the day of purchase and of sale not counted, so the sale
    // must be dated after the same day and month a year later (a 29 February purchase: 28 February).
    const struct {
        const char* buy;
        const char* sale;
        long long anniversary;
        bool held;
    } cases[] = {
        {"20190701", "20200701", 20200701, false},  // 366 days (29/2/2020 between), on the anniversary
        {"20190701", "20200702", 20200701, true},
        {"20180701", "20190701", 20190701, false},  // 365 days, on the anniversary
        {"20180701", "20190702", 20190701, true},
        {"20000229", "20010228", 20010228, false},
        {"20000229", "20010301", 20010228, true},
        {"20000301", "20010301", 20010301, false},
        {"20000101", "19990101", 20010101, false},  // sold before bought
        {"        ", "20010101", 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FirstAnniversary(QString::fromLatin1(c.buy)), c.anniversary) << c.buy;
        EXPECT_EQ(HeldTwelveMonths(QString::fromLatin1(c.buy), QString::fromLatin1(c.sale)), c.held)
            << c.buy << " " << c.sale;
    }
}

TEST(TwelveMonthRule, DateNumbersAgreeWithTheCalendarOnEveryDay)
{
    // Every day of 1896 to 2104 (leap and non-leap centuries, every month end, every 29
    // February): the number's anniversary is the calendar's date a year on, and the rule on
    // numbers says what the rule on texts says the day before, on and after the anniversary.
    for (QDate d(1896, 1, 1); d <= QDate(2104, 12, 31); d = d.addDays(1)) {
        const QByteArray ymd = d.toString(QStringLiteral("yyyyMMdd")).toLatin1();
        const long long n = RealDateNumber(ymd);
        ASSERT_EQ(n, ymd.toLongLong()) << ymd.constData();
        const QDate next = d.addYears(1);
        const long long anniversary = FirstAnniversaryNumber(n);
        ASSERT_EQ(anniversary, next.year() * 10000LL + next.month() * 100 + next.day()) << ymd.constData();
        ASSERT_EQ(anniversary, FirstAnniversary(QString::fromLatin1(ymd))) << ymd.constData();
        for (int shift = -1; shift <= 1; ++shift) {
            const QDate sale = next.addDays(shift);
            const QString saleYmd = sale.toString(QStringLiteral("yyyyMMdd"));
            ASSERT_EQ(HeldTwelveMonthsNumbers(n, RealDateNumber(saleYmd.toLatin1())), shift > 0)
                << ymd.constData() << " " << saleYmd.toStdString();
            ASSERT_EQ(HeldTwelveMonths(QString::fromLatin1(ymd), saleYmd), shift > 0);
        }
    }
}

TEST(TwelveMonthRule, OnlyEightDigitsOfARealDateHaveANumber)
{
    const struct {
        const char* text;
        long long number;
    } cases[] = {
        {"20000229", 20000229}, {"19000229", 0}, {"21000229", 0},  {"20240229", 20240229},
        {"20230229", 0},        {"20230431", 0}, {"20231301", 0},  {"20230100", 0},
        {"00000101", 0},        {"00010101", 10101}, {"99991231", 99991231}, {"        ", 0},
        {" 2023010", 0},        {"2023010 ", 0}, {"2023-1-1", 0},  {"202301011", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RealDateNumber(c.text), c.number) << c.text;
        // The texts' rule agrees: a text with no number has no anniversary.
        EXPECT_EQ(FirstAnniversary(QString::fromLatin1(c.text)) != 0, c.number != 0) << c.text;
    }
    EXPECT_EQ(FirstAnniversaryNumber(99991231), 100001231);
    EXPECT_EQ(FirstAnniversary(QStringLiteral("99991231")), 100001231);
    EXPECT_FALSE(HeldTwelveMonthsNumbers(0, 20010101));
    EXPECT_FALSE(HeldTwelveMonthsNumbers(19990101, 0));
    // The texts keep their own reading of blanks around a date.
    EXPECT_TRUE(HeldTwelveMonths(QStringLiteral(" 19990101 "), QStringLiteral("20000102")));
    EXPECT_FALSE(HeldTwelveMonths(QStringLiteral("19990101"), QStringLiteral("\t20000102")));
}

TEST(Discount, OnlyForASaleAfter21September1999HeldTwelveMonths)
{
    const Money pct = gainMoney("50");
    const struct {
        const char* buy;
        const char* sale;
        const char* gain;
        const char* after;
        bool applied;
    } cases[] = {
        {"19980101", "19990921", "1000", "1000", false},  // the discount did not exist yet
        {"19980101", "19990922", "1000", "500", true},
        {"19960101", "19960601", "1000", "1000", false},  // a 1996 sale: never
        {"20190701", "20200701", "1000", "1000", false},  // on the anniversary
        {"20190701", "20200702", "1000", "500", true},
        {"20190701", "20200702", "-100", "-100", false},  // a loss is never discounted
    };
    for (const auto& c : cases) {
        bool applied = !c.applied;
        const auto less = DiscountedGain(gainMoney(c.gain), pct, QString::fromLatin1(c.buy), QString::fromLatin1(c.sale),
                                         applied);
        ASSERT_TRUE(less.has_value());
        EXPECT_EQ(*less, gainMoney(c.after)) << c.sale;
        EXPECT_EQ(applied, c.applied) << c.sale;
    }
}

TEST(IndexationFactor, NeverBelowOneAndNoneForAnIndexThatIsASlip)
{
    // ATO appendix: March 1997 120.5, September 1997 119.7: 119.7 / 120.5 = 0.99336, which
    // counts as 1 (indexation never raises a gain).
    EXPECT_EQ(IndexationFactor(119.7f, 120.5f), gainMoney("1.000"));
    // A lost decimal point (1162.0 for 116.2) or a sign is no index at all.
    EXPECT_TRUE(IndexationFactor(1162.0f, 116.2f).isZero());
    EXPECT_TRUE(IndexationFactor(123.4f, 1000.0f).isZero());
    EXPECT_TRUE(IndexationFactor(-123.4f, 116.2f).isZero());
}

TEST(CalcIndexedGain, ASlipInAnIndexPassedInIsLookedUpOrNamedNeverAZeroGain)
{
    // Stored -116.2 (a sign) for the June 1995 quarter: looked up again (116.2); 1995 to
    // 10/5/98 (Jun 98, 121.0): 1.041, indexed cost 1,041.00, gain 1,200 - 1,041 = 159.00.
    GainRun r = run("19950510", "19980510", -116.2f, 121.0f, "1200");
    EXPECT_TRUE(r.workedOut);
    EXPECT_EQ(r.indexedGain, gainMoney("159"));
    EXPECT_FLOAT_EQ(r.buyIndex, 116.2f);
    // A purchase quarter the table lacks (June 1996) with 1198.0 stored (119.8 with the point
    // lost): not worked out, and the buy index left 0 names the purchase's quarter.
    r = run("19960510", "19980510", 1198.0f, 121.0f, "1200");
    EXPECT_FALSE(r.workedOut);
    EXPECT_EQ(r.buyIndex, 0);
    EXPECT_TRUE(r.indexedGain.isZero());
    // The same slip in the sale index (1210.0): the sale quarter is looked up (121.0).
    r = run("19950510", "19980510", 116.2f, 1210.0f, "1200");
    EXPECT_TRUE(r.workedOut);
    EXPECT_EQ(r.indexedGain, gainMoney("159"));
}

TEST(CalcIndexedGain, APurchaseAfter21September1999IsNotIndexed)
{
    // Bought 21/9/99: indexed to the frozen 123.4 from its quarter (123.4): factor 1.000.
    GainRun r = run("19990921", "20010101", 0, 0, "1200");
    EXPECT_TRUE(r.workedOut);
    EXPECT_FLOAT_EQ(r.buyIndex, 123.4f);
    EXPECT_EQ(r.indexedGain, gainMoney("200"));
    // Bought a day later: not indexed at all, its indices cleared, the plain gain.
    r = run("19990922", "20010101", 123.4f, 123.4f, "1200");
    EXPECT_TRUE(r.workedOut);
    EXPECT_EQ(r.buyIndex, 0);
    EXPECT_EQ(r.saleIndex, 0);
    EXPECT_EQ(r.indexedGain, gainMoney("200"));
    EXPECT_EQ(IndexClassOf(QStringLiteral("19990921"), QString()), IndexClass::Indexed);
    EXPECT_EQ(IndexClassOf(QStringLiteral("19990922"), QString()), IndexClass::AfterFreeze);
}

TEST(NetCapitalGain, LossesComeOffTheUndiscountedGainsFirstThenTheDiscount)
{
    // The ATO guide's order: capital losses first off the gains that get no discount, then off
    // the discountable gains, and the discount last, on what is left of those.
    const struct {
        const char *plain, *discountable, *losses, *net;
    } cases[] = {
        // 10,000 discountable, a loss of 4,000, 520 held under a year:
        // (10,000 - (4,000 - 520)) x 50% = 3,260.00.
        {"520", "10000", "4000", "3260"},
        // The losses within the plain gains: (1,000 - 400) + 10,000 x 50% = 5,600.00.
        {"1000", "10000", "400", "5600"},
        // No losses: 520 + 5,000 = 5,520.00.
        {"520", "10000", "0", "5520"},
        // A net loss gets no discount: 520 + 1,000 - 4,000 = (2,480.00).
        {"520", "1000", "4000", "-2480"},
        // Losses that use up every gain exactly: 0.
        {"520", "3480", "4000", "0"},
    };
    for (const auto& c : cases) {
        const CapitalGainsPools pools{gainMoney(c.plain), gainMoney(c.discountable), gainMoney(c.losses)};
        EXPECT_EQ(NetCapitalGain(pools, Money::fromInt(50)), gainMoney(c.net)) << c.plain << " " << c.losses;
    }
    // A discount of 33.3%: (10,000 - 3,480) x 66.7% = 4,348.84.
    EXPECT_EQ(NetCapitalGain({gainMoney("520"), gainMoney("10000"), gainMoney("4000")}, gainMoney("33.3")),
              gainMoney("4348.84"));
}

namespace {
// The year's net capital gain with the gains chosen indexed moved to the undiscounted pool.
Money netWith(CapitalGainsPools pools, const std::vector<EitherMethodGain>& open, const std::vector<bool>& indexed,
              Money pct)
{
    for (size_t i = 0; i < open.size(); ++i)
        (indexed[i] ? pools.nonDiscountable : pools.discountable) += indexed[i] ? open[i].indexed : open[i].gain;
    return NetCapitalGain(pools, pct).value();
}
} // namespace

TEST(ChooseIndexation, TheMethodOfEachGainIsTheOneThatLowersTheYearsNetGain)
{
    const Money half = Money::fromInt(50);
    const struct {
        const char* what;
        const char *plain, *discountable, *losses;
        std::vector<std::pair<const char*, const char*>> open;  // indexed gain, gain
        std::vector<bool> indexed;
        const char* net;
    } cases[] = {
        // ATO, "Capital gains tax guide 2019", choosing the indexation or discount method,
        // example 11 (Justin): a gain of 10,000 by the discount method or 7,000 by indexation.
        // Without losses the discount gives 5,000; with a loss of 5,000 indexation gives
        // 7,000 - 5,000 = 2,000 against (10,000 - 5,000) x 50% = 2,500.
        {"Justin, no loss", "0", "0", "0", {{"7000", "10000"}}, {false}, "5000"},
        {"Justin, a loss of 5,000", "0", "0", "5000", {{"7000", "10000"}}, {true}, "2000"},
        // A 1987 parcel sold in 2002, indexed gain 5,570 of a 10,000 gain,
        // and a loss of 4,000: 5,570 - 4,000 = 1,570, not (10,000 - 4,000) x 50% = 3,000.
        {"1987 parcel and a loss", "0", "0", "4000", {{"5570", "10000"}}, {true}, "1570"},
        // An indexed gain below half the gain is indexed whatever the losses: 400 + 0.
        {"indexed below the discount", "0", "0", "0", {{"400", "1000"}}, {true}, "400"},
        // Equal alone (500 either way, no loss): the discount is kept.
        {"a tie keeps the discount", "0", "0", "0", {{"500", "1000"}}, {false}, "500"},
        // Losses the plain gains already cover: 1,000 - 1,000 + 10,000 x 50% = 5,000.
        {"losses covered", "1000", "0", "1000", {{"7000", "10000"}}, {false}, "5000"},
        // Indexing everything still leaves a net loss, the least it can be: 7,000 + 900 -
        // 10,000 = (2,100.00).
        {"a net loss", "0", "0", "10000", {{"7000", "10000"}, {"900", "1000"}}, {true, true}, "-2100"},
        // Whole rows: no greedy finds it. Losses of 100; D (60 of 118), A (100 of 190), B and C
        // (50 of 94 each). Indexing D and B: 110 - 100 + (190 + 94) x 50% = 152. A alone, the
        // best single choice: 100 - 100 + (94 + 94 + 118) x 50% = 153; D then A, the ratio
        // order: 160 - 100 + (94 + 94) x 50% = 154.
        {"a subset no greedy finds", "0", "0", "100",
         {{"60", "118"}, {"100", "190"}, {"50", "94"}, {"50", "94"}}, {true, false, true, false}, "152"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CapitalGainsPools fixed{gainMoney(c.plain), gainMoney(c.discountable), gainMoney(c.losses)};
        std::vector<EitherMethodGain> open;
        for (const auto& [indexed, gain] : c.open)
            open.push_back({gainMoney(indexed), gainMoney(gain)});
        const std::vector<bool> chosen = ChooseIndexation(fixed, open, half);
        EXPECT_EQ(chosen, c.indexed);
        EXPECT_EQ(netWith(fixed, open, chosen, half), gainMoney(c.net));
    }
}

namespace {
// The least net of every set of choices, the pools summed as the sets are counted.
Money leastOfEverySet(const CapitalGainsPools& fixed, const std::vector<EitherMethodGain>& open, Money pct)
{
    Money least = Money::fromInt(1000000000);
    const size_t n = open.size();
    for (std::uint32_t set = 0; set < 1u << n; ++set) {
        CapitalGainsPools pools = fixed;
        for (size_t i = 0; i < n; ++i)
            (set >> i & 1 ? pools.nonDiscountable : pools.discountable) += set >> i & 1 ? open[i].indexed : open[i].gain;
        least = std::min(least, NetCapitalGain(pools, pct).value());
    }
    return least;
}

// The net of each row by its own lower figure, the choice the year's is never worse than.
Money netRowByRow(const CapitalGainsPools& fixed, const std::vector<EitherMethodGain>& open, Money pct)
{
    std::vector<bool> some(open.size());
    for (size_t i = 0; i < open.size(); ++i)
        some[i] = open[i].indexed < Money::fromRaw(open[i].gain.raw() * (1000000 - pct.raw()) / 1000000);
    return netWith(fixed, open, some, pct);
}

// A year's gains open to both methods: `n` rows of cents, in one of three shapes: any
// indexed gain up to the whole gain, one near half of it, or one ratio for every row (one
// purchase sold in several trades, or parcels bought together).
std::vector<EitherMethodGain> yearOf(std::mt19937& random, size_t n, int shape)
{
    const auto cents = [&random](int most) { return Money::fromRaw(std::int64_t(random() % unsigned(most)) * 100); };
    const std::int64_t ratio = 40 + std::int64_t(random() % 60);  // percent, for the one ratio
    std::vector<EitherMethodGain> open(n);
    for (EitherMethodGain& e : open) {
        e.gain = cents(3000) + Money::fromInt(1);
        e.indexed = shape == 0   ? Money::fromRaw(std::int64_t(random() % std::uint64_t(e.gain.raw() + 1)))
                    : shape == 1 ? Money::fromRaw(e.gain.raw() * std::int64_t(40 + random() % 21) / 100)
                                 : Money::fromRaw(e.gain.raw() * ratio / 100);
    }
    return open;
}

// The least net of every set of choices by an exact programme over the indexed totals, in
// units of `unit` raw (every indexed gain a whole number of them): for each total the most
// the indexed rows can take off the gains (a dynamic programme over every row, with no
// search); the least net is then the least over those totals.
Money leastOverIndexedTotals(const CapitalGainsPools& fixed, const std::vector<EitherMethodGain>& open, Money pct,
                             std::int64_t unit)
{
    std::int64_t weights = 0;
    for (const EitherMethodGain& e : open)
        weights += e.indexed.raw() / unit;
    // most[A]: the most sum(g - a) of a set of indexed total A units (-1: no such set).
    std::vector<std::int64_t> most(size_t(weights) + 1, -1);
    most[0] = 0;
    std::int64_t reach = 0;
    for (const EitherMethodGain& e : open) {
        const std::int64_t a = e.indexed.raw() / unit, s = (e.gain - e.indexed).raw();
        for (std::int64_t w = reach; w >= 0; --w)
            if (most[size_t(w)] >= 0)
                most[size_t(w + a)] = std::max(most[size_t(w + a)], most[size_t(w)] + s);
        reach += a;
    }
    Money gains;
    for (const EitherMethodGain& e : open)
        gains += e.gain;
    Money least = Money::fromInt(1000000000);
    for (std::int64_t w = 0; w <= weights; ++w)
        if (most[size_t(w)] >= 0) {
            const Money a = Money::fromRaw(w * unit);
            const CapitalGainsPools pools{fixed.nonDiscountable + a,
                                          fixed.discountable + gains - a - Money::fromRaw(most[size_t(w)]),
                                          fixed.losses};
            least = std::min(least, NetCapitalGain(pools, pct).value());
        }
    return least;
}
} // namespace

TEST(ChooseIndexation, GivesTheLeastNetGainOfEverySetOfChoices)
{
    // Random years against every choice of methods: many small ones, and years of up to 20
    // rows of each shape, rows of one ratio among them (every set of those differs in worth
    // only by how well it fills the losses, so none dominates another).
    std::mt19937 random(55);
    const auto cents = [&random](int most) { return Money::fromRaw(std::int64_t(random() % unsigned(most)) * 100); };
    for (int year = 0; year < 3060; ++year) {
        SCOPED_TRACE(year);
        const Money pct = std::array{Money::fromInt(50), gainMoney("33.3333"), Money::fromInt(100), Money{}}[year % 4];
        const size_t n = year < 3000 ? size_t(1 + random() % 8) : size_t(12 + (year - 3000) % 9);
        const std::vector<EitherMethodGain> open = yearOf(random, n, year % 3);
        // Losses from none to about all the gains.
        const Money losses = year < 3000 ? cents(year % 2 ? 4000 : 12000) : cents(int(n) * 1500);
        const CapitalGainsPools fixed{year % 3 ? cents(3000) : Money{}, year % 5 ? cents(3000) : Money{}, losses};
        bool proven = false;
        const std::vector<bool> chosen = ChooseIndexation(fixed, open, pct, &proven);
        ASSERT_EQ(netWith(fixed, open, chosen, pct), leastOfEverySet(fixed, open, pct));
        EXPECT_TRUE(proven);
    }
}

TEST(ChooseIndexation, GivesTheLeastNetGainOfAnExactProgrammeOverWholeDollars)
{
    // Years of 30 to 300 rows of whole dollars against an exact programme over them: for each
    // indexed total in dollars the most the indexed rows can take off the gains (a dynamic
    // programme over every row, with no search); the least net is then the least over those
    // totals. Where the search says it proved its choice, that is the least; everywhere it is
    // never above each row by its own lower figure.
    std::mt19937 random(60);
    int provenYears = 0;
    for (int year = 0; year < 24; ++year) {
        SCOPED_TRACE(year);
        const Money pct = year % 2 ? Money::fromInt(40) : Money::fromInt(50);
        const size_t n = std::array<size_t, 4>{30, 60, 120, 300}[year / 6 % 4];
        const int shape = year % 3;
        const std::int64_t ratio = 50 + std::int64_t(random() % 45);  // percent, shape 2
        std::vector<EitherMethodGain> open(n);
        std::int64_t weights = 0;
        for (EitherMethodGain& e : open) {
            const std::int64_t g = 1 + std::int64_t(random() % 1200);
            const std::int64_t a = shape == 0 ? std::int64_t(random() % std::uint64_t(g + 1))
                                   : shape == 1 ? g * std::int64_t(45 + random() % 50) / 100
                                                : g * ratio / 100;
            e = {Money::fromInt(a), Money::fromInt(g)};
            weights += a;
        }
        // Losses that leave some of the indexed gains room: about a quarter to three quarters.
        const std::int64_t loss = weights * std::int64_t(25 + random() % 50) / 100;
        const CapitalGainsPools fixed{Money::fromInt(std::int64_t(random() % 500)), Money{}, Money::fromInt(loss)};

        const Money least = leastOverIndexedTotals(fixed, open, pct, 10000);
        bool proven = false;
        const std::vector<bool> chosen = ChooseIndexation(fixed, open, pct, &proven);
        const Money net = netWith(fixed, open, chosen, pct);
        EXPECT_GE(net, least);
        EXPECT_LE(net, netRowByRow(fixed, open, pct));
        if (proven) {
            ++provenYears;
            EXPECT_EQ(net, least);
        }
    }
    // Whole dollars keep the frontier within the losses' dollars: years of this size are proved.
    EXPECT_EQ(provenYears, 24);
}

TEST(ChooseIndexation, AYearTooLargeToProveStaysBetweenTheLeastAndEachRowsOwnFigure)
{
    // 400 sales of one purchase (1.00 a unit, indexed to 1.392, sold at 1.50) in lots of 5
    // units, losses of about two fifths of the indexed gains that no set of them fills to the
    // cent: every set below the losses is worth keeping, far more sets than the search keeps
    // for a year of that length, so it cannot prove its choice. Its net still lies between the
    // least there is (an exact programme over lots) and each row by its own lower figure.
    std::mt19937 random(62);
    constexpr std::int64_t Lot = 196 * 100;  // the indexed gain of 5 units, raw
    std::vector<EitherMethodGain> open(400);
    std::int64_t lots = 0;
    for (EitherMethodGain& e : open) {
        const std::int64_t m = 20 + std::int64_t(random() % 1000);
        e = {Money::fromRaw(m * Lot), Money::fromRaw(m * 250 * 100)};
        lots += m;
    }
    const Money pct = Money::fromInt(50);
    const CapitalGainsPools fixed{Money{}, Money{}, Money::fromRaw(lots * 2 / 5 * Lot + Lot / 2)};
    bool proven = true;
    const std::vector<bool> chosen = ChooseIndexation(fixed, open, pct, &proven);
    EXPECT_FALSE(proven);
    const Money net = netWith(fixed, open, chosen, pct);
    EXPECT_LE(net, netRowByRow(fixed, open, pct));
    EXPECT_GE(net, leastOverIndexedTotals(fixed, open, pct, Lot));
}

TEST(ChooseIndexation, FiguresBeyondTheSearchsArithmeticKeepEachRowsOwnFigure)
{
    // Losses above 2^50 raw (about 112 billion dollars), gains enough to leave a net gain:
    // indexing the second row would lower the net, but the search is not run on such figures;
    // each row takes its own lower figure, not proven the best.
    const CapitalGainsPools fixed{Money{}, Money::fromRaw(std::int64_t(1) << 51),
                                  Money::fromRaw(std::int64_t(1) << 50) + Money::fromInt(10000)};
    const std::vector<EitherMethodGain> open{{Money::fromInt(400), Money::fromInt(1000)},
                                             {Money::fromInt(7000), Money::fromInt(10000)}};
    const Money pct = Money::fromInt(50);
    bool proven = true;
    const std::vector<bool> chosen = ChooseIndexation(fixed, open, pct, &proven);
    EXPECT_EQ(chosen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(proven);
    EXPECT_GT(netWith(fixed, open, chosen, pct), netWith(fixed, open, {true, true}, pct));
}

