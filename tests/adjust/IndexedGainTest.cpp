// The indexed gain: the indexation factor as the tax law rounds it, the exclusions (before
// 1 July 1985, "NI", both dates after the freeze), the frozen index, the twelve-month rule
// and the limits that keep indexation from making or deepening a loss.
#include "adjust/IndexedGain.h"
#include <gtest/gtest.h>

using namespace vemo;

namespace {
Money money(const char* text)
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
    Money indexedGain = money("-999");
    bool byRule = false;
};

// Bought and sold on the given dates with cost 1,000.00; `gain` is proceeds less cost.
GainRun run(const char* buyDate, const char* saleDate, float buyIndex, float saleIndex,
        const char* proceeds, const QString& details = QString())
{
    GainRun r{buyIndex, saleIndex};
    const Money cost = money("1000");
    const Money p = money(proceeds);
    CalcIndexedGain(QString::fromLatin1(buyDate), QString::fromLatin1(saleDate), r.buyIndex,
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
        EXPECT_EQ(IndexationFactor(c.sale, c.buy), money(c.factor)) << c.sale << " / " << c.buy;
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
        EXPECT_EQ(r.indexedGain, money(c.indexedGain)) << c.proceeds;
        EXPECT_EQ(r.byRule, c.byRule) << c.proceeds;
        EXPECT_FLOAT_EQ(r.buyIndex, 100.0f);
        EXPECT_FLOAT_EQ(r.saleIndex, 110.0f);
    }
}

TEST(CalcIndexedGain, TwelveMonthRuleGivesTheOrdinaryGainUpToTheFirstAnniversary)
{
    GainRun r = run("19950510", "19960510", 100.0f, 110.0f, "1200");
    EXPECT_EQ(r.indexedGain, money("200"));
    EXPECT_TRUE(r.byRule);

    // Bought 15/5/1998 (June 1998 index 121.0); the sale quarter is looked up (June 1999, 122.3).
    r = run("19980515", "19990515", 121.0f, 0, "1200");
    EXPECT_EQ(r.indexedGain, money("200"));
    EXPECT_TRUE(r.byRule);
    EXPECT_FLOAT_EQ(r.saleIndex, 122.3f);

    r = run("19980515", "19990516", 121.0f, 0, "1200");
    // 122.3 / 121.0 = 1.01074... -> 1.011; indexed cost 1,011.00.
    EXPECT_EQ(r.indexedGain, money("189"));
    EXPECT_FALSE(r.byRule);
}

TEST(CalcIndexedGain, ExclusionsGiveZeroAndClearTheIndices)
{
    const struct {
        const char* buyDate;
        const char* details;
    } cases[] = {
        {"19850630", ""},            // before the first indexed acquisition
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
        EXPECT_EQ(r.indexedGain, money("100")) << details;
        EXPECT_FALSE(r.byRule);
    }
    EXPECT_EQ(run("19850701", "19980601", 100.0f, 110.0f, "1200").indexedGain, money("100"));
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
    EXPECT_EQ(r.indexedGain, money("200"));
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
    EXPECT_EQ(r.indexedGain, money("138"));
    EXPECT_FALSE(r.byRule);

    // With the buy index passed, no look-up: a zero sale index is frozen at 123.4.
    r = run("19950510", "20020510", 103.3f, 0, "1200");
    EXPECT_FLOAT_EQ(r.saleIndex, 123.4f);
    EXPECT_EQ(r.indexedGain, money("5"));  // factor 1.195
}

TEST(CalcIndexedGain, AnIndexNotFoundGivesZero)
{
    // Before the freeze the buy index is the caller's: none passed, none looked up.
    GainRun r = run("19950510", "19980510", 0, 0, "1200");
    EXPECT_TRUE(r.indexedGain.isZero());
    EXPECT_EQ(r.buyIndex, 0);
    EXPECT_FALSE(r.byRule);

    // The sale quarter (March 1997) is not in the table.
    r = run("19950510", "19970315", 116.2f, 0, "1200");
    EXPECT_TRUE(r.indexedGain.isZero());
    EXPECT_EQ(r.saleIndex, 0);

    // The buy quarter (June 1996) is not in the table: the sale index stays as passed.
    r = run("19960510", "20020510", 0, 0, "1200");
    EXPECT_TRUE(r.indexedGain.isZero());
    EXPECT_EQ(r.buyIndex, 0);
    EXPECT_FLOAT_EQ(r.saleIndex, 123.4f);
}
